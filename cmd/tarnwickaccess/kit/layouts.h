#pragma once

#include <array>
#include <memory>
#include <vector>

#include <QLayout>
#include <QSplitter>

namespace tarnwick::desktop {

/// A layout that places a fixed row of objects by rules of its own.
class RuledLayout : public QLayout {
public:
    [[nodiscard]] virtual QSize MinSize() const = 0;
    virtual void Layout(const QSize& size) = 0;

    [[nodiscard]] QSize sizeHint() const override { return MinSize(); }
    [[nodiscard]] QSize minimumSize() const override { return MinSize(); }
    void setGeometry(const QRect& area) override;

    void addItem(QLayoutItem* item) override { objects.emplace_back(item); }
    [[nodiscard]] int count() const override { return static_cast<int>(objects.size()); }
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

protected:
    explicit RuledLayout(QWidget* container) : QLayout(container) {}

private:
    std::vector<std::unique_ptr<QLayoutItem>> objects;
};

/// Holds the split between the panes: side by side while there is room, else one above the other.
class adaptive : public RuledLayout {
public:
    adaptive(QWidget* container, QSplitter* split);

    [[nodiscard]] QSize MinSize() const override;
    void Layout(const QSize& size) override;

private:
    void centreDivider();

    QSplitter* split;
};

/// Stacks the six blocks of the window. The fields and the actions share a line while there is room,
/// and the panes take all the height that is left.
class flow : public RuledLayout {
public:
    enum Block : std::uint8_t { header, fields, actions, tools, panes, transfer, blockCount };

    flow(QWidget* container, const std::array<QWidget*, blockCount>& blocks);

    [[nodiscard]] QSize MinSize() const override;
    void Layout(const QSize& size) override;

private:
    [[nodiscard]] QSize least(Block block) const;
};

} // namespace tarnwick::desktop
