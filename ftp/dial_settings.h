#pragma once

#include <functional>
#include <memory>

#include "platform/net/conn.h"
#include "platform/net/dialer.h"
#include "platform/net/tls_config.h"

namespace tarnwick::ftp {

/// Opens a connection; the network is always "tcp". It is called first for the control connection,
/// which must come back plain, and then for each data connection, which is used as it comes.
using DialFunc = std::function<Result<Conn>(std::string_view network, std::string_view address)>;

/// The settings of one `ServerConn`.
struct dialOptions {
    Context context; ///< Bounds the dial of the control connection, unless `dialFunc` is set.
    Dialer dialer;
    std::shared_ptr<TlsConfig> tlsConfig;
    bool explicitTLS = false;
    bool disableEPSV = false;
    bool trustPasvIP = false;
    bool disableUTF8 = false;
    bool disableMLSD = false;
    bool writingMDTM = false;
    bool forceListHidden = false;
    DialFunc dialFunc;
    Duration shutTimeout{}; ///< Bounds the wait for a transfer's completion reply; zero means no limit.

    /// How long the end of an upload may make no progress. A healthy server is silent for many seconds
    /// under a rate limit, and after an outage.
    Duration deliveryPatience = 60s;

    std::size_t mostListingEntries = 5'000'000;
    std::size_t mostListingBytes = 1UZ << 30U;
};

/// One setting for `Dial`. Settings apply in the order given.
using DialSetting = std::function<void(dialOptions&)>;

[[nodiscard]] DialSetting DialWithContext(Context ctx);
[[nodiscard]] DialSetting DialWithDialFunc(DialFunc dial);
[[nodiscard]] DialSetting DialWithTrustPasvIP(bool trust);
[[nodiscard]] DialSetting DialWithShutTimeout(Duration timeout);
[[nodiscard]] DialSetting DialWithExplicitTLS(std::shared_ptr<TlsConfig> config);

} // namespace tarnwick::ftp
