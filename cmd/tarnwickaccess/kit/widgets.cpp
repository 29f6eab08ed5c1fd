#include "cmd/tarnwickaccess/kit/widgets.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBoxLayout>
#include <QPainter>
#include <QValidator>

namespace tarnwick::desktop {
namespace {

/// Shows the focus for the list in it, which may have no row in view to show it on.
class Card : public QWidget {
public:
    Card() {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* focused) {
            const bool inList = qobject_cast<QAbstractScrollArea*>(focused) && isAncestorOf(focused);
            if (std::exchange(outlined, inList) != inList) update();
        });
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        paintRounded(painter, rect(), 9, panel, outlined ? primary : QColor());
    }

private:
    bool outlined = false;
};

/// Enter presses it while it has the focus, and only then.
class Button : public QPushButton {
public:
    explicit Button(const QString& caption) : QPushButton(caption) { setAutoDefault(false); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!isEnter(*event)) return QPushButton::keyPressEvent(event);
        if (!event->isAutoRepeat()) click();
    }
};

/// Gives what is typed or pasted into an entry the stand-ins that `toDisplay` would.
class StandInValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int& /*cursor*/) const override {
        text = withStandIns(text);
        return Acceptable;
    }
};

QWidget* box(QBoxLayout::Direction direction, const std::vector<Cell>& cells) {
    auto* container = new QWidget;
    auto* layout = new QBoxLayout(direction, container);
    layout->setContentsMargins({});
    for (const auto& [widget, stretch] : cells) {
        if (widget) {
            layout->addWidget(widget, stretch);
        } else {
            layout->addStretch(stretch);
        }
    }
    return container;
}

} // namespace

QLabel* title(std::string_view text, const QColor& color, int size) {
    auto* caption = plainLabel(text);
    auto font = night::Font(QFont::Bold);
    font.setPixelSize(size);
    caption->setFont(font);
    setColor(caption, color);
    return caption;
}

QLabel* plainLabel(std::string_view text) {
    auto* made = new QLabel;
    made->setTextFormat(Qt::PlainText);
    made->setText(toDisplay(text));
    return made;
}

Label* label(std::string_view text) {
    return paragraph(text, 1);
}

Label* paragraph(std::string_view text, int mostLines) {
    return new Label(text, mostLines);
}

void setColor(QWidget* text, const QColor& color) {
    auto palette = text->palette();
    palette.setColor(QPalette::WindowText, color);
    text->setPalette(palette);
}

void displayHint(Label* status, std::string_view text) {
    muted(status)->display(text);
}

void displayError(Label* status, const Error& error) {
    setColor(status, night::Color("error"));
    status->display(error.text());
}

QLineEdit* entry(std::string_view placeholder, std::string_view text) {
    auto* made = new QLineEdit(toDisplay(text));
    made->setPlaceholderText(toDisplay(placeholder));
    made->setAccessibleName(made->placeholderText());
    made->setValidator(new StandInValidator(made));
    made->setTextMargins(night::Size("padding"), 0, night::Size("padding"), 0);
    // Dropped files are for the window, wherever they land.
    made->setAcceptDrops(false);
    return made;
}

std::string textOf(const QLineEdit* entry) {
    return toBytes(entry->text());
}

void setText(QLineEdit* entry, std::string_view text) {
    entry->setText(toDisplay(text));
}

QPushButton* button(std::string_view caption, Action action) {
    auto* made = new Button(toDisplay(caption).replace('&', "&&"));
    QObject::connect(made, &QPushButton::clicked, made, std::move(action));
    return made;
}

QPushButton* button(std::string_view caption, std::string_view icon, Action action) {
    auto* made = button(caption, std::move(action));
    made->setIcon(night::Icon(icon));
    return made;
}

QPushButton* iconButton(std::string_view icon, std::string_view name, Action action) {
    auto* made = button("", icon, std::move(action));
    made->setAccessibleName(toDisplay(name));
    made->setToolTip(made->accessibleName());
    return made;
}

QPushButton* important(QPushButton* button) {
    button->setProperty(night::importantProperty, true);
    button->setFont(night::Font(QFont::Bold));
    return button;
}

bool isEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

QWidget* hbox(std::initializer_list<Cell> cells) {
    return box(QBoxLayout::LeftToRight, cells);
}

QWidget* vbox(std::initializer_list<Cell> cells) {
    return box(QBoxLayout::TopToBottom, cells);
}

QWidget* grid(std::initializer_list<QWidget*> columns) {
    std::vector<Cell> cells;
    for (auto* column : columns) cells.push_back(filling(column));
    return box(QBoxLayout::LeftToRight, cells);
}

QWidget* separator() {
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setBackgroundRole(QPalette::Mid);
    line->setAutoFillBackground(true);
    return line;
}

QWidget* card(QWidget* content) {
    auto* made = new Card;
    fill(made, content, night::Size("innerPadding"));
    return made;
}

void fill(QWidget* container, QWidget* content, int margin) {
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(content);
}

} // namespace tarnwick::desktop
