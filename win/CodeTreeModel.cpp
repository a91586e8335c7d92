#include "CodeTreeModel.h"

#include "BackgroundWork.h"
#include "QtText.h"

#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <QIcon>
#include <QMimeData>
#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

const QColor CodeTreeModel::ModifiedBackground(255, 220, 168);
const QColor CodeTreeModel::DuplicateBackground(255, 120, 130);
const char* const CodeTreeModel::NodeMimeType = "application/x-quillet-node-rows";

// What Qt has been shown of one node: its place and, once asked for, the first of its
// children (all of them, or as many as have been fetched).
struct CodeTreeModel::Item {
    model::Node* node;
    Item* parent;
    std::vector<std::unique_ptr<Item>> children;
    bool childrenBuilt = false;
    mutable std::size_t rowHint = 0; // where it was last found among its siblings

    int row() const
    {
        if (!parent)
            return 0;
        const auto& siblings = parent->children;
        if (rowHint >= siblings.size() || siblings[rowHint].get() != this) {
            const auto found =
                std::find_if(siblings.begin(), siblings.end(),
                             [this](const std::unique_ptr<Item>& sibling) { return sibling.get() == this; });
            if (found == siblings.end())
                return -1;
            rowHint = static_cast<std::size_t>(found - siblings.begin());
        }
        return static_cast<int>(rowHint);
    }
    bool showsAllChildren() const { return children.size() == node->children().size(); }
};

CodeTreeModel::CodeTreeModel(QObject* parent, int fetchRows)
    : QAbstractItemModel(parent), fetchRows_(static_cast<std::size_t>(std::max(fetchRows, 1)))
{
    setRoot(std::make_shared<model::Node>(model::NodeType::Root));
}

CodeTreeModel::~CodeTreeModel() = default;

void CodeTreeModel::setRoot(const model::Node::Ptr& root)
{
    beginResetModel();
    model::Node::Ptr shownBefore = std::exchange(root_, root);
    std::unique_ptr<Item> mirrorBefore = std::exchange(rootItem_, makeItem(root_.get(), nullptr));
    endResetModel();
    // Either may be large; freeing them must not stop the window.
    releaseInBackground(std::shared_ptr<Item>(std::move(mirrorBefore)));
    releaseInBackground(std::move(shownBefore));
}

std::unique_ptr<CodeTreeModel::Item> CodeTreeModel::makeItem(model::Node* node, Item* parent) const
{
    auto item = std::make_unique<Item>();
    item->node = node;
    item->parent = parent;
    return item;
}

// The first rows of a parent Qt has not asked about yet are built silently.
void CodeTreeModel::ensureChildren(Item* item) const
{
    if (item->childrenBuilt)
        return;
    item->childrenBuilt = true;
    const auto& children = item->node->children();
    const std::size_t rows = std::min(children.size(), fetchRows_);
    item->children.reserve(rows);
    for (std::size_t row = 0; row < rows; ++row)
        item->children.push_back(makeItem(children[row].get(), item));
}

// Shows the parent's rows up to `rows` (or all it has), announcing those added.
void CodeTreeModel::fetchUpTo(Item* item, std::size_t rows)
{
    ensureChildren(item);
    if (changingRows_)
        return;
    const auto& children = item->node->children();
    const std::size_t shown = item->children.size();
    const std::size_t wanted = std::min(rows, children.size());
    if (wanted <= shown)
        return;
    const QScopedValueRollback<bool> changing(changingRows_, true);
    beginInsertRows(indexOfItem(item), static_cast<int>(shown), static_cast<int>(wanted - 1));
    for (std::size_t row = shown; row < wanted; ++row)
        item->children.push_back(makeItem(children[row].get(), item));
    endInsertRows();
}

CodeTreeModel::Item* CodeTreeModel::itemOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Item*>(index.internalPointer()) : rootItem_.get();
}

// The item of a node Qt has been shown, found from the top along the node's ancestors;
// none when some level of the way was never built.
CodeTreeModel::Item* CodeTreeModel::itemOfNode(const model::Node* node) const
{
    if (node == root_.get())
        return rootItem_.get();
    const model::Node::Ptr parent = node ? node->parent().lock() : nullptr;
    Item* parentItem = parent ? itemOfNode(parent.get()) : nullptr;
    if (!parentItem || !parentItem->childrenBuilt)
        return nullptr;
    const int row = parent->indexOf(node);
    if (row < 0 || row >= static_cast<int>(parentItem->children.size()))
        return nullptr;
    Item* item = parentItem->children[static_cast<std::size_t>(row)].get();
    return item->node == node ? item : nullptr;
}

