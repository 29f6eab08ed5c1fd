#pragma once

#include "access/ftp.h"
#include "tests/support/child.h"

namespace tarnwick::test {

/// A stock FTPS server on loopback, run from the unpacked package inside a sandbox. It has no chroot,
/// so remote paths are real paths.
class StockServer {
public:
    enum class Kind : std::uint8_t { vsftpd, proftpd, proftpdTls12 };

    explicit StockServer(Kind kind);

    [[nodiscard]] const access::FTPAccount& account() const { return login; }

private:
    access::FTPAccount login;
    std::optional<Child> process;
};

/// A test that runs once against each stock server, in the folder "remote" of the sandbox.
class WithStockServer : public Sandboxed, public testing::WithParamInterface<StockServer::Kind> {
protected:
    [[nodiscard]] static std::string remote(std::string_view name) {
        return fullPath(fs::path("remote") / name);
    }

    const StockServer server{GetParam()};
    const Context ctx = Context::withTimeout(60s);
};

inline const auto allStockServers =
    testing::Values(StockServer::Kind::vsftpd, StockServer::Kind::proftpd, StockServer::Kind::proftpdTls12);

[[nodiscard]] std::string stockServerName(const testing::TestParamInfo<StockServer::Kind>& info);

} // namespace tarnwick::test
