#pragma once

#include <functional>
#include <initializer_list>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "cmd/tarnwickaccess/kit/display.h"
#include "cmd/tarnwickaccess/kit/label.h"
#include "cmd/tarnwickaccess/kit/theme.h"
#include "platform/base/error.h"

// The small parts that the window and its dialogs are made of. Each is owned by the container that it
// is put into, and shows its text as it is, never as markup or mnemonics.

namespace tarnwick::desktop {

using Action = std::function<void()>;

/// A bold caption of a size in pixels.
[[nodiscard]] QLabel* title(std::string_view text, const QColor& color, int size);

/// A text that is never cut.
[[nodiscard]] QLabel* plainLabel(std::string_view text);

/// One line, cut with an ellipsis where it is too long.
[[nodiscard]] Label* label(std::string_view text);

/// The same, wrapped over several lines.
[[nodiscard]] Label* paragraph(std::string_view text, int mostLines);

void setColor(QWidget* text, const QColor& color);

/// Gives a text the colour of what matters less.
template <class Text>
[[nodiscard]] Text* muted(Text* text) {
    setColor(text, night::Color("muted"));
    return text;
}

/// Both show a text in the status label of a dialog, each in its own colour.
void displayHint(Label* status, std::string_view text);
void displayError(Label* status, const Error& error);

[[nodiscard]] QLineEdit* entry(std::string_view placeholder, std::string_view text = {});
[[nodiscard]] std::string textOf(const QLineEdit* entry);
void setText(QLineEdit* entry, std::string_view text);

[[nodiscard]] QPushButton* button(std::string_view caption, Action action);
[[nodiscard]] QPushButton* button(std::string_view caption, std::string_view icon, Action action);

/// A button without a caption; `name` is its tool tip and what a screen reader says.
[[nodiscard]] QPushButton* iconButton(std::string_view icon, std::string_view name, Action action);

[[nodiscard]] QPushButton* important(QPushButton* button);

[[nodiscard]] bool isEnter(const QKeyEvent& event);

/// One place in a box.
struct Cell {
    QWidget* widget;
    int stretch;

    Cell(QWidget* widget, int stretch = 0) : widget(widget), stretch(stretch) {}
};

/// The cell that takes the room that the others leave; without a widget it stays empty.
[[nodiscard]] inline Cell filling(QWidget* widget = nullptr) {
    return {widget, 1};
}

[[nodiscard]] QWidget* hbox(std::initializer_list<Cell> cells);
[[nodiscard]] QWidget* vbox(std::initializer_list<Cell> cells);

/// Columns of equal width.
[[nodiscard]] QWidget* grid(std::initializer_list<QWidget*> columns);

[[nodiscard]] QWidget* separator();

/// The content, padded, on a rounded panel.
[[nodiscard]] QWidget* card(QWidget* content);

/// Makes `content` all that `container` holds, with a margin around it.
void fill(QWidget* container, QWidget* content, int margin);

} // namespace tarnwick::desktop
