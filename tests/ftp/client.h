/*
 * Helpers for the FTP client tests and a fixture that runs them against a local server. login()
 * builds on dial() and empties the command record, so sent() later returns what the test itself
 * caused. Most helpers unwrap their results with must(), so a test that expects a failure uses
 * tryLogin() or calls the client directly.
 */
#pragma once

#include "ftp/ftp.h"
#include "tests/support/served.h"

namespace tarnwick::test {

using Connection = std::unique_ptr<ftp::ServerConn>;

inline ftp::DialSetting trusting(const std::string& certificateFile, std::string serverName = "127.0.0.1") {
    const auto roots = TrustPool::fromPem(contentOf(certificateFile)).value();
    return ftp::DialWithExplicitTLS(must(TlsConfig::create(std::move(serverName), roots)));
}

// Close() comes after the last byte has been read, as it takes the server's completion reply.
inline std::string retrieve(ftp::ServerConn& conn, std::string_view path, std::uint64_t offset = 0) {
    auto response = must(conn.RetrFrom(path, offset));
    auto bytes = must(readAll(response.reader()));
    must(response.Close());
    return bytes;
}

inline Texts namesOf(const std::vector<ftp::Entry>& entries) {
    Texts names;
    for (const auto& entry : entries) names.push_back(entry.Name);
    return names;
}

/// A test of the FTP client against the local test server. It fails if a descriptor is left open.
class FtpClient : public Served {
protected:
    void TearDown() override {
        // The server goes first because its own descriptors would otherwise count as left open.
        server.reset();
        EXPECT_EQ(openDescriptors(), descriptorsBefore);
    }

    Result<Connection> dial(std::vector<ftp::DialSetting> settings = {}) {
        // Goes in front so that a trusting() passed by a test comes later and takes its place.
        settings.insert(settings.begin(), trusting(server->certificateFile()));
        return ftp::Dial(server->address(), settings);
    }

    Status tryLogin(std::vector<ftp::DialSetting> settings = {}) {
        return TRY(dial(std::move(settings)))->Login(user, password);
    }

    /// A connection whose login is already off the record.
    Connection login(std::vector<ftp::DialSetting> settings = {}) {
        auto conn = must(dial(std::move(settings)));
        must(conn->Login(user, password));
        script().takeCommands();
        return conn;
    }

    Texts sent() { return script().takeCommands(); }

private:
    std::size_t descriptorsBefore = openDescriptors();
};

} // namespace tarnwick::test
