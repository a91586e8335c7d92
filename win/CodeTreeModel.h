#pragma once

#include "Node.h"
#include "Notify.h"

#include <QAbstractItemModel>

#include <functional>
#include <memory>
#include <vector>

// The live node tree of the shown document as a Qt item model. The model's change
// notifications arrive after the tree changed, while Qt must hear of removals and moves
// before; so this keeps a light mirror of the rows it has shown (built lazily as rows
// are asked for) and updates it inside the begin/end calls. The mirror holds a record
// only for each parent Qt has looked into; a row is a node pointer in its parent's
// record, which is what an index points to.
//
// A parent shows its first `fetchRows` children, then more as the view scrolls to them
// (fetchMore), so that a file of millions of games opens as quickly as a small one.
class CodeTreeModel : public QAbstractItemModel {
public:
    static const QColor ModifiedBackground;
    static const QColor DuplicateBackground;
    static const char* const NodeMimeType;
    static constexpr int DefaultFetchRows = 50000;

    explicit CodeTreeModel(QObject* parent = nullptr, int fetchRows = DefaultFetchRows);
    ~CodeTreeModel() override;

    // Shows another tree (or the same one afresh): a model reset.
    void setRoot(const model::Node::Ptr& root);
    const model::Node::Ptr& root() const { return root_; }
    void onModelChanged(model::NotifyType type, const model::NotifyArg& arg);

    model::Node::Ptr nodeOf(const QModelIndex& index) const;
    // The node's index, fetching the rows up to it first.
    QModelIndex indexOf(const model::Node* node);
    // Whether a dragged item may be dropped on `target`: only on another child of its parent.
    bool isDropTarget(const QModelIndex& dragged, const QModelIndex& target) const;
    // Whether the view shows an item expanded (games and versions change their icon).
    std::function<bool(const QModelIndex& index)> isExpanded;

    // Called with (parent, from, to) when a drag of a child of `parent` at `from` is dropped
    // on its sibling at `to`; the owner turns it into an undoable move.
    std::function<void(const model::Node::Ptr& parent, int from, int to)> moveRequested;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    struct Item;

    static Item* parentItemOf(const QModelIndex& index);
    static model::Node* nodeAt(const QModelIndex& index);
    static bool isCheat(const QModelIndex& index);
    Item* itemOf(const QModelIndex& index) const;
    const Item* builtItemOf(const QModelIndex& index) const;
    Item* itemOfNode(const model::Node* node) const;
    QModelIndex shownIndexOf(const model::Node* node) const;
    QModelIndex indexInRows(Item* parentItem, int row, const model::Node* node) const;
    static void appendRows(Item& item, std::size_t rows);
    void ensureRows(Item* item) const;
    void fetchUpTo(Item* item, std::size_t rows);
    QModelIndex indexOfItem(const Item* item) const;
    QModelIndex draggedIndex(const QMimeData* data) const;

    void insertShownRow(Item* parent, int row);
    void removeShownRow(Item* parent, int row);
    void moveShownRow(Item* parent, int from, int to);
    void onAdded(const model::NotifyArg& arg);
    void onRemoved(const model::NotifyArg& arg);
    void onMoved(const model::NotifyArg& arg);
    void onChanged(const model::NotifyArg& arg);

    const std::size_t fetchRows_;
    model::Node::Ptr root_;
    std::unique_ptr<Item> rootItem_;
    // Set while rows are being announced: fetching then would build rows twice or build
    // them from a tree that has changed ahead of the mirror.
    bool changingRows_ = false;
};
