#pragma once

#include <map>
#include <vector>

#include <fmt/core.h>

#include "ftp/dial_settings.h"
#include "ftp/entry.h"
#include "ftp/response.h"
#include "ftp/status.h"
#include "ftp/walker.h"
#include "platform/net/text_conn.h"

namespace tarnwick::ftp {

/// Connects to "host:port", reads the greeting and, with explicit TLS, has AUTH TLS accepted. The TLS
/// handshake itself runs at the first command, so `Login` is what reports a refused certificate.
Result<std::unique_ptr<ServerConn>> Dial(std::string_view address, const std::vector<DialSetting>& settings);

/// The answer to a pairing command, with the TLS session that carried it.
struct DeviceReply {
    std::string text;
    const TlsStream* tls = nullptr; ///< Valid as long as the connection.
};

/// One FTP control connection, owned by whoever dialled it and used by one thread at a time. It sends
/// QUIT when it goes out of scope. A reply with an unexpected code fails with a `ReplyError`.
class ServerConn {
public:
    ServerConn(const ServerConn&) = delete;
    ServerConn& operator=(const ServerConn&) = delete;
    ~ServerConn();

    // The session (ftp.cpp)

    /// Logs in, reads the features, switches to binary transfers and protects the data channel.
    Status Login(std::string_view user, std::string_view password);
    Status Type(std::string_view transferType);
    Status NoOp();
    Status Logout();

    /// Sends QUIT and closes, without waiting for the reply.
    Status Quit();

    // Transfers (transfer.cpp)

    Result<Response> Retr(std::string_view path) { return RetrFrom(path, 0); }
    Result<Response> RetrFrom(std::string_view path, std::uint64_t offset);
    Status Stor(std::string_view path, const Reader& source) { return StorFrom(path, source, 0); }
    Status StorFrom(std::string_view path, const Reader& source, std::uint64_t offset);
    Status Append(std::string_view path, const Reader& source);

    // Listings (list.cpp). An empty path means the working folder.

    /// Skips the lines that it cannot read.
    Partial<std::vector<Entry>> List(std::string_view path);
    Partial<std::vector<std::string>> NameList(std::string_view path);
    Result<Entry> GetEntry(std::string_view path);
    [[nodiscard]] bool IsTimePreciseInList() const { return mlstSupported; }
    [[nodiscard]] Walker Walk(std::string_view root);

    // Files and folders (files.cpp)

    Status ChangeDir(std::string_view path);
    Status ChangeDirToParent();
    Result<std::string> CurrentDir();
    Result<std::int64_t> FileSize(std::string_view path);
    Result<Timestamp> GetTime(std::string_view path);
    [[nodiscard]] bool IsGetTimeSupported() const { return mdtmSupported; }
    Status SetTime(std::string_view path, Timestamp time);
    [[nodiscard]] bool IsSetTimeSupported() const { return mfmtSupported || mdtmCanWrite; }
    Status Rename(std::string_view from, std::string_view to);
    Status Delete(std::string_view path);
    Status MakeDir(std::string_view path);
    Status RemoveDir(std::string_view path);

    /// Removes a folder with all below it, and leaves the working folder at its parent.
    Status RemoveDirRecur(std::string_view path) { return removeTree(path, 0); }

    // The extensions of this product family's servers (tarnwick.cpp)

    /// The 32 bytes of a remote file's digest.
    Result<std::string> SHA256(std::string_view path);

    /// Sends QXPAIR, QXCOMMIT or QXVERIFY.
    Partial<DeviceReply> DeviceCommand(std::string_view name);

    /// Sends QXSTART or QXDONE and gives the reply's text.
    Result<std::string> Checkpoint(std::string_view name, std::string_view argument);
    [[nodiscard]] bool SupportsCheckpoints() const;

private:
    friend Result<std::unique_ptr<ServerConn>> Dial(std::string_view, const std::vector<DialSetting>&);
    friend class Response;

    ServerConn(dialOptions options, Conn netConn);

    /// Sends one command and reads its reply, which must have the expected code.
    template <class... Arguments>
    Result<Reply> cmd(int expected, fmt::format_string<Arguments...> format, Arguments&&... arguments) {
        return exchange(expected, fmt::format(format, std::forward<Arguments>(arguments)...));
    }

    Result<Reply> exchange(int expected, std::string_view command);
    Result<Reply> readReply(int expected);
    static Status checkForCommandInjection(std::string_view command);
    [[nodiscard]] static Error refusedCommand();

    [[nodiscard]] TextConn wrapConn();
    Status authTLS();
    Status authenticate(std::string_view user, std::string_view password);
    Status feat();
    Status setUTF8();

    Result<HostPort> getDataConnPort();
    Result<int> epsv();
    Result<HostPort> pasv();
    Result<Conn> openDataConn();
    Result<Conn> cmdDataConnFrom(std::uint64_t offset, std::string_view command);
    Status store(Conn data, const std::function<Status(Conn&)>& send);
    std::optional<Status> arrivedCompletion();
    Status checkDataShut();

    Status readListing(std::string_view command, const Writer& takeLine);
    Status removeTree(std::string_view path, int depth);

    dialOptions options;
    Conn netConn;
    TextConn conn;
    std::string host; ///< The peer's IP address, where data connections go.
    std::map<std::string, std::string, std::less<>> features;
    bool skipEPSV = false;
    bool mlstSupported = false;
    bool mfmtSupported = false;
    bool mdtmSupported = false;
    bool mdtmCanWrite = false;
    bool usePRET = false;
};

} // namespace tarnwick::ftp
