/*
 * Places widgets by computed rules instead of box layouts. Qt calls `setGeometry` when the area
 * changes, which hands the size to the subclass's `Layout`, while `MinSize` is both the hint and
 * the lower limit. One subclass turns a splitter between two directions, the other works out
 * rectangles from the top and the bottom edge.
 */
#include "cmd/tarnwickaccess/kit/layouts.h"

#include <algorithm>

namespace tarnwick::desktop {
namespace {

constexpr int narrowest = 480;

} // namespace

void RuledLayout::setGeometry(const QRect& area) {
    QLayout::setGeometry(area);
    Layout(area.size());
}

QLayoutItem* RuledLayout::itemAt(int index) const {
    // Qt walks a layout by rising index until it gets null, so an index past the end is an
    // ordinary question.
    return index >= 0 && index < count() ? objects[static_cast<std::size_t>(index)].get() : nullptr;
}

QLayoutItem* RuledLayout::takeAt(int index) {
    if (!itemAt(index)) return nullptr;
    // Moved out before `erase`, which would otherwise delete the item; the caller owns it from
    // here on.
    auto taken = std::move(objects[static_cast<std::size_t>(index)]);
    objects.erase(objects.begin() + index);
    return taken.release();
}

adaptive::adaptive(QWidget* container, QSplitter* split) : RuledLayout(container), split(split) {
    addWidget(split);
    split->setChildrenCollapsible(false);
    centreDivider();
}

QSize adaptive::MinSize() const {
    return {narrowest, 340};
}

void adaptive::Layout(const QSize& size) {
    constexpr int sideBySideFrom = 780;
    const auto orientation = size.width() >= sideBySideFrom ? Qt::Horizontal : Qt::Vertical;
    // Centring only when the direction turns leaves a dragged divider alone during other resizing.
    if (split->orientation() != orientation) {
        split->setOrientation(orientation);
        centreDivider();
    }
    split->resize(size);
}

void adaptive::centreDivider() {
    // Sizes that cannot both be had are scaled down in proportion.
    constexpr int plenty = 100'000;
    split->setSizes({plenty, plenty});
}

flow::flow(QWidget* container, const std::array<QWidget*, blockCount>& blocks) : RuledLayout(container) {
    // The array must follow the order of `Block`, whose values serve as item indexes.
    for (auto* block : blocks) addWidget(block);
}

QSize flow::MinSize() const {
    int height = 338;
    // Counts fields and actions as stacked, the taller case. The panes then get 332: 338 and five
    // times 6, less four gaps of 7 and one of 8.
    for (const auto block : {header, fields, actions, tools, transfer}) height += least(block).height() + 6;
    return {std::max({least(header).width(), least(tools).width(), narrowest}), height};
}

void flow::Layout(const QSize& size) {
    constexpr int oneLineFrom = 860;
    constexpr int gapBetweenBlocks = 7;
    constexpr int gapBeforeActions = 10;
    constexpr int gapAboveTransfer = 8;
    // `place` needs an item for each block, so nothing moves while the set is incomplete.
    if (count() != blockCount) return;

    const int width = size.width();
    int y = 0;
    const auto place = [&](Block block, const QRect& area) { itemAt(block)->widget()->setGeometry(area); };
    const auto stack = [&](Block block) {
        place(block, {0, y, width, least(block).height()});
        y += least(block).height() + gapBetweenBlocks;
    };

    stack(header);
    if (width >= oneLineFrom) {
        const int height = std::max(least(fields).height(), least(actions).height());
        const int actionsWidth = least(actions).width();
        // With a width of 900 and actions 300 wide, the fields get 590 and the actions start at
        // 600.
        place(fields, {0, y, width - actionsWidth - gapBeforeActions, height});
        place(actions, {width - actionsWidth, y, actionsWidth, height});
        y += height + gapBetweenBlocks;
    } else {
        stack(fields);
        stack(actions);
    }
    stack(tools);
    const int transferTop = size.height() - least(transfer).height();
    place(panes, {0, y, width, transferTop - y - gapAboveTransfer});
    place(transfer, {0, transferTop, width, least(transfer).height()});
}

QSize flow::least(Block block) const {
    const auto* item = itemAt(block);
    return item ? item->minimumSize() : QSize(0, 0);
}

} // namespace tarnwick::desktop
