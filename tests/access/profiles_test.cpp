/*
 * Tests where server profiles are kept and how they are saved and read. ConfigDir follows the
 * environment, SaveSites writes servers.json in that folder, and LoadSites reads it back. Saving
 * is strict and refuses the whole list for one bad entry, while reading is lenient and keeps what
 * it can as long as the file is valid JSON.
 */
#include "access/profiles.h"
#include "tests/support/sandbox.h"

namespace tarnwick::test {
namespace {

using access::Site;
using Profiles = Sandboxed;

TEST_F(Profiles, LiveInTheConfigurationFolder) {
    // Each case gives TARNWICK_CONFIG, XDG_CONFIG_HOME, HOME and the result. The first wins as
    // written, even when relative; a relative second gives no folder at all instead of falling
    // back to HOME. The last case stays in force for the two calls after the loop.
    const std::vector<std::array<const char*, 4>> cases{{"rel//", "/x", "/h", "rel//"},
                                                        {"", "/x", "/h", "/x/TarnwickAccess"},
                                                        {"", "", "/h", "/h/.config/TarnwickAccess"},
                                                        {"", "relative", "/h", ""},
                                                        {"", "", "", ""}};
    for (const auto& [own, xdg, home, expected] : cases) {
        setEnvironment("TARNWICK_CONFIG", own);
        setEnvironment("XDG_CONFIG_HOME", xdg);
        setEnvironment("HOME", home);
        EXPECT_EQ(access::ConfigDir(), expected);
    }
    EXPECT_EQ(verdict(access::LoadSites()), "invalid argument");
    EXPECT_EQ(verdict(access::SaveSites({})), "invalid argument");
}

TEST_F(Profiles, AreWrittenExactlyOrNotAtAll) {
    EXPECT_THAT(must(access::LoadSites()),
                ElementsAre(Site{.Name = "Tarnwick", .Host = access::defaultServer(), .Remote = "/"}));
    EXPECT_FALSE(fs::exists("config"));

    const Site site{"a&b", " h ", "u", "/r", "c", "d\n", "l"};
    must(access::SaveSites({site}));
    const std::string written =
        R"([{"Name":"a\u0026b","Host":" h ","User":"u","Remote":"/r","CA":"c","Device":"d\n","Local":"l"}])"
        "\n";
    EXPECT_EQ(modeOf("config"), fs::perms{0700});
    EXPECT_EQ(modeOf("config/servers.json"), fs::perms{0600});

    // Each is saved behind the valid first site, and the file must stay as it was. Local may not
    // hold a line break, though Device above may.
    const std::vector<std::pair<Site, const char*>> refused{
        {site, "invalid or duplicate server"},
        {{.Name = "   ", .Host = "h"}, "invalid or duplicate server"},
        {{.Name = "b", .Host = "h", .Local = "l\n"}, "invalid or duplicate server"},
        {{.Name = "b"}, "enter a server hostname and optional port"},
    };
    for (const auto& [second, expected] : refused) {
        EXPECT_EQ(verdict(access::SaveSites({site, second})), expected);
    }
    EXPECT_EQ(contentOf("config/servers.json"), written);
    EXPECT_THAT(namesIn("config"), ElementsAre("servers.json"));
    EXPECT_THAT(must(access::LoadSites()), ElementsAre(site));
}

TEST_F(Profiles, AreReadLeniently) {
    struct Case {
        std::string text;
        std::vector<Site> sites;
        std::string outcome;
    };
    // Keys match in any case and the last one wins, null leaves a value blank, and each byte of
    // the broken UTF-8 becomes U+FFFD. A wrong type inside the list is reported but costs only
    // that value, while a syntax error, even a zero byte at the end, loses everything.
    const std::vector<Case> cases{
        {"null", {}, "ok"},
        {R"([{"name":"x","NAME":"a","host":null,"extra":{"User":"no"}},null])", {{.Name = "a"}, {}}, "ok"},
        {"[{\"Name\":\"\xe2\x82\\u00e9\"}]", {{.Name = "\uFFFD\uFFFDé"}}, "ok"},
        {R"([{"User":5,"CA":["x"],"Name":"a"},[{"Name":"no"}],{"Name":"c"}])",
         {{.Name = "a"}, {}, {.Name = "c"}},
         "json: found a number where a string belongs"},
        {R"({"Name":"a"})", {}, "json: found an object where an array belongs"},
        {R"([{"Name":"a"}] x)", {}, "json: invalid syntax"},
        {"[{}]\0"s, {}, "json: invalid syntax"},
        {"", {}, "json: invalid syntax"},
    };
    const auto named = "read " + fullPath("config/servers.json") + ": ";
    for (const auto& [text, sites, outcome] : cases) {
        put("config/servers.json", text);
        const auto loaded = access::LoadSites();
        EXPECT_EQ(loaded.value, sites) << text;
        EXPECT_THAT(verdict(loaded), StartsWith(outcome == "ok" ? outcome : named + outcome)) << text;
    }
}

} // namespace
} // namespace tarnwick::test
