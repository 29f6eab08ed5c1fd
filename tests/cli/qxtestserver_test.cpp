/*
 * Starts the qxtestserver program and uses qxaccess as its client, to check that a pairing
 * outlives a restart and that no path leads out of the served folder.
 */
#include "platform/text/text.h"
#include "tests/support/child.h"

namespace tarnwick::test {
namespace {

using TestServerProgram = Sandboxed;

/// Waits until the server listens, and gives the start of a command that logs in to it.
Texts clientOf(const Child& server) {
    // The line the server prints once it listens ends with its address, which is taken as the
    // host.
    await([&] { return server.out().ends_with('\n'); });
    return {program("qxaccess"),
            "-user",
            "ada",
            "-ca",
            "state/localhost.crt",
            "-host",
            std::string(words(server.out()).back())};
}

TEST_F(TestServerProgram, StaysInItsFolderAndRemembersItsDevice) {
    EXPECT_EQ(run({program("qxtestserver"), "-user", "ada"}).status, 1);
    put("password", "sesame\n");
    const Texts serve{program("qxtestserver"), "-user", "ada", "-password-file", "password", "-port"};
    std::optional<Child> server(std::in_place, serve + Texts{"0"});
    const auto client = clientOf(*server);
    EXPECT_EQ(run(client + Texts{"-password-stdin", "pair"}, "sesame").status, 0);

    // emplace destroys the first server before it starts the second, so the same port is free
    // again. The client's pairing is tied to that address.
    server.emplace(serve + Texts{std::string(cut(client.back(), ":").after.value())});
    ASSERT_EQ(clientOf(*server), client);
    EXPECT_EQ(run(client + Texts{"ls", "/.."}), Ended{.out = "[]\n"});
    // The link leads from the served folder to its parent, so both ways below name
    // state/pairing.key.
    fs::create_directory_symlink("..", "state/files/door");
    for (const char* way : {"/../pairing.key", "/door/pairing.key"}) {
        EXPECT_THAT(run(client + Texts{"get", way, "stolen"}).err, StartsWith("550 "));
        EXPECT_THAT(run(client + Texts{"rm", way}).err, StartsWith("550 "));
    }
}

} // namespace
} // namespace tarnwick::test
