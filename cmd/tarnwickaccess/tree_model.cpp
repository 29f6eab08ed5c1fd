#include "cmd/tarnwickaccess/tree_model.h"

#include <algorithm>

#include "cmd/tarnwickaccess/kit/display.h"
#include "platform/text/path.h"
#include "platform/text/text.h"

namespace tarnwick::desktop {
namespace {

bool foldersFirst(const access::FTPEntry& left, const access::FTPEntry& right) {
    return left.Directory != right.Directory ? left.Directory : left.Name < right.Name;
}

/// What `path::join` puts before any plain name, so that a large folder is cleaned once.
std::string joinPrefix(std::string_view base) {
    auto prefix = path::join(base, "x");
    prefix.pop_back();
    return prefix;
}

} // namespace

/// Makes a change, and moves what the view holds on to along with its nodes.
template <class Change>
void TreeModel::rearrange(Change change) {
    Q_EMIT layoutAboutToBeChanged();
    change();
    const auto before = persistentIndexList();
    QModelIndexList after;
    for (const auto& held : before) after += indexOf(nodeAt(held));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

void TreeModel::populate(const std::string& sub, std::string_view base,
                         std::vector<access::FTPEntry> entries) {
    std::ranges::stable_sort(entries, foldersFirst);
    const auto prefix = joinPrefix(base);
    const Node* folder = find(sub);
    nodes.reserve(entries.size());
    rearrange([&] {
        auto& branch = children[folder];
        for (auto* node : std::exchange(branch.listed, {})) node->row = -1;
        for (auto& entry : entries) {
            auto& [id, node] = *nodes.try_emplace(prefix + entry.Name).first;
            // A name that a server lists twice is still one node.
            if (node.row < 0) branch.listed.push_back(&node);
            auto lowerName = toLower(entry.Name);
            node = {id, std::move(entry), std::move(lowerName), folder, 0};
        }
        applyFilter(branch);
    });
}

void TreeModel::setFilter(std::string text) {
    filter = std::move(text);
    rearrange([&] {
        for (auto& [folder, branch] : children) applyFilter(branch);
    });
}

void TreeModel::applyFilter(Branch& branch) const {
    branch.shown.clear();
    for (auto* node : branch.listed) {
        const bool passes = node->entry.Directory || node->lowerName.contains(filter);
        node->row = passes ? static_cast<int>(branch.shown.size()) : -1;
        if (passes) branch.shown.push_back(node);
    }
}

void TreeModel::clear() {
    beginResetModel();
    children.clear();
    nodes.clear();
    endResetModel();
}

const Node* TreeModel::find(const std::string& id) const {
    const auto found = nodes.find(id);
    return found != nodes.end() ? &found->second : nullptr;
}

const Node* TreeModel::nodeAt(const QModelIndex& index) {
    return static_cast<const Node*>(index.constInternalPointer());
}

QModelIndex TreeModel::indexOf(const Node* node) const {
    if (!node) return {};
    for (const auto* step = node; step; step = step->parent) {
        if (step->row < 0 || (step != node && !step->entry.Directory)) return {};
    }
    return createIndex(node->row, 0, node);
}

std::vector<const Node*> TreeModel::listedBranches() const {
    std::vector<const Node*> folders;
    for (const auto& [folder, branch] : children) {
        if (folder && folder->entry.Directory) folders.push_back(folder);
    }
    return folders;
}

const std::vector<Node*>& TreeModel::visible(const Node* folder) const {
    static const std::vector<Node*> none;
    const auto found = children.find(folder);
    return found != children.end() && (!folder || folder->entry.Directory) ? found->second.shown : none;
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const {
    const auto& shown = visible(nodeAt(parent));
    if (row < 0 || row >= std::ssize(shown) || column != 0) return {};
    return createIndex(row, 0, shown[static_cast<std::size_t>(row)]);
}

QModelIndex TreeModel::parent(const QModelIndex& child) const {
    return child.isValid() ? indexOf(nodeAt(child)->parent) : QModelIndex();
}

int TreeModel::rowCount(const QModelIndex& parent) const {
    return static_cast<int>(visible(nodeAt(parent)).size());
}

bool TreeModel::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() || nodeAt(parent)->entry.Directory;
}

QVariant TreeModel::data(const QModelIndex& index, int role) const {
    return index.isValid() && role == Qt::DisplayRole ? toDisplay(nodeAt(index)->entry.Name) : QVariant();
}

} // namespace tarnwick::desktop
