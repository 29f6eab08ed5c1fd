/*
 * Runs the qxaccess program as a child process and compares its exit status, standard output and
 * error output with expected values. Tables of cases go through expectAll, which runs them in
 * order in one sandbox, so a case can use files, folders or saved servers that an earlier one
 * left. Commands log in through loginAs, either with the password on standard input or, after
 * paired(), without one. Tests that depend on timing start a Child and wait for its output, in two
 * of them while the server is held at a chosen point.
 */
#include <csignal>

#include <fmt/format.h>

#include "tests/support/served.h"
#include "tests/support/stock_server.h"

namespace tarnwick::test {
namespace {

// Has no final newline, because prints() and badOption() add it. It must match the program's own
// text byte for byte.
const std::string usage =
    "qxaccess [options] COMMAND [arguments]\n"
    "  -site NAME | -host HOST[:PORT] -user USER\n"
    "  -device FILE -ca FILE -remote DIR -local DIR -password-stdin -timeout 24h -progress\n"
    "  servers | save NAME | forget NAME | keygen FILE | pair | check\n"
    "  find DIR QUERY | compare LOCAL REMOTE | ls [DIR] | tree [DIR] | stat PATH | sha256 PATH\n"
    "  put LOCAL REMOTE | get REMOTE LOCAL | batch (JSON lines on stdin)\n"
    "  mkdir DIR | mkdirs BASE NAME... | rmdir DIR | mv OLD NEW | rm FILE\n"
    "  help | version\n"
    "Environment: TARNWICK_CONFIG, TARNWICK_KEY_DIR. Output is JSON.";

Ended prints(const std::string& line) {
    return {.out = line + '\n'};
}

Ended fails(const std::string& text) {
    return {.status = 1, .err = text + '\n'};
}

// A bad option gives status 1, the usage on standard output and the message on standard error,
// where it is expected twice.
Ended badOption(const std::string& text) {
    return {1, usage + '\n', text + '\n' + text + '\n'};
}

const Ended ok = prints(R"({"ok":true})");
const Ended invalid = fails("invalid argument");
const Texts qxaccess{program("qxaccess")};

// Holds no password: the caller adds -password-stdin and feeds it as input, or relies on an
// earlier pairing.
Texts loginAs(const access::FTPAccount& account) {
    return qxaccess + Texts{"-host", account.Address, "-user", account.User, "-ca", account.CA};
}

struct Case {
    Texts arguments;
    Ended expected;
};

/// The cases run in order, and may build on each other.
void expectAll(const Texts& command, std::string_view input, const std::vector<Case>& cases) {
    for (const auto& [arguments, expected] : cases) {
        EXPECT_EQ(run(command + arguments, input), expected) << fmt::format("{}", fmt::join(arguments, " "));
    }
}

class Cli : public Served {
protected:
    // Commands built from this need the password as the input of run().
    [[nodiscard]] Texts withPassword() const { return loginAs(account()) + Texts{"-password-stdin"}; }

