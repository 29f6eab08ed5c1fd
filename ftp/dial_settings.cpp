#include "ftp/dial_settings.h"

namespace tarnwick::ftp {

DialSetting DialWithContext(Context ctx) {
    return [ctx = std::move(ctx)](dialOptions& options) { options.context = ctx; };
}

DialSetting DialWithDialFunc(DialFunc dial) {
    return [dial = std::move(dial)](dialOptions& options) { options.dialFunc = dial; };
}

DialSetting DialWithTrustPasvIP(bool trust) {
    return [trust](dialOptions& options) { options.trustPasvIP = trust; };
}

DialSetting DialWithShutTimeout(Duration timeout) {
    return [timeout](dialOptions& options) { options.shutTimeout = timeout; };
}

DialSetting DialWithExplicitTLS(std::shared_ptr<TlsConfig> config) {
    return [config = std::move(config)](dialOptions& options) {
        options.explicitTLS = true;
        options.tlsConfig = config;
    };
}

} // namespace tarnwick::ftp
