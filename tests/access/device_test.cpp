/*
 * Tests the device files that replace an account's password, first as files on disk and then
 * through pairing with a test server. One fixture plants a known device file and its key file,
 * which the tests alter one at a time, with openssl and sha256sum as independent readers. The
 * other pairs over TLS and scripts single server replies to see what the client accepts, refuses
 * and has stored by then.
 */
#include <fmt/format.h>

#include "access/key.h"
#include "access/profiles.h"
#include "platform/os/file_system.h"
#include "platform/text/encoding.h"
#include "platform/text/text.h"
#include "tests/support/child.h"
#include "tests/support/served.h"

namespace tarnwick::test {
namespace {

using testserver::TlsVersion;

/// A paired device file made without this code: seed 32 times 1, sealing key 32 times 2, server key 32
/// times 3, for "ada" at files.example.
class DeviceFile : public Sandboxed {
protected:
    void SetUp() override {
        put("device", content);
        must(createFile(keyFile, "AgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgI="));
    }

    const std::string id = "fd110d301d2f077de1414b8f99f441b1403fab207b2052fbd2c065e4ee8e7dc2";
    const std::string keyFile = "keys/" + id + ".key";
    const std::string content =
        id + must(base64.decode(
                 "BAQEBAQEBAQEBAQEBU3QD/9KkVucX9bht0IYpxqz2MiDKpp6v8M52Mq6CNgxvTUiznARWg3KpTbjXe/qoqkOsfkX"
                 "EvcoNiaTKEXv0N4RdXO0Wqxr0rWPiOsEVcSciXXnvISwbILvWMyy0/JWF/xV1ZYl6Za0kmHXtk312A=="));
    access::FTPAccount account{.Address = " Files.Example ", .User = "ada", .Identity = "device"};
};

TEST_F(DeviceFile, OpensOnlyForItsOwnAccount) {
    const auto device = must(account.loadDevice());
    EXPECT_EQ(device.privateKey.seed(), std::string(32, '\1'));
    EXPECT_EQ(device.server, std::string(32, '\3'));
    EXPECT_EQ(account.DefaultDevice("c"), "c/device-d85e4acfbee5b076cc90566c.qxk");
    EXPECT_EQ(access::FTPAccount().DefaultDevice(""), "device-000000000000000000000000.qxk");

    // Each case misses in one way: the port is written out as 021, the user differs in case only,
    // or the address is empty.
    for (const auto& [address, user] :
         {std::pair{"files.example:021", "ada"}, {"files.example", "Ada"}, {"", "ada"}}) {
        const access::FTPAccount other{.Address = address, .User = user, .Identity = "device"};
        EXPECT_EQ(verdict(other.loadDevice()), "device belongs to a different server or user");
    }
}

TEST_F(DeviceFile, IsRefusedWhenAltered) {
    // One byte more breaks the form of the file, while a changed last byte keeps the length and is
    // left to the cipher to catch.
    put("device", content + 'x');
    EXPECT_EQ(verdict(account.loadDevice()), "invalid device file");
    put("device", content.substr(0, 187) + 'x');
    EXPECT_EQ(verdict(account.loadDevice()), "cipher: message authentication failed");
    // The id names the key file, so one that starts with ../ would lead out of the key folder.
    put("device", "../" + content.substr(3));
    EXPECT_EQ(verdict(account.loadDevice()), "permission denied");
}

TEST_F(DeviceFile, ItsKeyMustBePrivate) {
    fs::create_directory_symlink("keys", "link");
    // Besides a relative and a missing folder, a link is refused even with a trailing slash, which
    // makes the system follow it and show an ordinary directory.
    for (const auto& folder : {"keys"s, fullPath("link"), fullPath("link") + '/', fullPath("missing")}) {
        setEnvironment("TARNWICK_KEY_DIR", folder);
        EXPECT_EQ(verdict(account.loadDevice()), "permission denied") << folder;
    }
    setEnvironment("TARNWICK_KEY_DIR", fullPath("keys"));
    fs::permissions(keyFile, fs::perms{0640});
    EXPECT_EQ(verdict(account.loadDevice()), "permission denied");

    fs::permissions("keys", fs::perms{0750});
    EXPECT_EQ(verdict(access::Generate("new")), "permission denied");
    EXPECT_FALSE(fs::exists("new"));
}

TEST_F(DeviceFile, IsGeneratedUnderTheDigestOfTheKeyInItsCertificate) {
    EXPECT_EQ(verdict(access::Generate("device")), "open device: file already exists");
    const auto made = must(access::Generate("new"));
    // An unpaired file is 64 bytes shorter than the 188 of a paired one.
    EXPECT_EQ(fs::file_size("new"), 124U);
    EXPECT_EQ(modeOf("new"), fs::perms{0600});
    EXPECT_EQ(modeOf("keys/" + made + ".key"), fs::perms{0600});

    account.Identity = "new";
    put("certificate", must(must(account.loadDevice()).certificate()).der);
    const Texts x509{"openssl", "x509", "-inform", "der", "-in", "certificate", "-noout"};
    // The id is the SHA-256 of the public key in DER form, which sha256sum prints at the start of
    // its line.
    const auto keyInfo =
        run({"openssl", "pkey", "-pubin", "-outform", "der"}, run(x509 + Texts{"-pubkey"}).out).out;
    EXPECT_THAT(run({"sha256sum"}, keyInfo).out, StartsWith(made));

    const auto text = run(x509 + Texts{"-text"}).out;
    // Single spaces make the match independent of openssl's layout. Issuer and Subject run
    // straight into the next heading, so both names must be empty.
    EXPECT_THAT(
        fmt::format("{}", fmt::join(words(text), " ")),
        MatchesRegex(
            R"(Certificate: Data: Version: 3 \(0x2\) Serial Number: 1 \(0x1\) Signature Algorithm: )"
            "ED25519 Issuer: Validity .* GMT Subject: Subject Public Key Info: .* X509v3 extensions: "
            "X509v3 Extended Key Usage: TLS Web Client Authentication Signature Algorithm: ED25519 .*"));
    const auto dates = run(x509 + Texts{"-dates", "-dateopt", "iso_8601"}).out;
    const auto date = [&](std::size_t line) {
        return must(parseTimestamp("%Y-%m-%d %H:%M:%SZ", cut(split(dates, '\n').at(line), "=").after.value()))
            .seconds;
    };
    // 61 minutes in all, begun at least one minute ago, so a server whose clock is up to a minute
    // behind still finds the certificate valid.
    EXPECT_EQ(date(1) - date(0), 3660s);
    EXPECT_LE(date(0), Timestamp::now().seconds - 60s);
}

class Pairing : public Served {
protected:
    [[nodiscard]] access::FTPAccount withDevice(std::string file = "new/folder/device") const {
        auto paired = account();
        paired.Identity = std::move(file);
        return paired;
    }

