#include <sys/stat.h>

#include <fmt/format.h>

#include "access/compare.h"
#include "access/folders.h"
#include "access/names.h"
#include "ftp/status.h"
#include "tests/support/served.h"

namespace tarnwick::test {
namespace {

using access::FTPAccount;
using access::FTPEntry;
using Browsing = Served;

TEST(Addresses, AreCompletedOrRefused) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {"host", "host:21 host"},
        {" host:990\n", "host:990 host"},
        {"host:", "host: host"},
        {"::1", "[::1]:21 ::1"},
        {"[::1]:2121", "[::1]:2121 ::1"},
        {"[::1]", "invalid server address"},
        {"a:b:c", "invalid server address"},
        {"fe80::1%lo", "invalid server address"},
        {"  ", "enter a server hostname and optional port"},
        {"ftps://host", "enter a server hostname and optional port"}};
    for (const auto& [text, expected] : cases) {
        const auto parsed = access::address(text, "21");
        EXPECT_EQ(parsed ? parsed->dialable + ' ' + parsed->host : verdict(parsed), expected);
    }
}

TEST_F(Browsing, LocalFaultsNeverReachTheNetwork) {
    put("junk", "-----BEGIN CERTIFICATE-----\njunk\n-----END CERTIFICATE-----\n");
    const std::vector<std::tuple<std::string FTPAccount::*, std::string, const char*>> cases{
        {&FTPAccount::Password, "a\0b"s, "invalid FTPS credentials"},
        {&FTPAccount::CA, "missing", "open missing: no such file or directory"},
        {&FTPAccount::CA, "junk", "invalid CA"},
        {&FTPAccount::Identity, "junk", "invalid device file"},
    };
    for (const auto& [field, value, expected] : cases) {
        auto faulty = account();
        faulty.*field = value;
        EXPECT_EQ(verdict(faulty.List(ctx, "/")), expected);
    }
    for (const char* path : {"", "-l", "/a\nb"}) {
        EXPECT_EQ(verdict(account().List(ctx, path)), "invalid remote path");
    }
    EXPECT_EQ(verdict(account().Command(ctx, "mv", {"/a", "-b"})), "invalid remote path");
    EXPECT_EQ(verdict(account().Find(ctx, "relative", "x")), "invalid argument");
    EXPECT_EQ(verdict(account().MakeFolders(ctx, "relative", {"x"})), "select a remote folder first");
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(Browsing, TrustsTheSystemRootsOnlyWithoutACaFile) {
    auto trusting = account();
    trusting.CA = "";
    EXPECT_EQ(verdict(trusting.List(ctx, "/")), "FTPS authentication failed");
    setEnvironment("SSL_CERT_FILE", server->certificateFile());
    EXPECT_EQ(verdict(trusting.List(ctx, "/")), "ok");
    trusting.CA = must(testserver::CertificateFiles::in("other", {})).certificate;
    EXPECT_EQ(verdict(trusting.List(ctx, "/")), "FTPS authentication failed");
}

TEST_F(Browsing, TheDeadlineEndsAWaitForASilentServer) {
    holdAt(testserver::greeting);
    EXPECT_THAT(verdict(account().List(Context::withTimeout(100ms), "/")), EndsWith(": deadline exceeded"));
}

TEST_F(Browsing, OnlyPlainNamesAreListedOrFound) {
    serve({.withheldFeatures = {"MLST"}});
    std::string lines = "lrwxrwxrwx 1 a b 1 Jan 02 2020 x-link -> /\n";
    for (const char* name : {".", "..", "../x", "x:y", "x\\y", "X\xff"}) {
        lines += fmt::format("-rw-r--r-- 1 a b 5 Jan 02 2020 {}\n", name);
    }
    listAs(lines);
    EXPECT_THAT(must(account().List(ctx, "/")), ElementsAre(FTPEntry{"X\xff", false, 5}));
    EXPECT_THAT(must(account().Find(ctx, "/", "x")), ElementsAre("/X\xff", "/x-link"));
}

TEST_F(Browsing, FindGoesBreadthFirstInAnyCase) {
    for (const char* file : {"b/deep/ärger.txt", "ÄRGER/x", "other"}) put("remote/a/"s + file, "");
    EXPECT_THAT(must(account().Find(ctx, "/a//", "Ärger")), ElementsAre("/a/b/deep/ärger.txt", "/a/ÄRGER"));
    EXPECT_THAT(work(), ElementsAre("MLSD /a", "MLSD /a/b", "MLSD /a/ÄRGER", "MLSD /a/b/deep"));

    std::stop_source stop;
    script().on("MLSD", [&](Session& session, std::string_view path) {
        stop.request_stop();
        return session.perform("MLSD", path);
    });
    EXPECT_EQ(verdict(account().Find({.cancellation = stop.get_token()}, "/", "x")), "operation canceled");
}

TEST_F(Browsing, FindFailsAsAWholeBeyondItsLimits) {
    const auto find = [&](const char* type, int count) {
        std::string lines;
        for (int index = 0; index < count; ++index) lines += fmt::format("type={}; x{}\n", type, index);
        script().on("MLSD", [lines](Session& session, std::string_view path) -> Result<Reply> {
            if (path != "/") return Reply{550, "Went on"};
            return session.transfer([&](Conn& data) { return data.write(lines); });
        });
        return verdict(account().Find(ctx, "/", "x"));
    };
    EXPECT_EQ(find("file", 5000), "ok");
    EXPECT_EQ(find("file", 5001), "search scope too large; select a subfolder");
    EXPECT_EQ(find("dir", 999), R"(550 "Went on")");
    EXPECT_EQ(find("dir", 1000), "search scope too large; select a subfolder");
}

TEST_F(Browsing, ComparesALocalFolderByNameKindAndSize) {
    for (const char* file : {"B", "a", "dir/x", "mine", "type"}) put("local/"s + file, "123");
    fs::create_symlink("a", "local/link");
    mkfifo("local/pipe", 0600);
    const auto local = must(access::LocalList("local"));
    const std::vector<FTPEntry> remote{{"type", true, 3}, {"a", false, 3},  {"a", false, 4},
                                       {"B", false, 3},   {"dir", true, 1}, {"theirs"}};
    Texts rows;
    for (const auto& row : access::Compare(local, remote)) {
        rows.push_back(fmt::format("{}: {}", row.Name, row.State));
    }
    EXPECT_THAT(rows, ElementsAre("B: Same size", "a: Size differs", "dir: Both folders", "mine: Local only",
                                  "theirs: Remote only", "type: Type differs"));
}

TEST(FolderPaths, AreExpandedOrRefused) {
    const auto expand = [](const Texts& paths) {
        const auto expanded = access::FolderPaths(paths);
        return expanded ? fmt::format("{}", fmt::join(*expanded, " ")) : verdict(expanded);
    };
    EXPECT_EQ(expand({"a/b", "a/c", "a", ".qxstage"}), "a a/b a/c .qxstage");
    EXPECT_EQ(expand(Texts(100, std::string(255, 'a'))), std::string(255, 'a'));
    for (const auto& paths : {Texts(), Texts(101, "a")}) {
        EXPECT_EQ(expand(paths), "enter 1–100 relative folder paths");
    }
    for (const auto& path :
         Texts{"", ".", "../a", "/a", "a/", "a//b", "a:b", "a\\b", "a\n", "\xff", std::string(1025, 'a')}) {
        EXPECT_EQ(expand({"fine", path}), "invalid relative folder path") << path;
    }
    for (const auto& path : Texts{"a/.qxstage-x", std::string(256, 'a')}) {
        EXPECT_EQ(expand({path}), "invalid folder name");
    }
}

TEST_F(Browsing, MakeFoldersAcceptsFoldersThatExistButNoFile) {
    put("remote/srv/a/file", "");
    const auto made = account().MakeFolders(ctx, "/srv/", {"a/b", "a/file/c", "never"});
    EXPECT_EQ(verdict(made),
              R"(/srv/a/file: 550 "file already exists" (previous folders may already exist))");
    EXPECT_TRUE(ftp::hasCode(made.error(), 550));
    EXPECT_THAT(work(),
                ElementsAre("MKD /srv/a", "MLSD /srv", "MKD /srv/a/b", "MKD /srv/a/file", "MLSD /srv/a"));
}

} // namespace
} // namespace tarnwick::test
