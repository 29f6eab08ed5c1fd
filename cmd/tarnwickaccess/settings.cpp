/*
 * Edits the CA and device file paths of the connection in a dialog. The entries start as copies of
 * the window's `ca` and `key` fields, and only the Apply callback writes them back.
 */
#include <QDesktopServices>
#include <QUrl>

#include "cmd/tarnwickaccess/admin_page.h"
#include "cmd/tarnwickaccess/kit/dialog.h"
#include "cmd/tarnwickaccess/workspace.h"

namespace tarnwick::desktop {

void workspace::settings() {
    auto* caFile = entry("System certificate store", textOf(ca));
    auto* deviceFile = entry("Automatic per server and user", textOf(key));
    auto* admin = button("Server TLS  ·  Open admin", "settings",
                         [] { QDesktopServices::openUrl(toDisplay(adminPage)); });
    auto* content = vbox({plainLabel("Trusted CA file (optional)"), caFile,
                          plainLabel("Device file (optional)"), deviceFile, filling(), admin,
                          muted(plainLabel("Use an IAP tunnel for remote administration.\n"
                                           "Public FTPS servers normally need no CA override.")),
                          filling()});
    auto* dialog = new Dialog(w.get(), "Connection settings");
    dialog->arrange(content, {480, 380}, "Cancel", "Apply", [this, caFile, deviceFile] {
        ca->setText(caFile->text());
        key->setText(deviceFile->text());
        // Comes after both fields are set, so that whatever follows the reset reads the new paths.
        reset();
    });
    dialog->open();
}

} // namespace tarnwick::desktop