    std::string check() { return verdict(withDevice().Command(ctx, "check", {})); }
};

TEST_F(Pairing, ReplacesThePasswordForGood) {
    for (const auto version : {TlsVersion::tls12, TlsVersion::tls13}) {
        // Undoes the round before, since a new pairing needs the password to work again. Removing
        // a missing path is no error.
        fs::remove_all("new");
        fs::remove("state/paired-ada");
        serve({.newestTls = version});
        must(withDevice().Pair(ctx));
        EXPECT_THAT(work(), ElementsAre("SITE QXPAIR", "SITE QXCOMMIT"));
        EXPECT_EQ(fs::file_size("new/folder/device"), 188U);
        EXPECT_EQ(modeOf("new/folder"), fs::perms{0700});
        EXPECT_THAT(namesIn("new/folder"), ElementsAre("device"));

        // Pairing again only verifies: this call and the listing each log in with an empty
        // password and send one QXVERIFY, which accounts for both SITE commands.
        must(withDevice().Pair(ctx));
        must(withDevice().List(ctx, "/"));
        const auto later = commands();
        EXPECT_THAT(later, Contains("PASS ").Times(2));
        EXPECT_THAT(later, Contains(StartsWith("SITE ")).Times(2));
        EXPECT_THAT(later, Contains("SITE QXVERIFY").Times(2));
        EXPECT_EQ(verdict(account().List(ctx, "/")), "FTPS authentication failed");
    }
}

TEST_F(Pairing, SignsTheAgreedExport) {
    script().on("QXPAIR", [](Session& session, std::string_view) {
        // The device file exists before QXPAIR is sent, so its first 64 characters, the id, can be
        // read here. The s suffix keeps the zero byte after the user.
        const auto context = "ada\0"s + contentOf("new/folder/device").substr(0, 64);
        const auto binding =
            must(session.control().tls()->exportKeyingMaterial("EXPORTER-Tarnwick-Device-v1", context, 32));
        const auto key = must(SigningKey::generate());
        // The real command runs, but its reply gives way to one signed with a fresh key. The
        // client keeps that key, so the real server's own fails the later check.
        must(session.perform("QXPAIR", ""));
        return Reply{200, base64Unpadded.encode(key.publicKey() + must(key.sign(binding)))};
    });
    must(withDevice().Pair(ctx));
    EXPECT_EQ(check(), "server pairing key changed");
}

TEST_F(Pairing, RefusesAProofFromAnotherConnection) {
    std::string earlier;
    script().on("QXPAIR", [&](Session& session, std::string_view) {
        auto reply = must(session.perform("QXPAIR", ""));
        earlier = reply.text;
        return reply;
    });
    must(withDevice().Pair(ctx));
    // The first reply is well formed but signed for another connection. Key and signature take 96
    // bytes, or 128 characters of unpadded base64, so two more characters or a closing equals sign
    // break the form.
    const std::vector<std::pair<std::string, std::string>> cases{
        {earlier, "server proof rejected"},
        {earlier + "AA", "invalid pairing response"},
        {earlier.substr(0, 127) + '=', "invalid pairing response"},
    };
    for (const auto& [reply, expected] : cases) {
        script().answer("QXVERIFY", "200 " + reply + "\r\n");
        EXPECT_EQ(check(), expected);
    }
}

TEST_F(Pairing, NeedsTheExtendedMasterSecretOnTls12) {
    serve({.newestTls = TlsVersion::tls12, .extendedMasterSecret = false});
    std::string exported;
    script().on("QXPAIR", [&](Session& session, std::string_view) {
        // Without the extended master secret the server's own export fails too, and the error is
        // kept to show that this is the cause.
        exported = verdict(session.control().tls()->exportKeyingMaterial("label", "", 32));
        return session.perform("QXPAIR", "");
    });
    EXPECT_EQ(verdict(withDevice().Pair(ctx)), "server proof rejected");
    EXPECT_THAT(exported, HasSubstr("extended master secret"));
    EXPECT_EQ(fs::file_size("new/folder/device"), 124U);
}

TEST_F(Pairing, IsSavedBeforeItIsConfirmed) {
    script().on("QXCOMMIT", [](Session& session, std::string_view) {
        // The commit takes effect on the server, but the client is cut off before it hears so. The
        // check afterwards passes because the paired file was already on disk.
        must(session.perform("QXCOMMIT", ""));
        session.hangUp();
        return testserver::noReply();
    });
    EXPECT_EQ(
        verdict(withDevice().Pair(ctx)),
        "pairing not confirmed; reconnect with device, or use a new device file if password is still active");
    EXPECT_EQ(check(), "ok");
}

TEST_F(Pairing, AsksForWhatItLacksAndOnlyThenBecomesTheDefault) {
    EXPECT_EQ(verdict(account().Pair(ctx)), "enter a username and device path");
    const access::Site site{.Host = server->address(), .User = user};
    auto pairing = withDevice(account().DefaultDevice(access::ConfigDir()));
    for (const auto& [offered, expected] :
         {std::pair{"", "enter the initial password"}, {"wrong", "FTPS authentication failed"}}) {
        pairing.Password = offered;
        EXPECT_EQ(verdict(pairing.Pair(ctx)), expected);
        // A failed attempt must not turn the site over to the device; Account picks up the default
        // path once a pairing has succeeded.
        EXPECT_EQ(site.Account().Identity, "");
    }
    pairing.Password = password;
    must(pairing.Pair(ctx));
    EXPECT_EQ(site.Account().Identity, pairing.Identity);
}

} // namespace
} // namespace tarnwick::test
