/*
 * Turns the entry fields into a profile and an account, and drops the connection when they change.
 * connect() either loads the remote pane or first pairs the device in the background. A change of
 * host, user, key or device choice ends in reset(), which raises epoch. Background work remembers
 * the epoch it started in, so a pairing that ends too late is logged but changes no field.
 */
#include <fmt/core.h>

#include "cmd/tarnwickaccess/workspace.h"
#include "platform/os/file_system.h"
#include "platform/text/text.h"

namespace tarnwick::desktop {
namespace {

constexpr auto pairingLimit = 45s;
constexpr std::string_view testServerCertificate = "state/localhost.crt";

Status pairingTask(const access::FTPAccount& account) {
    return account.Pair(Context::withTimeout(pairingLimit));
}

void ensureDeviceFile(access::FTPAccount& account) {
    if (account.Identity.empty()) account.Identity = account.DefaultDevice(access::ConfigDir());
}

} // namespace

access::Site workspace::profile() const {
    return {.Host = std::string(trimSpace(textOf(host))),
            .User = textOf(user),
            .Remote = panes[remoteSide]->folder(),
            .CA = textOf(ca),
            .Device = textOf(key),
            .Local = panes[localSide]->folder()};
}

access::FTPAccount workspace::account() const {
    auto made = profile().Account();
    if (device->isChecked()) {
        ensureDeviceFile(made);
    } else {
        made.Identity.clear();
        made.Password = textOf(password);
    }
    return made;
}

void workspace::connect(bool pair) {
    if (user->text().isEmpty()) return event("Enter a username or choose a saved server");
    if (!pair) return panes[remoteSide]->load();

    auto pairing = account();
    // account() has cleared Identity if the device box is off, but pairing needs one: the key
    // field's path or, if that is empty, the default file.
    pairing.Identity = textOf(key);
    ensureDeviceFile(pairing);
    event("Pairing device with " + pairing.Address);
    runInBackground(
        [pairing] { return pairingTask(pairing); },
        [this, pairing, started = epoch](const Status& outcome) { pairingEnded(pairing, started, outcome); });
}

void workspace::pairingEnded(const access::FTPAccount& paired, int started, const Status& outcome) {
    if (!outcome) return event(outcome.error().text());
    // Has to come before setChecked, which can itself reach reset() through the toggled signal and
    // raise epoch.
    if (started != epoch) return event(fmt::format("Paired {} at {}", paired.User, paired.Address));
    device->setChecked(true);
    event("Paired  ·  device and server keys verified");
    // Loaded last, since the reset behind setChecked clears the remote pane.
    panes[remoteSide]->load();
}

void workspace::reset() {
    ++epoch;
    connected = false;
    panes[remoteSide]->clear();
    stateText("Offline", offline);
}

void workspace::stateText(std::string_view text, const QColor& color) const {
    state->setText(toDisplay(text));
    setColor(state, color);
}

void workspace::hostChanged() {
    // What was meant for one server must not go to another.
    for (auto* field : {password, key, ca}) field->setText({});
    const auto typed = textOf(host);
    if ((typed == "127.0.0.1:2121" || typed == "localhost:2121") && statusOf(testServerCertificate)) {
        setText(ca, testServerCertificate);
    }
    // Called here because a key field that was already empty sends no textChanged.
    userOrKeyChanged();
}

void workspace::userOrKeyChanged() {
    reset();
    // The box ends up ticked exactly when this profile's key file exists as a regular file.
    const auto deviceFile = statusOf(profile().Account().Identity);
    device->setChecked(deviceFile && deviceFile->isRegular());
}

void workspace::deviceSwitched(bool on) {
    if (on) password->setText({});
    password->setEnabled(!on);
    reset();
}

} // namespace tarnwick::desktop
