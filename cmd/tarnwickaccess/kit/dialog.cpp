/*
 * Builds the modal dialogs that are shown over a window. The constructor picks the parent, and
 * either `arrange` makes the row of buttons and hands over to `arrangeAbove`, which stacks
 * heading, content and buttons, sets the least size and places the focus. `arrange` has to come
 * before `open`, since the dialog has no layout until then. The functions at the end follow that
 * order and let the dialog delete itself.
 */
#include "cmd/tarnwickaccess/kit/dialog.h"

#include <QApplication>
#include <QLayout>
#include <QPainter>
#include <QPlainTextEdit>

#include "platform/text/text.h"

namespace tarnwick::desktop {
namespace {

constexpr int margin = 16;
constexpr QSize messageSize(460, 0);
constexpr int mostMessageLines = 20;

// A second dialog gets the open one as its parent, not the window behind it, and so stacks above
// it.
QWidget* topmost(QWidget* window) {
    auto* modal = QApplication::activeModalWidget();
    return modal ? modal : window;
}

bool isEntry(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

} // namespace

Dialog::Dialog(QWidget* window, std::string_view heading) : QDialog(topmost(window)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(toDisplay(heading));
}

void Dialog::arrange(QWidget* content, QSize size, std::string_view dismiss) {
    arrangeAbove(content, size, hbox({filling(), button(dismiss, [this] { reject(); })}));
}

void Dialog::arrange(QWidget* content, QSize size, std::string_view dismiss, std::string_view confirm,
                     Action confirmed) {
    // Hangs on `accepted`, not on the button: "No" and Escape end in `reject` and so never act.
    connect(this, &QDialog::accepted, this, std::move(confirmed));
    confirmButton = important(button(confirm, [this] { accept(); }));
    arrangeAbove(content, size, hbox({filling(), button(dismiss, [this] { reject(); }), confirmButton}));
}

void Dialog::keyPressEvent(QKeyEvent* event) {
    // Nothing may have the focus; the casts then yield null, and the key goes the usual way.
    if (!confirmButton || !isEnter(*event) || !isEntry(focusWidget())) return QDialog::keyPressEvent(event);
    // The repeats of a held Enter are swallowed, so a key still down from before cannot confirm.
    if (!event->isAutoRepeat()) confirmButton->click();
}

/// An outline, for desktops that draw no frame around a dialog.
void Dialog::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    paintRounded(painter, rect(), 0, Qt::transparent, night::Color("separator"));
}

void Dialog::arrangeAbove(QWidget* content, QSize size, QWidget* buttons) {
    auto* whole =
        vbox({title(toBytes(windowTitle()), night::Color("foreground"), 17), filling(content), buttons});
    whole->layout()->setSpacing(2 * night::Size("padding"));
    fill(this, whole, margin);
    // The height follows from the width: a question 460 wide grows with its wrapped lines, up to
    // 20 of them.
    if (size.height() == 0) size.setHeight(layout()->totalHeightForWidth(size.width()));
    // Lists and wrapped texts ask for no room of their own, so the layout would let them vanish.
    setMinimumSize(size.expandedTo(layout()->totalMinimumSize()));
    resize(minimumSize());
    focusFirstEntry();
}

void Dialog::focusFirstEntry() {
    // The focus chain is a ring, so the walk ends back at the dialog when there is no entry.
    for (auto* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
        if (isEntry(widget)) return widget->setFocus();
    }
}

void showConfirm(QWidget* window, std::string_view heading, std::string_view question, Action confirmed) {
    auto* dialog = new Dialog(window, heading);
    dialog->arrange(paragraph(question, mostMessageLines), messageSize, "No", "Yes", std::move(confirmed));
    dialog->open();
}

void showError(QWidget* window, const Error& error) {
    auto text = error.text();
    if (!text.empty()) {
        const auto first = firstCharacter(text).bytes;
        // The upper-case form may differ in length: "ß" becomes "SS".
        text.replace(0, first.size(), toBytes(toDisplay(first).toUpper()));
    }
    auto* dialog = new Dialog(window, "Error");
    dialog->arrange(paragraph(text, mostMessageLines), messageSize, "OK");
    dialog->open();
}

} // namespace tarnwick::desktop
