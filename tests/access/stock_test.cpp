/*
 * Runs transfers and a few commands against stock FTP servers, which offer no checkpoints. Each
 * test runs once for each kind of server, and hashes() decides what to expect: an interrupted
 * transfer can be continued only where the server can supply a digest.
 */
#include "tests/support/stock_server.h"

namespace tarnwick::test {
namespace {

class AccessStock : public WithStockServer {
protected:
    /// Only ProFTPD has the XSHA256 that a resume without checkpoints is verified by.
    static bool hashes() { return GetParam() != StockServer::Kind::vsftpd; }

    const access::FTPAccount& account = server.account();
    const std::string content = noise(3 * MiB);
};

TEST_P(AccessStock, CarriesFilesThereAndBack) {
    put("file", content);
    // The child is named before its parent, so the order given must not matter.
    must(account.MakeFolders(ctx, remote(""), {"a/b", "a"}));
    must(account.Upload(ctx, "file", remote("a/b/two words")));
    // Matching ignores case, as TWO finds two words.
    EXPECT_THAT(must(account.Find(ctx, remote(""), "TWO")), ElementsAre(remote("a/b/two words")));
    must(account.Command(ctx, "mv", {remote("a/b/two words"), remote("a/b/moved")}));
    EXPECT_THAT(must(account.List(ctx, remote("a/b"))),
                ElementsAre(access::FTPEntry{"moved", false, content.size()}));
    must(account.Download(ctx, remote("a/b/moved"), "back"));
    EXPECT_TRUE(holds("back", content));
}

TEST_P(AccessStock, ResumesOnlyWhatTheServerCanVerify) {
    put("remote/a file", content);
    std::stop_source stop;
    auto cancelling = account;
    cancelling.Progress = [&](auto...) { stop.request_stop(); };
    EXPECT_THAT(verdict(cancelling.Download({.cancellation = stop.get_token()}, remote("a file"), "back")),
                StartsWith("operation canceled"));
    // Without XSHA256 the server's 500 ends the run, and back must not appear with unverified
    // content.
    EXPECT_THAT(verdict(account.Download(ctx, remote("a file"), "back")),
                StartsWith(hashes() ? "ok" : "500 "));
    EXPECT_EQ(static_cast<bool>(holds("back", content)), hashes());

    put("file", content);
    // A true prefix of the source, yet it is extended only if the server can prove that; otherwise
    // it stays at one MiB.
    put("remote/half", content.substr(0, MiB));
    EXPECT_THAT(verdict(account.Upload(ctx, "file", remote("half"))), StartsWith(hashes() ? "ok" : "500 "));
    EXPECT_TRUE(holds("remote/half", hashes() ? content : content.substr(0, MiB)));
}

INSTANTIATE_TEST_SUITE_P(, AccessStock, allStockServers, stockServerName);

} // namespace
} // namespace tarnwick::test