QModelIndex CodeTreeModel::indexOfItem(Item* item) const
{
    if (!item || item == rootItem_.get())
        return {};
    return createIndex(item->row(), 0, item);
}

model::Node::Ptr CodeTreeModel::nodeOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    return itemOf(index)->node->shared_from_this();
}

// Builds the mirror down to the node, fetching the rows before it on each level.
QModelIndex CodeTreeModel::indexOf(const model::Node* node)
{
    if (!node || node == root_.get())
        return {};
    const model::Node::Ptr parent = node->parent().lock();
    if (!parent || (parent.get() != root_.get() && !indexOf(parent.get()).isValid()))
        return {};
    Item* parentItem = itemOfNode(parent.get());
    const int row = parent->indexOf(node);
    if (!parentItem || row < 0)
        return {};
    fetchUpTo(parentItem, static_cast<std::size_t>(row) + 1);
    return indexOfItem(itemOfNode(node));
}

QModelIndex CodeTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    Item* parentItem = itemOf(parent);
    ensureChildren(parentItem);
    return createIndex(row, column, parentItem->children[static_cast<std::size_t>(row)].get());
}

QModelIndex CodeTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return indexOfItem(itemOf(child)->parent);
}

int CodeTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    Item* item = itemOf(parent);
    ensureChildren(item);
    return static_cast<int>(item->children.size());
}

bool CodeTreeModel::canFetchMore(const QModelIndex& parent) const
{
    const Item* item = itemOf(parent);
    return !changingRows_ && item->childrenBuilt && !item->showsAllChildren();
}

void CodeTreeModel::fetchMore(const QModelIndex& parent)
{
    Item* item = itemOf(parent);
    fetchUpTo(item, item->children.size() + fetchRows_);
}

int CodeTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool CodeTreeModel::hasChildren(const QModelIndex& parent) const
{
    Item* item = itemOf(parent);
    return item->childrenBuilt ? !item->children.empty() : !item->node->children().empty();
}

QVariant CodeTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Item* item = itemOf(index);
    const model::Node& node = *item->node;
    switch (role) {
    case Qt::DisplayRole: return toQString(node.displayText());
    case Qt::DecorationRole: {
        static const QIcon icons[] = {
            QIcon(QStringLiteral(":/icons/game.svg")),    QIcon(QStringLiteral(":/icons/game-open.svg")),
            QIcon(QStringLiteral(":/icons/version.svg")), QIcon(QStringLiteral(":/icons/version-open.svg")),
            QIcon(QStringLiteral(":/icons/cheat.svg")),
        };
        const bool expanded = isExpanded && isExpanded(index);
        switch (node.type) {
        case model::NodeType::Game: return icons[expanded ? 1 : 0];
        case model::NodeType::Version: return icons[expanded ? 3 : 2];
        default: return icons[4];
        }
    }
    case Qt::BackgroundRole:
        if (node.testFlag(model::Node::Modified))
            return ModifiedBackground;
        if (node.testFlag(model::Node::Duplicate))
            return DuplicateBackground;
        return {};
    default: return {};
    }
}

Qt::ItemFlags CodeTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

void CodeTreeModel::onModelChanged(model::NotifyType type, const model::NotifyArg& arg)
{
    // The tree has already changed: rows fetched now would be of the changed tree.
    const QScopedValueRollback<bool> applying(changingRows_, true);
    switch (type) {
    case model::NotifyType::Added: onAdded(arg); break;
    case model::NotifyType::Removed: onRemoved(arg); break;
    case model::NotifyType::Moved: onMoved(arg); break;
    case model::NotifyType::Changed: onChanged(arg); break;
    }
}

// A parent the view has never seen needs nothing: its rows are built when asked for. One
// the view has seen without its rows (say, as a game without versions) gets them built as
// they were before the addition, so that the view hears of the new row and shows the
// parent as expandable. A row added past the shown ones waits to be fetched.
void CodeTreeModel::onAdded(const model::NotifyArg& arg)
{
    Item* parent = itemOfNode(arg.node.get());
    if (!parent)
        return;
    const auto at = static_cast<std::size_t>(arg.index);
    if (!parent->childrenBuilt) {
        ensureChildren(parent);
        if (at < parent->children.size())
            parent->children.erase(parent->children.begin() + arg.index);
    }
    const std::size_t shown = parent->children.size();
    const bool showedAll = shown + 1 == arg.node->children().size();
    if (at > shown || (at == shown && !showedAll))
        return;
    insertShownRow(parent, arg.index);
}

