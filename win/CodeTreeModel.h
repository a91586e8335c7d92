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
class CodeTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    static const QColor ModifiedBackground;
    static const QColor DuplicateBackground;
    static const char* const NodeMimeType;

    explicit CodeTreeModel(QObject* parent = nullptr);
    ~CodeTreeModel() override;

    // Shows another tree (or the same one afresh): a model reset.
    void setRoot(const model::Node::Ptr& root);
    void onModelChanged(model::NotifyType type, const model::NotifyArg& arg);

    model::Node::Ptr nodeOf(const QModelIndex& index) const;
    // The node's index, building the rows on the way to it.
    QModelIndex itemOf(const model::Node* node);
    // Whether a dragged item may be dropped on `target`: only on another child of its parent.
    bool isDropTarget(const QModelIndex& dragged, const QModelIndex& target) const;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    // A drag of a child of `parent` at `from` was dropped on its sibling at `to`; the
    // owner turns it into an undoable move.
    void moveRequested(const model::Node::Ptr& parent, int from, int to);

private:
    struct Item;

    static Item* parentItemOf(const QModelIndex& index);
    static model::Node* nodeAt(const QModelIndex& index);
    static bool isCheat(const QModelIndex& index);
    Item* recordOf(const QModelIndex& index) const;
    const Item* builtRecordOf(const QModelIndex& index) const;
    Item* recordOfNode(const model::Node* node) const;
    int rowsBelow(const QModelIndex& index) const;
    QModelIndex shownIndexOf(const model::Node* node) const;
    QModelIndex indexInRows(Item* parentItem, int row, const model::Node* node) const;
    void ensureRows(Item* item) const;
    QModelIndex indexOfItem(const Item* item) const;
    QModelIndex draggedIndex(const QMimeData* data) const;

    void insertShownRow(Item* parent, int row);
    void removeShownRow(Item* parent, int row);
    void moveShownRow(Item* parent, int from, int to);
    void onAdded(const model::NotifyArg& arg);
    void onRemoved(const model::NotifyArg& arg);
    void onMoved(const model::NotifyArg& arg);
    void onChanged(const model::NotifyArg& arg);

    model::Node::Ptr root_;
    std::unique_ptr<Item> rootItem_;
};
