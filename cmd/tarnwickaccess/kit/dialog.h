#pragma once

#include <QDialog>

#include "cmd/tarnwickaccess/kit/widgets.h"
#include "platform/base/error.h"

namespace tarnwick::desktop {

/// A dialog that is modal over the window, or over the dialog that is open already. It runs no event
/// loop of its own and deletes itself once closed, so whatever outlasts it must hold a `QPointer`.
class Dialog : public QDialog {
public:
    Dialog(QWidget* window, std::string_view heading);

    /// Lays it out with one button that closes it. It opens at `size` and gets no smaller; a height of 0
    /// fits the content.
    void arrange(QWidget* content, QSize size, std::string_view dismiss = "Close");

    /// Lays it out with a second button, which closes it and then acts. Enter in an entry presses it.
    void arrange(QWidget* content, QSize size, std::string_view dismiss, std::string_view confirm,
                 Action confirmed);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void arrangeAbove(QWidget* content, QSize size, QWidget* buttons);
    void focusFirstEntry();

    QPushButton* confirmButton = nullptr;
};

/// Asks a question, with the buttons "No" and "Yes".
void showConfirm(QWidget* window, std::string_view heading, std::string_view question, Action confirmed);

void showError(QWidget* window, const Error& error);

} // namespace tarnwick::desktop
