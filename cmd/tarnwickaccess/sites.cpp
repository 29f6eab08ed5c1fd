/*
 * Keeps the list of saved servers and applies a chosen one to the window. The form edits one
 * profile at a time, and `selected` decides whether saving replaces a profile or adds one. Changes
 * are made on a copy of the list and stored before the dialog takes them over, so a failed save
 * leaves the dialog as it was.
 */
#include <fmt/core.h>

#include "cmd/tarnwickaccess/kit/dialog.h"
#include "cmd/tarnwickaccess/workspace.h"

namespace tarnwick::desktop {
namespace {

using access::Site;

class ServersDialog : public Dialog {
public:
    ServersDialog(workspace& u, std::vector<Site> saved)
        : Dialog(u.w.get(), "Servers"), u(u), profiles(std::move(saved)), snapshot(u.profile()) {
        list->showLines(profiles.size());
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &ServersDialog::followSelection);
        fillForm(snapshot);
        auto* buttons =
            hbox({button("New", [this] { startNew(); }), button("Remove", [this] { askToRemove(); }),
                  important(button("Save & use", [this] { saveAndUse(); })), filling()});
        arrange(
            vbox({filling(card(list)), title("PROFILE", primary, 12), name, host, grid({user, remote}), local,
                  grid({ca, device}), muted(plainLabel("Passwords are never stored in profiles.")), buttons}),
            {500, 570});
    }

private:
    // Filling the form and reading it back both walk this table, so a new profile field needs a
    // pair here to be shown and saved.
    [[nodiscard]] std::array<std::pair<QLineEdit*, std::string Site::*>, 7> form() const {
        return {{{name, &Site::Name},
                 {host, &Site::Host},
                 {user, &Site::User},
                 {remote, &Site::Remote},
                 {local, &Site::Local},
                 {ca, &Site::CA},
                 {device, &Site::Device}}};
    }

    void fillForm(const Site& site) const {
        for (const auto& [input, field] : form()) setText(input, site.*field);
    }

    void followSelection() {
        const auto chosen = list->selectionModel()->selectedIndexes();
        if (chosen.empty()) {
            // A click beside the rows does not end the editing of a profile; only "New" does.
            if (selected) list->setCurrentIndex(list->model()->index(static_cast<int>(*selected), 0));
            return;
        }
        const auto place = static_cast<std::size_t>(chosen.front().row());
        // The form is filled only when the place changes. Reselecting row 2 while `selected` is 2
        // therefore keeps the edits typed so far.
        if (std::exchange(selected, place) != place) fillForm(profiles[place]);
    }

    void startNew() {
        // Must come before `clearSelection`, whose signal reaches `followSelection`: with a place
        // still set, that would select the old row again.
        selected.reset();
        list->clearSelection();
        fillForm({.Remote = "/"});
    }

    void askToRemove() {
        if (!selected) return;
        showConfirm(this, "Remove profile",
                    fmt::format("Remove {}? Device files are kept.", profiles[*selected].Name),
                    [this, chosen = *selected] { remove(chosen); });
    }

    void remove(std::size_t place) {
        auto kept = profiles;
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(place));
        if (const auto saved = access::SaveSites(kept); !saved) return showError(this, saved.error());
        // Places shift after a removal: without profile 1, the former profile 2 sits at 1. The old
        // place must not be used again.
        selected.reset();
        profiles = std::move(kept);
        list->showLines(profiles.size());
        fillForm(snapshot);
    }

    void saveAndUse() {
        Site site;
        for (const auto& [input, field] : form()) site.*field = textOf(input);
        // With a place selected the form overwrites that profile; otherwise it is appended as a
        // new one.
        auto edited = profiles;
        (selected ? edited[*selected] : edited.emplace_back()) = site;
        if (const auto saved = access::SaveSites(edited); !saved) return showError(this, saved.error());
        u.use(site);
        accept();
    }

    workspace& u;
    std::vector<Site> profiles;
    // Index into `profiles`. Empty while the form holds a new profile or the window's own
    // connection.
    std::optional<std::size_t> selected;
    Site snapshot; ///< The window's connection when the dialog opened.

    ListView* list = new ListView("Saved servers", [this](std::size_t place) {
        return Line{fmt::format("{}  ·  {}", profiles[place].Name, profiles[place].Host)};
    });
    QLineEdit* name = entry("Profile name");
    QLineEdit* host = entry("Host:port");
    QLineEdit* user = entry("Account");
    QLineEdit* remote = entry("/");
    QLineEdit* local = entry("Local bookmark");
    QLineEdit* ca = entry("System trust");
    QLineEdit* device = entry("Automatic");
};

} // namespace

void workspace::manage() {
    auto saved = access::LoadSites();
    // No dialog opens after a failed load, because its saves pass on the whole list and would
    // start from an empty one.
    if (!saved) return showError(w.get(), saved.error());
    (new ServersDialog(*this, std::move(saved.value)))->open();
}

void workspace::use(const Site& site) {
    reset();
    // Profiles carry no password, so one typed for another server must not stay in the field.
    password->setText({});
    // The host goes first, because its handler empties the key and the CA.
    setText(host, site.Host);
    setText(user, site.User);
    setText(key, site.Device);
    setText(ca, site.CA);
    // Sets only the text and starts no remote listing, whereas a local folder is listed at once by
    // `goTo`.
    setText(panes[remoteSide]->dir, site.Remote.empty() ? "/" : site.Remote);
    if (!site.Local.empty()) panes[localSide]->goTo(site.Local);
    device->setChecked(!site.Account().Identity.empty());
    event("Selected  ·  " + site.Name);
}

} // namespace tarnwick::desktop