    /// Pairs, and gives the command that needs no password from then on.
    [[nodiscard]] Texts paired() const {
        // The program answers with a JSON string, the path of the new device file in the config
        // folder. Its name varies, so only its form of 24 hex digits is checked.
        const auto pairing = run(withPassword() + Texts{"pair"}, password);
        EXPECT_THAT(pairing.out, MatchesRegex("\"" + fullPath("config") + "/device-[0-9a-f]{24}\\.qxk\"\n"))
            << pairing;
        // The device file is not named here, so later commands must find it by themselves from the
        // server and user.
        return loginAs(account());
    }
};

TEST_F(Cli, ReadsOptions) {
    // Pins the copy above, so that changing it together with the program's text still fails until
    // this number is changed too.
    EXPECT_EQ(usage.size(), 541U);
    // Broken from the start on purpose: the help, version and option error cases must work without
    // a readable server list, and only the last case reports it.
    put("config/servers.json", "broken");
    expectAll(qxaccess, "",
              {
                  {{}, prints(usage)},
                  {{"", "x"}, prints(usage)},
                  {{"--help", "-nonsense"}, prints(usage)},
                  {{"--progress=F", "-timeout=1h30m", "-user", "-x", "--", "version", "-h"},
                   prints("TarnwickAccess 2.0")},
                  {{"-nonsense=1"}, badOption("flag provided but not defined: -nonsense")},
                  {{"-user"}, badOption("flag needs an argument: -user")},
                  {{"-timeout", "9999999h"},
                   badOption(R"(invalid value "9999999h" for flag -timeout: parse error)")},
                  {{"-progress=yes"}, badOption(R"(invalid boolean value "yes" for -progress: parse error)")},
                  {{"---x"}, badOption("bad flag syntax: ---x")},
                  {{"-=x"}, badOption("bad flag syntax: -=x")},
                  {{"servers"},
                   fails("read " + fullPath("config/servers.json") + ": json: invalid syntax at byte 1")},
              });
}

// The list begins with a profile named Tarnwick, and forgetting it leaves "[]". Saving b from a
// with an empty -user clears the user but keeps the host h, as -site wins over -host. Saving a
// again replaces it and moves it to the end, hence b before a. Options after the command are not
// read, so "ls -user x" still lacks a user.
TEST_F(Cli, KeepsServers) {
    // The doubled braces are how fmt writes single ones, so the result is a plain JSON object.
    const auto site = [](const char* name, const char* user) {
        return fmt::format(
            R"({{"Name":"{}","Host":"h","User":"{}","Remote":"/r","CA":"","Device":"","Local":""}})", name,
            user);
    };
    expectAll(qxaccess, "",
              {
                  {{"forget", "Tarnwick"}, ok},
                  {{"-site", "none", "servers"}, prints("[]")},
                  {{"-host", "h", "-user", "old", "-remote", "/r", "save", "a"}, ok},
                  {{"-site", "a", "-host", "ignored", "-user", "", "save", "b"}, ok},
                  {{"-site", "a", "-user", "new", "save", "a"}, ok},
                  {{"servers"}, prints('[' + site("b", "") + ',' + site("a", "new") + ']')},
                  {{"forget", "c"}, fails("unknown server")},
                  {{"-site", "c", "ls"}, fails("unknown server")},
                  {{"save", ""}, invalid},
                  {{"-host", "a/b", "save", "c"}, fails("enter a server hostname and optional port")},
                  {{"-site", "b", "ls", "-user", "x"}, fails("specify -user or a saved server")},
                  {{"keygen"}, fails("specify -user or a saved server")},
              });
}

TEST_F(Cli, RunsEveryRemoteCommand) {
    put("local/<a>", "123456789");
    put("local/mine", "");
    put("remote/old", "x");
    // Sets a fixed time in UTC, which the stat case expects back to the second.
    run({"touch", "-d", "2024-03-15 09:30 UTC", "remote/old"});
    const std::string entry = R"({"Name":"\u003ca\u003e","Directory":false,"Size":9})";
    // Each case gets the same input, whose trailing line ends must not count as part of the
    // password. The order matters: mkdirs makes d and d/e, then rmdir resolves x/../e against
    // -remote d and removes /d/e, so that the later listing of d shows just the file that put and
    // mv left there. The second get fails because the first already made copy, and the second rm
    // because old is gone.
    expectAll(
        withPassword(), password + "\r\n\r\n",
        {
            {{"check"},
             prints(fmt::format(R"({{"FTPS":true,"checkpoints":true,"host":"{}","user":"ada"}})",
                                server->address()))},
            {{"mkdirs", "", "d/e"}, ok},
            {{"-remote", "d", "rmdir", "x/../e"}, ok},
            {{"mkdir", "empty"}, ok},
            {{"-remote", "/empty", "ls"}, prints("[]")},
            {{"tree", "empty"}, {}},
            {{"put", "local/<a>", "d/b"}, ok},
            {{"mv", "d/b", "/d/<a>"}, ok},
            {{"ls", "d", "ignored"}, prints('[' + entry + ']')},
            {{"tree", "/d/"}, prints(R"({"entry":)" + entry + R"(,"path":"/d/\u003ca\u003e"})")},
            {{"find", "/", "A>"}, prints(R"(["/d/\u003ca\u003e"])")},
            {{"compare", "local", "d"},
             prints(
                 R"([{"Name":"\u003ca\u003e","State":"Same size","Local":)" + entry + R"(,"Remote":)" +
                 entry +
                 R"(},{"Name":"mine","State":"Local only","Local":{"Name":"mine","Directory":false,"Size":0},"Remote":null}])")},
            {{"sha256", "d/<a>"},
             prints(R"("15e2b0d3c33891ebb0f1ef609ec419420c20e320ce94c65fbc8c3312448eb225")")},
            {{"stat", "old"},
             prints(R"({"Name":"/old","Target":"","Type":0,"Size":1,"Time":"2024-03-15T09:30:00Z"})")},
            {{"-timeout", "2562047h", "get", "old", "copy"}, ok},
            {{"get", "old", "copy"}, fails("file already exists")},
            {{"rm", "old"}, ok},
            {{"rm", "old"}, fails(R"(550 "no such file or directory")")},
            {{"check", "x"}, invalid},
            {{"find", "x"}, invalid},
            {{"put", "x"}, invalid},
            {{"rm", ""}, invalid},
            {{"LS"}, invalid},
            {{"batch"}, fails("batch requires paired credentials")},
            {{"-timeout", "0", "ls"}, fails("dial " + server->address() + ": deadline exceeded")},
            {{"-timeout", "-2562047h", "ls"}, fails("dial " + server->address() + ": deadline exceeded")},
        });
}

TEST_F(Cli, TakesAPasswordOfAtMost75Bytes) {
    // The size must not be below the password's length, or the unsigned subtraction wraps round to
    // a huge count.
    const auto padded = [&](std::size_t size) {
        return password + std::string(size - password.size(), '\n');
    };
    // The line ends count towards the limit although they are not part of the password: 75 bytes
    // log in, 76 are refused.
    EXPECT_EQ(run(withPassword() + Texts{"ls"}, padded(75)), prints("[]"));
    EXPECT_EQ(run(withPassword() + Texts{"ls"}, padded(76)), invalid);
}

TEST_F(Cli, TreePrintsAsItGoesDownToItsLimit) {
    fs::path deepest = "remote";
    // Makes 65 nested folders. Seen from the first of them 64 levels remain, which tree still
    // walks, while from the root the 65th is one too many.
    for (int level = 0; level < 65; ++level) deepest /= "d";
    fs::create_directories(deepest);
    const auto command = paired();
    EXPECT_EQ(run(command + Texts{"tree", "d"}).status, 0);

    const Gate second;
    // Holds the listing of /d, the second one that tree asks for, and leaves the others alone.
    script().on("MLSD", [second](Session& session, std::string_view path) {
        if (path == "/d") second.pass(session);
        return session.perform("MLSD", path);
    });
    Child tree(command + Texts{"tree"});
    // While the second listing is held, the line for /d must already be out. A program that
    // collected its output until the end would never get past this wait.
    await([&] { return tree.out().ends_with("\"path\":\"/d\"}\n"); });
    second.open();
    const auto ended = tree.finish();
    // Each of the 65 folders is printed before the limit stops the walk, so the error takes
    // nothing back.
    EXPECT_EQ(std::ranges::count(ended.out, '\n'), 65);
    EXPECT_EQ(ended.err, "depth limit\n");
}

TEST_F(Cli, BatchRunsEachItemAsItArrives) {
    put("a", "content");
    const auto command = paired() + Texts{"batch"};
    Child batch(command);
    // Keys match in either case, the unknown key "other" is ignored, and no newline is needed to
    // end an item. The echo below shows the item in its normal form.
    batch.feed(R"({"op":"put","FROM":"a","To":"b","other":[1]})");
    const std::string first = R"({"Op":"put","From":"a","To":"b"})"
                              "\n";
    // The input is still open here, so this output proves that an item runs before the next one
    // arrives.
    await([&] { return batch.out() == first; });
    const std::string second = R"({"Op":"get","From":"/b","To":"c"})"
                               "\n";
    // Two objects on one line are read as two items. "GET" is refused, as the operation's value
    // must be in lower case, and the item after it must not run.
    batch.feed(second + R"({"Op":"GET","From":"b","To":"d"} {"Op":"get","From":"b","To":"never"})");
    EXPECT_EQ(batch.finish(), (Ended{1, first + second, "invalid argument\n"}));
    EXPECT_TRUE(holds("c", "content"));
    EXPECT_FALSE(fs::exists("never"));

    // Blank input is an empty batch, which succeeds without output, whereas null is a value and an
    // invalid item.
    EXPECT_EQ(run(command, " \n"), Ended());
    EXPECT_EQ(run(command, "null"), invalid);
    EXPECT_EQ(run(command, R"({"Op":1})"), fails("json: found a number where a string belongs"));
    // The input is 11 bytes long and lacks its closing brace, so the error is at byte 12, just
    // past the end.
    EXPECT_EQ(run(command, R"({"Op":"get")"), fails("json: invalid syntax at byte 12"));
    // A zero byte would cut the name short in a system call, so the open must be refused, with the
    // byte shown as \x00.
    EXPECT_EQ(run(command, R"({"Op":"put","From":"a\u0000b","To":"e"})"),
              fails(R"(open "a\x00b": invalid argument)"));
}

TEST_F(Cli, AKilledDownloadResumes) {
    const auto content = noise(4 * MiB);
    put("remote/file", content);
    fs::create_directory("local");
    const auto get = paired() + Texts{"-progress", "get", "file", "local/file"};
    // Stops the data at 3 of 4 MiB, so that the kill is certain to hit an unfinished download.
    holdDataAt(3 * MiB);
    Child first(get);
    await([&] {
        return first.err().contains(fmt::format(R"({{"bytes":{},"event":"Transferring","total":{}}})"
                                                "\n",
                                                3 * MiB, 4 * MiB));
    });
    // SIGKILL can't be caught, so the program gets no chance to tidy up or save anything.
    first.signal(SIGKILL);
    EXPECT_EQ(first.finish().status, 128 + SIGKILL);
    // The partial file has a name of its own, so it is looked up as the first in the folder. What
    // was received need not all be on disk, hence the lower bound of 2 MiB.
    const auto held = fs::file_size("local/" + namesIn("local").at(0));
    EXPECT_GE(held, 2 * MiB);

    // Clears the tap on the data, as this run has to get to the end.
    script().tap({});
    const auto second = run(get);
    EXPECT_EQ(second.out, ok.out);
    // The first progress line gives exactly the size of the partial file, which shows that the
    // download goes on from there after checking it.
    EXPECT_THAT(second.err, StartsWith(fmt::format(R"({{"bytes":{},"event":"Checking prefix")", held)));
    EXPECT_TRUE(holds("local/file", content));
}

TEST_F(Cli, ClosedStreamsAndFullDisksHarmNoFile) {
    const auto content = noise(MiB);
    put("remote/file", content);
    const auto command = paired() + Texts{"-progress", "get", "file"};
    const auto under = [&](const char* shell, const char* target) {
        // The second "sh" becomes $0, so "$@" is exactly the command and its target. With exec the
        // shell is replaced, and the status is the program's own.
        return run(Texts{"sh", "-c", shell, "sh"} + command + Texts{target});
    };
    // A newly opened file takes the lowest free descriptor. With standard error closed that could
    // be 2, and progress lines would then be written into the download.
    EXPECT_EQ(under(R"(exec "$@" <&- 2>&-)", "a"), ok);
    // The download itself succeeds, but its result can't be reported, which must show in the
    // status.
    EXPECT_EQ(under(R"(exec "$@" <&- >&- 2>&-)", "b").status, 1);
    // Writing to /dev/full fails as on a full disk.
    EXPECT_THAT(under(R"(exec "$@" >/dev/full)", "c").err,
                EndsWith("write /dev/stdout: no space left on device\n"));
    // All three files must be whole, although two of the runs ended with an error about their
    // output.
    for (const char* name : {"a", "b", "c"}) EXPECT_TRUE(holds(name, content));

    // The limit is far below the file's 1 MiB. Passing it raises SIGXFSZ, which ends a process by
    // default, so the program has to outlive the signal to report the error.
    const auto limited = under(R"(ulimit -f 100; exec "$@")", "d");
    EXPECT_EQ(limited.status, 1);
    EXPECT_THAT(limited.err, HasSubstr("file too large"));
}

TEST_F(Cli, SealingKeysGoIntoTheDesktopKeyring) {
    // With the key folder unset, sealing keys go to the keyring. No bus runs yet, so the first
    // keygen must fail and leave no file.
    setEnvironment("TARNWICK_KEY_DIR", "");
    EXPECT_THAT(run(qxaccess + Texts{"keygen", "device"}).err, StartsWith("keyring unavailable: "));
    EXPECT_FALSE(fs::exists("device"));

    // A private session bus that allows everything, with its socket inside the sandbox, keeps the
    // test away from the user's own keyring.
    put("bus.conf",
        fmt::format(R"(<busconfig><type>session</type><listen>unix:path={}</listen><policy context="default">
        <allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy></busconfig>)",
                    fullPath("run/bus")));
    // Declared before the keyring, so it is destroyed after it and the keyring has its bus to the
    // end.
    const Child bus({"dbus-daemon", "--nofork", "--config-file=bus.conf"});
    await([] { return fs::exists("run/bus"); });
    // The password arrives as $0 and is piped without a newline, which would otherwise become part
    // of the unlock password.
    const Child keyring(
        {"sh", "-c", R"(printf %s "$0" | gnome-keyring-daemon --foreground --unlock --components=secrets)",
         password});
    // The keyring needs a moment to appear on the bus, so keygen is repeated until it works.
    await([] { return run(qxaccess + Texts{"keygen", "device"}).status == 0; });

