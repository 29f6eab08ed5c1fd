/*
 * Builds the main window and wires its fields to the workspace. The constructor creates the
 * widgets in its initialiser list, lays them out in rows and then attaches the handlers. From then
 * on an edit of host, user or key resets the connection, and files dropped on the window are
 * queued as uploads if they land on the connected remote pane.
 */
#include <QApplication>

#include "cmd/tarnwickaccess/kit/layouts.h"
#include "cmd/tarnwickaccess/workspace.h"

namespace tarnwick::desktop {
namespace {

QWidget* logo() {
    constexpr QSize extent(42, 42);
    auto* picture = new QLabel;
    picture->setPixmap(QApplication::windowIcon().pixmap(extent));
    picture->setFixedSize(extent);
    return picture;
}

QProgressBar* progressBar() {
    auto* bar = new QProgressBar;
    bar->setAccessibleName("Transfer progress");
    // Finer than percent: a value of 2,500 fills a quarter of the bar.
    bar->setRange(0, 10'000);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setFixedHeight(night::Size("padding"));
    return bar;
}

} // namespace

std::unique_ptr<workspace> build(std::string_view home) {
    return std::make_unique<workspace>(home);
}

workspace::workspace(std::string_view home)
    : host(entry("Server:port", access::defaultServer())), user(entry("Username")),
      password(entry("First password")), ca(entry("System trust")), key(entry("Automatic per account")),
      device(new QCheckBox("Device key")), state(title("Offline", offline, 14)),
      panes{newPane(*this, localSide, home), newPane(*this, remoteSide, "/")}, status(label("Ready")),
      progress(progressBar()), action(button("Pause", [this] { pause(); })) {
    password->setEchoMode(QLineEdit::Password);
    // These two are in no layout, yet their texts are part of the profile. The parent gives them
    // an owner, and hiding keeps them from showing up with the window.
    for (auto* unplaced : {ca, key}) {
        unplaced->setParent(w.get());
        unplaced->hide();
    }

    auto* actions = hbox({device, button("Pair", [this] { connect(true); }),
                          important(button("Connect", [this] { connect(false); })), filling()});
    auto* content = new QWidget;
    new flow(content,
             {header(), grid({host, user, password}), actions, tools(), paneArea(), transferPanel()});
    fill(w.get(), content, night::Size("padding"));
    attachHandlers();
    host->setFocus();
    event("Drop files on Remote or drag between panes");
}

QWidget* workspace::header() {
    state->setContentsMargins(0, 0, night::Size("padding"), 0);
    return hbox({logo(), title("Tarnwick", Qt::white, 21), title("Access", accent, 21), filling(), state,
                 button("Servers", "storage", [this] { manage(); }),
                 button("Settings", "settings", [this] { settings(); })});
}

QWidget* workspace::paneArea() const {
    auto* split = new QSplitter(Qt::Horizontal);
    for (const auto& side : panes) split->addWidget(side->box);
    auto* area = new QWidget;
    new adaptive(area, split);
    return area;
}

QWidget* workspace::transferPanel() {
    auto* caption = title("TRANSFER", primary, 12);
    caption->setContentsMargins(0, 0, night::Size("padding"), 0);
    auto* line =
        hbox({caption, filling(status), action, button("Activity", "history", [this] { history(); })});
    return card(vbox({line, progress}));
}

void workspace::attachHandlers() {
    QObject::connect(device, &QCheckBox::toggled, device, [this](bool on) { deviceSwitched(on); });
    // textChanged also fires when code sets the text, and hostChanged empties password, key and
    // ca. Code that fills in all the fields therefore has to set host first.
    QObject::connect(host, &QLineEdit::textChanged, host, [this] { hostChanged(); });
    for (auto* field : {user, key}) {
        QObject::connect(field, &QLineEdit::textChanged, field, [this] { userOrKeyChanged(); });
    }
    QObject::connect(password, &QLineEdit::returnPressed, password, [this] { connect(false); });
    w->onDropped = std::bind_front(&workspace::filesDropped, this);
    // Closing requests a stop through cancel without waiting for it, and empties the password
    // field.
    w->onClosed = [this] {
        cancel.request_stop();
        password->setText({});
    };
}

void workspace::filesDropped(QPoint position, const std::vector<std::string>& paths) {
    // The position is tested against the remote pane's box, so a drop on the local pane or the
    // header is refused just like one made while offline.
    if (!connected || !inside(panes[remoteSide]->box, position)) {
        return event("Drop files into the connected remote pane");
    }
    // localSide names the source: these paths are on this machine.
    for (const auto& path : paths) enqueue(localSide, path);
}

} // namespace tarnwick::desktop
