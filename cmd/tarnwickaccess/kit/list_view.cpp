/*
 * Gives lists and trees one look and one handling of keys, and builds a list on them. The view
 * asks its model for a row, the model asks the `lineAt` callback, and the delegate draws the
 * `Line` that comes back. No line is stored here, so whatever the callback reads must live as long
 * as the view. The model knows only the count it was last given, so `showLines` has to follow each
 * change in the number of lines. Clicks and keys meet in `pick`, which reports the row.
 */
#include "cmd/tarnwickaccess/kit/list_view.h"

#include <algorithm>
#include <array>

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "cmd/tarnwickaccess/kit/widgets.h"

namespace tarnwick::desktop {
namespace {

constexpr std::array standardKeys{Qt::Key_Up,   Qt::Key_Down,  Qt::Key_Left,   Qt::Key_Right,
                                  Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown,
                                  Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Space};

bool typesText(const QKeyEvent& event) {
    const auto commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Shift is not among the commands, since capitals are text too.
    return !event.text().isEmpty() && event.text().front().isPrint() && !(event.modifiers() & commands);
}

/// Lets Up or Down select the row under the focus while none is selected, where the view would step
/// past it. Tells whether the key is dealt with.
bool startSelection(QAbstractItemView* view, const QKeyEvent& event) {
    const bool steps = event.key() == Qt::Key_Up || event.key() == Qt::Key_Down;
    if (!steps || view->selectionModel()->hasSelection() || !view->currentIndex().isValid()) return false;
    view->selectionModel()->select(view->currentIndex(), QItemSelectionModel::ClearAndSelect);
    return true;
}

void drawCut(QPainter& painter, const QRect& area, std::string_view text, const QColor& color) {
    painter.setPen(color);
    painter.drawText(
        area, Qt::AlignVCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(asOneLine(toDisplay(text)), Qt::ElideRight, area.width()));
}

// Asks for its line on each paint, so a change behind `lineAt` shows with the next repaint.
class LineRenderer : public QStyledItemDelegate {
public:
    LineRenderer(QObject* parent, DetailPlace place, std::function<Line(const QModelIndex&)> lineAt)
        : QStyledItemDelegate(parent), place(place), lineAt(std::move(lineAt)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Draws only the panel with its hover and selection; the base class's `paint` would add
        // the text a second time.
        option.widget->style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, option.widget);
        const auto line = lineAt(index);
        const int gap = night::Size("innerPadding");
        auto area = option.rect.adjusted(gap, 0, -gap, 0);
        if (!line.icon.isNull()) {
            line.icon.paint(painter, {area.left(), area.top(), night::iconSize, area.height()});
            area.setLeft(area.left() + night::iconSize + gap);
        }
        painter->save();
        painter->setFont(night::Font(QFont::Normal));
        if (!line.detail.empty()) {
            // Measured in the font that draws it, which is why the normal font is set first.
            const int needed = painter->fontMetrics().horizontalAdvance(toDisplay(line.detail)) + 1;
            // In an area 300 wide, a second column takes 150 and leaves the text 142 after the gap
            // of 8. A detail at the end that needs 61 leaves it 231.
            const int width = place == DetailPlace::atTheEnd ? needed : area.width() / 2;
            drawCut(*painter, area.adjusted(area.width() - width, 0, 0, 0), line.detail, line.detailColor);
            area.setWidth(area.width() - width - gap);
        }
        painter->setFont(night::Font(line.bold ? QFont::Bold : QFont::Normal));
        drawCut(*painter, area, line.text, night::Color("foreground"));
        painter->restore();
    }

    /// As wide as the view, whatever the text.
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override {
        return {0, QStyledItemDelegate::sizeHint(option, index).height()};
    }

private:
    DetailPlace place;
    std::function<Line(const QModelIndex&)> lineAt;
};

} // namespace

QAbstractItemDelegate* lineRenderer(QAbstractItemView* view, DetailPlace place,
                                    std::function<Line(const QModelIndex&)> lineAt) {
    // The view is the parent and deletes the delegate, since setting a delegate on a view passes
    // no ownership.
    return new LineRenderer(view, place, std::move(lineAt));
}

void styleView(QAbstractItemView* view, std::string_view accessibleName) {
    view->setAccessibleName(toDisplay(accessibleName));
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click must leave its row under the pointer. Only the keys scroll to what they select.
    view->setAutoScroll(false);
    // The content has no say in the size, so whoever places the view must give it room.
    view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    view->viewport()->setAutoFillBackground(false);
    view->viewport()->setAttribute(Qt::WA_Hover);
}

void handleKey(QAbstractItemView* view, QKeyEvent& event, const std::function<void()>& standard) {
    if (std::ranges::count(standardKeys, event.key()) > 0) {
        if (!startSelection(view, event)) standard();
    } else if (typesText(event)) {
        const auto before = view->currentIndex();
        view->keyboardSearch(event.text());
        // A search without a match leaves the current row, and then the view must not jump.
        if (view->currentIndex() == before) return;
    } else {
        // An ignored key goes on to the parent widget, so Escape still closes a dialog around the
        // view.
        return event.ignore();
    }
    // Needed because `styleView` turns the automatic scrolling off.
    view->scrollTo(view->currentIndex());
}

class ListView::Model : public QAbstractListModel {
public:
    Model(QObject* parent, std::function<Line(std::size_t)> lineAt)
        : QAbstractListModel(parent), lineAt(std::move(lineAt)) {}

    void resize(std::size_t lineCount) {
        // A reset drops the selection and the current row, even when the count stays the same.
        beginResetModel();
        count = static_cast<int>(lineCount);
        endResetModel();
    }

    [[nodiscard]] Line line(const QModelIndex& index) const {
        return lineAt(static_cast<std::size_t>(index.row()));
    }

    [[nodiscard]] int rowCount(const QModelIndex& parent) const override {
        // Rows have no children; a flat model must answer 0 for them.
        return parent.isValid() ? 0 : count;
    }

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
        // The delegate does not draw this text, but the keyboard search compares with it and
        // screen readers read it.
        if (role == Qt::DisplayRole) return toDisplay(line(index).text);
        if (role == Qt::AccessibleDescriptionRole) return toDisplay(line(index).detail);
        return {};
    }

private:
    std::function<Line(std::size_t)> lineAt;
    int count = 0;
};

ListView::ListView(std::string_view accessibleName, std::function<Line(std::size_t)> lineAt)
    : lines(new Model(this, std::move(lineAt))) {
    styleView(this, accessibleName);
    // Lets the view measure one row for all, so that a long list need not be asked for each of its
    // lines.
    setUniformItemSizes(true);
    QListView::setModel(lines);
    // The bound pointer stays good because the model and the delegate are both children of this
    // view.
    setItemDelegate(lineRenderer(this, DetailPlace::secondColumn, std::bind_front(&Model::line, lines)));
    connect(this, &QListView::clicked, this, &ListView::pick);
}

void ListView::showLines(std::size_t count) {
    lines->resize(count);
}

void ListView::keyPressEvent(QKeyEvent* event) {
    // Without `onPicked`, Enter is left to the parent widget and Space to the toolkit.
    if (onPicked && (isEnter(*event) || event->key() == Qt::Key_Space)) {
        pick(currentIndex());
    } else {
        handleKey(this, *event, [&] { QListView::keyPressEvent(event); });
    }
}

void ListView::pick(const QModelIndex& index) const {
    // In an empty list the current index is invalid, and Enter then does nothing.
    if (onPicked && index.isValid()) onPicked(static_cast<std::size_t>(index.row()));
}

} // namespace tarnwick::desktop
