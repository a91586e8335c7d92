#include "CodeTreeModel.h"

#include "BackgroundWork.h"
#include "CodeTreeModelItem.h"
#include "QtText.h"
#include "TreeRows.h"

#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <QIcon>
#include <QMimeData>

#include <algorithm>
#include <utility>

const QColor CodeTreeModel::ModifiedBackground(255, 220, 168);
const QColor CodeTreeModel::DuplicateBackground(255, 120, 130);
const char* const CodeTreeModel::NodeMimeType = "application/x-quillet-node-rows";

namespace {

QIcon openableIcon(const QString& name)
{
    QIcon icon(QStringLiteral(":/icons/%1.svg").arg(name));
    icon.addFile(QStringLiteral(":/icons/%1-open.svg").arg(name), QSize(), QIcon::Normal, QIcon::On);
    return icon;
}

} // namespace

CodeTreeModel::CodeTreeModel(QObject* parent) : QAbstractItemModel(parent)
{
    setRoot(std::make_shared<model::Node>(model::NodeType::Root));
}

CodeTreeModel::~CodeTreeModel() = default;

void CodeTreeModel::setRoot(const model::Node::Ptr& root)
{
    beginResetModel();
    model::Node::Ptr shownBefore = std::exchange(root_, root);
    std::unique_ptr<Item> mirrorBefore = std::exchange(rootItem_, std::make_unique<Item>(root_.get(), nullptr));
    endResetModel();
    // Either may be large; freeing them must not stop the window.
    releaseInBackground(std::shared_ptr<Item>(std::move(mirrorBefore)));
    releaseInBackground(std::move(shownBefore));
}

// The rows of a parent Qt has not asked about yet are built silently.
void CodeTreeModel::ensureRows(Item* item) const
{
    if (item->rowsBuilt)
        return;
    item->rowsBuilt = true;
    const auto& children = item->node->children();
    item->rows.reserve(children.size());
    for (const model::Node::Ptr& child : children)
        item->rows.push_back(child.get());
}

CodeTreeModel::Item* CodeTreeModel::parentItemOf(const QModelIndex& index)
{
    return static_cast<Item*>(index.internalPointer());
}

model::Node* CodeTreeModel::nodeAt(const QModelIndex& index)
{
    return parentItemOf(index)->rows[static_cast<std::size_t>(index.row())];
}

// The record of the index's node as a parent, made when first needed.
CodeTreeModel::Item* CodeTreeModel::recordOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return rootItem_.get();
    return parentItemOf(index)->itemOfRow(nodeAt(index), static_cast<std::size_t>(index.row()));
}

// The same, only when its rows have been built.
const CodeTreeModel::Item* CodeTreeModel::builtRecordOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return rootItem_->rowsBuilt ? rootItem_.get() : nullptr;
    return parentItemOf(index)->builtItemOfRow(nodeAt(index));
}

// The record of a node as a parent; none when the node is not a row Qt has been shown.
CodeTreeModel::Item* CodeTreeModel::recordOfNode(const model::Node* node) const
{
    if (node == root_.get())
        return rootItem_.get();
    const QModelIndex index = shownIndexOf(node);
    return index.isValid() ? recordOf(index) : nullptr;
}

// The index of a node among the rows Qt has been shown, found from the top along the
// node's ancestors; none when some level of the way was never shown.
QModelIndex CodeTreeModel::shownIndexOf(const model::Node* node) const
{
    const model::Node::Ptr parent = node ? node->parent().lock() : nullptr;
    Item* parentItem = parent ? recordOfNode(parent.get()) : nullptr;
    if (!parentItem)
        return {};
    return indexInRows(parentItem, parent->indexOf(node), node);
}

// The index of the node at `row` of the parent's shown rows; none when it is not there
// (the mirror is a change behind the tree).
QModelIndex CodeTreeModel::indexInRows(Item* parentItem, int row, const model::Node* node) const
{
    const auto& rows = parentItem->rows;
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size() || rows[static_cast<std::size_t>(row)] != node)
        return {};
    return createIndex(row, 0, parentItem);
}

QModelIndex CodeTreeModel::indexOfItem(const Item* item) const
{
    if (!item->parent)
        return {};
    return createIndex(item->row(), 0, item->parent);
}

model::Node::Ptr CodeTreeModel::nodeOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    return nodeAt(index)->shared_from_this();
}

// The node's index, building the rows down to it.
QModelIndex CodeTreeModel::itemOf(const model::Node* node)
{
    if (!node || node == root_.get())
        return {};
    const model::Node::Ptr parent = node->parent().lock();
    if (!parent)
        return {};
    const QModelIndex parentIndex = itemOf(parent.get());
    if (parent.get() != root_.get() && !parentIndex.isValid())
        return {};
    Item* parentItem = recordOf(parentIndex);
    const int row = parent->indexOf(node);
    if (row < 0)
        return {};
    ensureRows(parentItem);
    return indexInRows(parentItem, row, node);
}

// The rows the item shows below itself when it and all below it are expanded.
int CodeTreeModel::rowsBelow(const QModelIndex& index) const
{
    if (isCheat(index))
        return 0;
    const Item* item = builtRecordOf(index);
    return static_cast<int>(item ? item->rowsBelow() : Item::rowsBelowNode(*nodeAt(index)));
}

