/*
 * Builds the toolbar: a filter that acts on both panes as it is typed, the link switch that
 * `pane::navigate` consults, and buttons for search, comparison and the queue.
 */
#include "cmd/tarnwickaccess/workspace.h"
#include "platform/text/text.h"

namespace tarnwick::desktop {

QWidget* workspace::tools() {
    auto* filterEntry = entry("Filter both panes…");
    QObject::connect(filterEntry, &QLineEdit::textChanged, filterEntry, [this](const QString& text) {
        filter = toLower(toBytes(text));
        for (const auto& side : panes) {
            // Unselects first, since a row that the filter hides could otherwise remain the one
            // that a transfer acts on.
            side->unselect();
            side->model.setFilter(filter);
        }
    });
    link = new QCheckBox("Linked");
    QObject::connect(link, &QCheckBox::toggled, link, [this](bool on) {
        event(on ? "Linked browsing  ·  Open matching subfolders together" : "Independent browsing");
    });
    return hbox({filling(filterEntry), iconButton("search", "Search the server", [this] { search(); }), link,
                 button("Compare", "visibility", [this] { compare(); }),
                 button("Queue", "list", [this] { showQueue(); })});
}

} // namespace tarnwick::desktop
