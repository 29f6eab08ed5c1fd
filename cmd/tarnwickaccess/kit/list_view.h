#pragma once

#include <functional>
#include <string>

#include <QListView>

namespace tarnwick::desktop {

/// What one line of a list or tree shows.
struct Line {
    std::string text;
    QIcon icon{};
    bool bold = false;
    std::string detail{};
    QColor detailColor{};
};

/// Where the detail of a line stands.
enum class DetailPlace : std::uint8_t { atTheEnd, secondColumn };

/// Makes the delegate that draws every line of a view, cutting texts with an ellipsis.
[[nodiscard]] QAbstractItemDelegate* lineRenderer(QAbstractItemView* view, DetailPlace place,
                                                  std::function<Line(const QModelIndex&)> lineAt);

/// Gives a list or tree the look and the manners that all of ours share.
void styleView(QAbstractItemView* view, std::string_view accessibleName);

/// Lets a key move, select, or open or close one branch, and nothing else that the toolkit would make of
/// it. `standard` is the toolkit's own handling of that key.
void handleKey(QAbstractItemView* view, QKeyEvent& event, const std::function<void()>& standard);

/// A list of any length, whose lines are asked for as they come into view.
class ListView : public QListView {
public:
    ListView(std::string_view accessibleName, std::function<Line(std::size_t)> lineAt);

    /// Shows that many lines afresh, with none selected.
    void showLines(std::size_t count);

    /// Called when a line is clicked, or chosen with Enter or Space.
    std::function<void(std::size_t)> onPicked;

protected:
    void keyPressEvent(QKeyEvent* event) override;

    // The first press has chosen its line, and another may lie under the pointer by now.
    void mouseDoubleClickEvent(QMouseEvent* /*event*/) override {}
    void mouseMoveEvent(QMouseEvent* /*event*/) override {}

private:
    class Model;

    void pick(const QModelIndex& index) const;

    Model* lines;
};

} // namespace tarnwick::desktop
