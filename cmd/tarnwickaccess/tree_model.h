#pragma once

#include <unordered_map>

#include <QAbstractItemModel>

#include "access/ftp.h"

namespace tarnwick::desktop {

/// One loaded entry of a pane. It stays in memory until the pane is cleared, listed or not.
struct Node {
    std::string_view id; ///< The full path.
    access::FTPEntry entry;
    std::string lowerName;
    const Node* parent = nullptr; ///< Null for an entry of the pane's own folder.
    int row = -1;                 ///< Its place among the parent's shown children, or -1.
};

/// What a pane has loaded, as its tree sees it. The empty identifier stands for the pane's own folder.
/// Changes keep the tree's open branches, selection and scroll position.
class TreeModel : public QAbstractItemModel {
public:
    /// Replaces the children of `sub` by the entries of the folder `base`, folders first.
    void populate(const std::string& sub, std::string_view base, std::vector<access::FTPEntry> entries);

    /// Shows only the files whose names hold this lower-case text, and every folder.
    void setFilter(std::string text);

    void clear();

    /// Null for an identifier that is not loaded.
    [[nodiscard]] const Node* find(const std::string& id) const;
    [[nodiscard]] static const Node* nodeAt(const QModelIndex& index);

    /// Invalid unless the node is in the tree.
    [[nodiscard]] QModelIndex indexOf(const Node* node) const;

    [[nodiscard]] bool isListed(const Node* folder) const { return children.contains(folder); }
    [[nodiscard]] std::vector<const Node*> listedBranches() const;

    /// The children of a folder that pass the filter.
    [[nodiscard]] const std::vector<Node*>& visible(const Node* folder) const;

    [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    [[nodiscard]] QModelIndex parent(const QModelIndex& child) const override;
    [[nodiscard]] int rowCount(const QModelIndex& parent) const override;
    [[nodiscard]] int columnCount(const QModelIndex& /*parent*/) const override { return 1; }
    [[nodiscard]] bool hasChildren(const QModelIndex& parent) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Branch {
        std::vector<Node*> listed;
        std::vector<Node*> shown;
    };

    template <class Change>
    void rearrange(Change change);
    void applyFilter(Branch& branch) const;

    std::unordered_map<std::string, Node> nodes;
    std::unordered_map<const Node*, Branch> children;
    std::string filter;
};

} // namespace tarnwick::desktop
