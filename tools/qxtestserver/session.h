#pragma once

#include <optional>

#include "platform/net/conn.h"
#include "tools/qxtestserver/server.h"

namespace tarnwick::testserver {

/// One client's control connection, and the state that its commands build up.
class Session {
public:
    Session(Server& server, Socket socket, std::stop_token stop);

    /// Serves commands until the client leaves or the server stops.
    void run();

    // For scripted handlers

    /// Handles a command in the standard way.
    Result<Reply> perform(std::string_view verb, std::string_view argument);

    Status send(const Reply& reply);
    [[nodiscard]] Conn& control() { return conn; }
    [[nodiscard]] const std::stop_token& stopping() const { return stop; }

    /// Closes the connection once the current command is handled.
    void hangUp() { leaving = true; }

    /// Replies 150, runs `work` on the data connection, closes it and gives the completion reply.
    Result<Reply> transfer(const std::function<Status(Conn&)>& work);

private:
    using Outcome = Result<Reply>;
    using Argument = std::string_view;

    /// A transfer that QXSTART has announced.
    struct Checkpoint {
        std::string path;
        std::int64_t total;
    };

    struct Command;
    [[nodiscard]] static const Command* findCommand(std::string_view verb);

    Status serve();
    Status handle(std::string_view line);
    void tune(const Socket& socket) const;

    // session.cpp
    Outcome greet(Argument);
    Outcome auth(Argument mechanism);
    Outcome user(Argument name);
    Outcome pass(Argument password);
    Outcome feat(Argument);
    Outcome prot(Argument level);
    Outcome acknowledge(Argument);
    Outcome rein(Argument);
    Outcome quit(Argument);

    // files.cpp
    [[nodiscard]] std::string absolute(std::string_view path) const;
    [[nodiscard]] std::string belowRoot(std::string_view path) const;
    Result<File> openRegular(std::string_view path, int flags) const;
    Outcome remove(std::string_view path, int flags);
    Outcome cwd(Argument path);
    Outcome cdup(Argument);
    Outcome pwd(Argument);
    Outcome size(Argument path);
    Outcome mdtm(Argument path);
    Outcome mfmt(Argument timeAndPath);
    Outcome rnfr(Argument path);
    Outcome rnto(Argument path);
    Outcome dele(Argument path);
    Outcome mkd(Argument path);
    Outcome rmd(Argument path);

    // listings.cpp
    Outcome sendListing(std::string_view path,
                        std::string (*format)(const FileStatus&, std::string_view name));
    Outcome mlsd(Argument path);
    Outcome list(Argument path);
    Outcome nlst(Argument path);
    Outcome mlst(Argument path);

    // transfers.cpp
    Result<std::uint16_t> listenForData();
    Result<Conn> acceptData();
    Status pump(const Reader& source, const Writer& destination, std::int64_t offset);
    Outcome receive(File& file, std::int64_t offset);
    Outcome epsv(Argument);
    Outcome pasv(Argument);
    Outcome rest(Argument offset);
    Outcome retr(Argument path);
    Outcome stor(Argument path);
    Outcome appe(Argument path);

    // extensions.cpp
    Outcome prove();
    Outcome xsha256(Argument quotedPath);
    Outcome qxpair(Argument);
    Outcome qxcommit(Argument);
    Outcome qxverify(Argument);
    Outcome qxstart(Argument description);
    Outcome qxdone(Argument digest);

    Server& server;
    Conn conn;
    std::stop_token stop;
    bool leaving = false;

    std::string userName;
    std::string device;
    bool loggedIn = false;
    bool protectsData = false;
    bool offeredPairing = false;

    std::string workingFolder = "/";
    std::string renaming;
    std::int64_t restart = 0;
    std::optional<Listener> passive;
    std::optional<Checkpoint> checkpoint;
};

} // namespace tarnwick::testserver