    const auto second = run(qxaccess + Texts{"keygen", "second"});
    // What keygen prints is the first 64 characters of the file it wrote, as a JSON string.
    EXPECT_EQ(second.out, '"' + contentOf("second").substr(0, 64) + "\"\n");
    EXPECT_EQ(run(paired() + Texts{"ls"}), prints("[]"));
    EXPECT_THAT(namesIn("keys"), IsEmpty());
    // Replaces the device file by one the keyring knows nothing about: the look-up runs, and finds
    // no secret.
    put("device", std::string(124, 'a'));
    EXPECT_EQ(run(loginAs(account()) + Texts{"-device", "device", "ls"}), fails("keyring: secret not found"));
}

using CliStock = WithStockServer;

TEST_P(CliStock, MakesARoundTrip) {
    const auto content = noise(MiB);
    put("file", content);
    // The get reads what the put before it stored, so the order of the two cases matters.
    expectAll(loginAs(server.account()) + Texts{"-password-stdin", "-remote", remote("")},
              server.account().Password, {{{"put", "file", "there"}, ok}, {{"get", "there", "back"}, ok}});
    EXPECT_TRUE(holds("back", content));
}

INSTANTIATE_TEST_SUITE_P(, CliStock, allStockServers, stockServerName);

} // namespace
} // namespace tarnwick::test
