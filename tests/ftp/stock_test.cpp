/*
 * Runs the client against stock FTP servers, the whole suite once for each, on a connection that
 * SetUp() has logged in. remote() turns a name into the path to use on the server, while put(),
 * holds() and namesIn() work on the served folder directly. The checks leave room for harmless
 * differences between servers in what they list.
 */
#include "tests/ftp/client.h"
#include "tests/support/stock_server.h"

namespace tarnwick::test {
namespace {

class FtpStock : public WithStockServer {
protected:
    void SetUp() override {
        const auto& account = server.account();
        conn = must(ftp::Dial(account.Address, {trusting(account.CA), ftp::DialWithShutTimeout(10s)}));
        must(conn->Login(account.User, account.Password));
    }

    Connection conn;
};

TEST_P(FtpStock, ListsAndManagesFolders) {
    must(conn->MakeDir(remote("top")));
    // Names with a leading dot are dropped, as a server may list . and .. too.
    const auto plainNames = [&] {
        auto names = namesOf(must(conn->List(remote("top"))));
        std::erase_if(names, [](const std::string& name) { return name.starts_with('.'); });
        return names;
    };
    EXPECT_THAT(plainNames(), IsEmpty());

    put("remote/top/sub/two words", "12345");
    must(conn->Rename(remote("top/sub"), remote("top/moved")));
    EXPECT_THAT(plainNames(), ElementsAre("moved"));
    // NLST may return bare names or whole paths, hence EndsWith.
    EXPECT_THAT(must(conn->NameList(remote("top/moved"))), ElementsAre(EndsWith("two words")));
    EXPECT_EQ(must(conn->FileSize(remote("top/moved/two words"))), 5);
    must(conn->RemoveDirRecur(remote("top")));
    EXPECT_THAT(namesIn("remote"), IsEmpty());
}

TEST_P(FtpStock, MakesManyTransfersOnOneConnection) {
    for (std::size_t round = 0; round < 10; ++round) {
        // Round 0 uploads an empty file, and the last round 180,000 bytes.
        const auto content = noise(round * 20'000);
        must(conn->Stor(remote("a"), readerOf(content)));
        EXPECT_TRUE(retrieve(*conn, remote("a")) == content) << round;
    }
    must(conn->Stor(remote("b"), readerOf("0123")));
    // Offset 4 continues 0123 to 0123456, and the append makes it 0123456789. Reading from 2 skips
    // the first two digits.
    must(conn->StorFrom(remote("b"), readerOf("456"), 4));
    must(conn->Append(remote("b"), readerOf("789")));
    EXPECT_EQ(retrieve(*conn, remote("b"), 2), "23456789");
}

TEST_P(FtpStock, LargeUploadsArriveWhole) {
    // Repeated because the loss of a tail at closing may depend on timing.
    const auto content = noise(8 * MiB);
    for (int round = 0; round < 5; ++round) {
        must(conn->Stor(remote("large"), readerOf(content)));
        EXPECT_TRUE(holds("remote/large", content));
    }
}

INSTANTIATE_TEST_SUITE_P(, FtpStock, allStockServers, stockServerName);

} // namespace
} // namespace tarnwick::test
