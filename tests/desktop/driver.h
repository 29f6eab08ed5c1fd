#pragma once

#include <QUrl>

#include "cmd/tarnwickaccess/workspace.h"
#include "tests/support/served.h"

namespace tarnwick::test {

using desktop::localSide;
using desktop::remoteSide;
using desktop::Side;

/// Stands in for the user's browser while it lives.
class Browser : public QObject {
    Q_OBJECT

public:
    Browser();
    ~Browser() override;

    Q_INVOKABLE void open(const QUrl& link) { opened.push_back(link.toEncoded().toStdString()); }

    Texts opened;
};

/// A test of the real window, whose local pane shows the folder "local" of the sandbox. Input enters
/// where the window system's does, so focus and modality apply to it.
class Desktop : public Served {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs the event loop until a condition holds.
    static void until(const std::function<bool()>& condition,
                      std::source_location where = std::source_location::current());

    /// Runs the event loop until no task is left.
    static void settle();

    /// The open menu, else the topmost dialog, else the window.
    [[nodiscard]] QWidget* front() const;
    [[nodiscard]] std::string frontTitle() const;

    /// The texts of the labels in front.
    [[nodiscard]] Texts labels() const;

    /// The lines of the list in front.
    [[nodiscard]] Texts lines() const;

    /// The visible buttons of that caption or accessible name, top to bottom.
    [[nodiscard]] std::vector<QAbstractButton*> buttons(std::string_view name,
                                                        const QWidget* within = nullptr) const;
    [[nodiscard]] QLineEdit* field(std::string_view placeholder) const;

    /// Whether what is in front would look different without the focus.
    [[nodiscard]] bool focusShows() const;

    static void click(QWidget* widget);

    /// Makes the next click follow the last as closely as those of a double click.
    static void hurry();

    /// Clicks twice at one place on the screen, each time on whatever is in front by then.
    void
    doubleClick(const QWidget* widget, QPoint position, const std::function<void()>& between = [] {}) const;

    void press(std::string_view name, const QWidget* within = nullptr) const;
    void pick(int line) const;
    void key(Qt::Key key) const;

    /// Replaces the text of an entry by typing.
    void type(QWidget* entry, std::string_view text) const;

    void fillInAccount() const;

    /// Connects, and forgets the commands and events so far.
    void connect();

    [[nodiscard]] desktop::pane& pane(Side side) const { return *u->panes[side]; }

    /// The rows of a pane from top to bottom, indented by one blank for each level.
    [[nodiscard]] Texts rows(Side side) const;
    [[nodiscard]] QPoint placeOf(Side side, std::string_view name) const;
    [[nodiscard]] QPoint middleOf(Side side) const;
    void tap(Side side, std::string_view name) const;
    void doubleTap(Side side, std::string_view name) const;
    void drag(QPoint from, QPoint to, const std::function<void()>& meanwhile = [] {}) const;
    void dropFiles(QPoint position, const QList<QUrl>& items) const;

    /// Opens the menu of a row and gives its items.
    Texts openMenu(Side side, std::string_view name) const;
    void choose(std::string_view item) const;

    [[nodiscard]] std::string status() const;

    /// The activity lines since the last call, without their times.
    Texts takeEvents() const;

    /// The activity line that says what became of a job.
    [[nodiscard]] std::string milestone(std::string_view word, std::string_view path) const;

    std::unique_ptr<desktop::workspace> u;
};

} // namespace tarnwick::test