// Shows the parent's node's child at `row` there.
void CodeTreeModel::insertShownRow(Item* parent, int row)
{
    beginInsertRows(indexOfItem(parent), row, row);
    model::Node* child = parent->node->children()[static_cast<std::size_t>(row)].get();
    parent->children.insert(parent->children.begin() + row, makeItem(child, parent));
    endInsertRows();
}

void CodeTreeModel::onRemoved(const model::NotifyArg& arg)
{
    Item* parent = itemOfNode(arg.node.get());
    if (!parent || !parent->childrenBuilt || static_cast<std::size_t>(arg.index) >= parent->children.size())
        return;
    removeShownRow(parent, arg.index);
}

void CodeTreeModel::removeShownRow(Item* parent, int row)
{
    beginRemoveRows(indexOfItem(parent), row, row);
    parent->children.erase(parent->children.begin() + row);
    endRemoveRows();
}

// A move across the end of the shown rows is a removal or an insertion as the view sees it.
void CodeTreeModel::onMoved(const model::NotifyArg& arg)
{
    Item* parent = itemOfNode(arg.node.get());
    if (!parent || !parent->childrenBuilt || arg.from == arg.to)
        return;
    const int shown = static_cast<int>(parent->children.size());
    if (arg.from < shown && arg.to >= shown) {
        removeShownRow(parent, arg.from);
    } else if (arg.from >= shown && arg.to < shown) {
        insertShownRow(parent, arg.to);
    } else if (arg.from < shown) {
        moveShownRow(parent, arg.from, arg.to);
    }
}

void CodeTreeModel::moveShownRow(Item* parent, int from, int to)
{
    const QModelIndex parentIndex = indexOfItem(parent);
    // Qt counts the destination before the move: moving down means "before the row after".
    const bool accepted = beginMoveRows(parentIndex, from, from, parentIndex, to > from ? to + 1 : to);
    Q_ASSERT(accepted);
    if (!accepted)
        return;
    std::unique_ptr<Item> moved = std::move(parent->children[static_cast<std::size_t>(from)]);
    parent->children.erase(parent->children.begin() + from);
    parent->children.insert(parent->children.begin() + to, std::move(moved));
    endMoveRows();
}

void CodeTreeModel::onChanged(const model::NotifyArg& arg)
{
    if (Item* item = itemOfNode(arg.node.get())) {
        const QModelIndex index = indexOfItem(item);
        emit dataChanged(index, index);
    }
}

bool CodeTreeModel::isDropTarget(const QModelIndex& dragged, const QModelIndex& target) const
{
    return dragged.isValid() && target.isValid() && dragged != target && dragged.parent() == target.parent();
}

QStringList CodeTreeModel::mimeTypes() const
{
    return {QString::fromLatin1(NodeMimeType)};
}

// A dragged item travels as its row path from the top.
QMimeData* CodeTreeModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.size() != 1)
        return nullptr;
    QList<int> rows;
    for (QModelIndex at = indexes.front(); at.isValid(); at = at.parent())
        rows.prepend(at.row());
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    stream << rows;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(NodeMimeType), encoded);
    return data;
}

QModelIndex CodeTreeModel::draggedIndex(const QMimeData* data) const
{
    if (!data || !data->hasFormat(QString::fromLatin1(NodeMimeType)))
        return {};
    QList<int> rows;
    QDataStream stream(data->data(QString::fromLatin1(NodeMimeType)));
    stream >> rows;
    QModelIndex at;
    for (const int row : rows) {
        at = index(row, 0, at);
        if (!at.isValid())
            return {};
    }
    return at;
}

Qt::DropActions CodeTreeModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

// Drops land on an item (row and column are -1), never between items.
bool CodeTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                    const QModelIndex& parent) const
{
    return row == -1 && isDropTarget(draggedIndex(data), parent);
}

bool CodeTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                 const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent) || !moveRequested)
        return false;
    const QModelIndex dragged = draggedIndex(data);
    const model::Node::Ptr siblings = dragged.parent().isValid() ? nodeOf(dragged.parent()) : root_;
    moveRequested(siblings, dragged.row(), parent.row());
    return true;
}
