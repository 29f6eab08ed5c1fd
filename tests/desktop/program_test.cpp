/*
 * Starts the built programs as child processes and judges them by exit status, output, window and
 * clipboard. The X tests go through startX(), which runs Xvfb and sets DISPLAY; xdotool, xclip,
 * askToClose() and the client depend on that, so it has to come first. The Wayland test runs a
 * headless weston and reads the client's protocol log instead. Whether OpenGL was used is read
 * from the Qt log that SetUp() turns on.
 */
#include <xcb/xcb.h>

#include "platform/base/owned.h"
#include "platform/text/text.h"
#include "tests/support/child.h"
#include "tests/support/served.h"

namespace tarnwick::test {
namespace {

const Texts tarnwickaccess{program("tarnwickaccess")};

/// Sends what a window manager sends when the user closes a window.
void askToClose(xcb_window_t window) {
    // Passing no display name makes xcb read DISPLAY, so startX() must have set it.
    const Owned<xcb_connection_t, xcb_disconnect> display(xcb_connect(nullptr, nullptr));
    const auto atom = [&](std::string_view name) {
        const auto asked =
            xcb_intern_atom(display.get(), 0, static_cast<std::uint16_t>(name.size()), name.data());
        const Owned<xcb_intern_atom_reply_t, free> reply(
            xcb_intern_atom_reply(display.get(), asked, nullptr));
        return reply ? reply->atom : 0;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    // With an empty event mask the X server delivers the event to the client that created the
    // window. The check below waits for the server's verdict, so the event is processed before the
    // connection closes.
    const auto sent =
        xcb_send_event_checked(display.get(), 0, window, 0, reinterpret_cast<const char*>(&message));
    ASSERT_EQ(xcb_request_check(display.get(), sent), nullptr);
}

class Program : public Served {
protected:
    void SetUp() override {
        Served::SetUp();
        // The test process itself runs offscreen, and the programs started here must not inherit
        // that.
        setEnvironment("QT_QPA_PLATFORM", "");
        setEnvironment("QT_LOGGING_RULES", "qt.rhi.general=true");
    }

    static bool usedOpenGL(const std::string& log) { return log.contains("OpenGL VENDOR"); }

    void startX(const Texts& serverOptions = {}) {
        // With -displayfd Xvfb picks a free display and writes its number to standard output. The
        // line break shows that the number is complete: "7" and a line break become ":7".
        display.emplace(Texts{"Xvfb", "-displayfd", "1", "-noreset", "-screen", "0", "1280x800x24"} +
                        serverOptions);
        await([&] { return display->out().ends_with('\n'); });
        setEnvironment("DISPLAY", ':' + std::string(trimSpace(display->out())));
    }

    static std::string awaitWindow() {
        const auto found =
            run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Tarnwick Access 2.0 .* Vireo$"});
        return std::string(trimSpace(found.out));
    }

    /// Opens the window under Xvfb, has it wait for a silent server, closes it and gives its log.
    std::string runUnderX(const Texts& serverOptions) {
        startX(serverOptions);
        const auto silent = holdAt(testserver::greeting);
        // The window opens despite these arguments, whereas a bare -psn goes to the command line
        // client.
        Child client(tarnwickaccess + Texts{"-psn_0_1", "ignored"});
        const auto window = awaitWindow();
        EXPECT_THAT(run({"xdotool", "getwindowgeometry", window}).out, HasSubstr("1160x760"));
        run({"xdotool", "windowfocus", "--sync", window, "key", "ctrl+a", "type",
             server->address() + "\tada\t\r"});
        // From here the client is waiting for a greeting that does not come, and closing must
        // still end it with status 0.
        await([&] { return silent.reached(); });

        askToClose(static_cast<xcb_window_t>(std::stoul(window)));
        const auto ended = client.finish();
        EXPECT_EQ(ended.status, 0) << ended;
        return ended.err;
    }

private:
    std::optional<Child> display;
};

TEST_F(Program, WithArgumentsItIsTheCommandLineClient) {
    for (const char* argument : {"version", "", "-psn", "servers"}) {
        EXPECT_EQ(run(tarnwickaccess + Texts{argument}), run({program("qxaccess"), argument}));
    }
    EXPECT_THAT(run(tarnwickaccess).err, StartsWith("no display"));
    EXPECT_THAT(run({"ldd", program("qxaccess")}).out, Not(HasSubstr("Qt")));
}

TEST_F(Program, OpensUnderXWithOpenGLAndClosesAtOnce) {
    EXPECT_TRUE(usedOpenGL(runUnderX({})));
}

TEST_F(Program, FallsBackToPlainDrawing) {
    setEnvironment("QT_XCB_GL_INTEGRATION", "none");
    EXPECT_FALSE(usedOpenGL(runUnderX({"-extension", "GLX"})));
}

TEST_F(Program, OtherProgramsGetNoStandInsFromAnEntry) {
    const auto home = fullPath("a\xe2\x80\xaeyz\xe2\x80\xac");
    setEnvironment("HOME", home);
    startX();
    const Child client(tarnwickaccess);
    // From the server's entry to the local folder's.
    run(Texts{"xdotool", "windowfocus", "--sync", awaitWindow(), "key"} + Texts(13, "Tab") +
        Texts{"ctrl+a", "ctrl+c"});
    // X keeps no copy of a selection: its owner hands it over on request, so the client has to be
    // running while xclip asks. Selecting the text fills "primary", copying it fills "clipboard".
    const auto pasted = [](const char* selection) {
        return run({"xclip", "-out", "-selection", selection}).out;
    };
    await([&] { return !pasted("clipboard").empty(); });
    EXPECT_EQ(pasted("clipboard"), home);
    EXPECT_EQ(pasted("primary"), home);
}

TEST_F(Program, OpensUnderWayland) {
    const Child compositor({"weston", "--backend=headless-backend.so", "--no-config", "--socket=display"});
    await([] { return fs::exists("run/display"); });
    Child client(Texts{"env", "WAYLAND_DISPLAY=display", "WAYLAND_DEBUG=client"} + tarnwickaccess);
    // The compositor says that a surface has entered an output once it shows it.
    const auto shown = testing::Matches(testing::ContainsRegex(R"(wl_surface@[0-9]+\.enter\()"));
    // The wait also ends when the client dies, so a failed start is reported with its log by the
    // assertion below.
    await([&] { return !client.running() || shown(client.err()); });
    ASSERT_TRUE(client.running()) << client.err();
    EXPECT_THAT(client.err(), HasSubstr(R"(set_title("Tarnwick Access 2.0  ·  Vireo"))"));
    EXPECT_THAT(client.err(), HasSubstr("set_app_id(\"" TARNWICK_APP_ID "\")"));
    EXPECT_TRUE(usedOpenGL(client.err()));
}

} // namespace
} // namespace tarnwick::test