// The view asks this of every row it lays out, so it checks the row directly rather than
// through rowCount() and columnCount().
QModelIndex CodeTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column != 0 || parent.column() > 0)
        return {};
    Item* parentItem = recordOf(parent);
    ensureRows(parentItem);
    if (static_cast<std::size_t>(row) >= parentItem->rows.size())
        return {};
    return createIndex(row, column, parentItem);
}

QModelIndex CodeTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return indexOfItem(parentItemOf(child));
}

int CodeTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    if (parent.isValid() && nodeAt(parent)->children().empty() && !builtRecordOf(parent))
        return 0; // a leaf needs no record until it gains a row
    Item* item = recordOf(parent);
    ensureRows(item);
    return static_cast<int>(item->rows.size());
}

int CodeTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

// A cheat is known by its parent, so the view's questions about the many cheats of a
// large file are answered without reading each cheat's node.
bool CodeTreeModel::isCheat(const QModelIndex& index)
{
    return index.isValid() && parentItemOf(index)->node->type == model::NodeType::Version;
}

bool CodeTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (isCheat(parent))
        return false;
    if (const Item* item = builtRecordOf(parent))
        return !item->rows.empty();
    return !(parent.isValid() ? nodeAt(parent) : root_.get())->children().empty();
}

QVariant CodeTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const model::Node& node = *nodeAt(index);
    switch (role) {
    case Qt::DisplayRole: return toQString(node.displayText());
    case Qt::DecorationRole: {
        // Games and versions have an open picture, which the view shows for an item it
        // draws expanded (the icon's On state).
        static const QIcon icons[] = {
            openableIcon(QStringLiteral("game")),
            openableIcon(QStringLiteral("version")),
            QIcon(QStringLiteral(":/icons/cheat.svg")),
        };
        switch (node.type) {
        case model::NodeType::Game: return icons[0];
        case model::NodeType::Version: return icons[1];
        default: return icons[2];
        }
    }
    case TreeRows::RowsBelowRole: return rowsBelow(index);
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
    const Qt::ItemFlags flags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return isCheat(index) ? flags | Qt::ItemNeverHasChildren : flags;
}

void CodeTreeModel::onModelChanged(model::NotifyType type, const model::NotifyArg& arg)
{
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
// parent as expandable.
void CodeTreeModel::onAdded(const model::NotifyArg& arg)
{
    Item* parent = recordOfNode(arg.node.get());
    if (!parent)
        return;
    const auto at = static_cast<std::size_t>(arg.index);
    if (!parent->rowsBuilt) {
        ensureRows(parent);
        if (at < parent->rows.size())
            parent->rows.erase(parent->rows.begin() + arg.index);
    }
    if (at <= parent->rows.size())
        insertShownRow(parent, arg.index);
}

// Shows the parent's node's child at `row` there.
void CodeTreeModel::insertShownRow(Item* parent, int row)
{
    beginInsertRows(indexOfItem(parent), row, row);
    model::Node* child = parent->node->children()[static_cast<std::size_t>(row)].get();
    parent->rows.insert(parent->rows.begin() + row, child);
    endInsertRows();
}

void CodeTreeModel::onRemoved(const model::NotifyArg& arg)
{
    Item* parent = recordOfNode(arg.node.get());
    if (!parent || !parent->rowsBuilt || static_cast<std::size_t>(arg.index) >= parent->rows.size())
        return;
    removeShownRow(parent, arg.index);
}

void CodeTreeModel::removeShownRow(Item* parent, int row)
{
    beginRemoveRows(indexOfItem(parent), row, row);
    const model::Node* removed = parent->rows[static_cast<std::size_t>(row)];
    parent->rows.erase(parent->rows.begin() + row);
    endRemoveRows();
    // Only now: Qt let go of the indexes below the row, which point into its record.
    parent->rowItems.erase(removed);
}

void CodeTreeModel::onMoved(const model::NotifyArg& arg)
{
    Item* parent = recordOfNode(arg.node.get());
    if (!parent || !parent->rowsBuilt || arg.from == arg.to)
        return;
    const auto shown = static_cast<int>(parent->rows.size());
    if (arg.from < shown && arg.to < shown)
        moveShownRow(parent, arg.from, arg.to);
}

void CodeTreeModel::moveShownRow(Item* parent, int from, int to)
{
    const QModelIndex parentIndex = indexOfItem(parent);
    // Qt counts the destination before the move: moving down means "before the row after".
    const bool accepted = beginMoveRows(parentIndex, from, from, parentIndex, to > from ? to + 1 : to);
    Q_ASSERT(accepted);
    if (!accepted)
        return;
    auto& rows = parent->rows;
    model::Node* moved = rows[static_cast<std::size_t>(from)];
    rows.erase(rows.begin() + from);
    rows.insert(rows.begin() + to, moved);
    endMoveRows();
}

void CodeTreeModel::onChanged(const model::NotifyArg& arg)
{
    const QModelIndex index = shownIndexOf(arg.node.get());
    if (index.isValid())
        emit dataChanged(index, index);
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
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const QModelIndex dragged = draggedIndex(data);
    const model::Node::Ptr siblings = dragged.parent().isValid() ? nodeOf(dragged.parent()) : root_;
    emit moveRequested(siblings, dragged.row(), parent.row());
    return true;
}
