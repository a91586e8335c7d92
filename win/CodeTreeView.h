#pragma once

#include <QTreeView>

#include <functional>

class CodeTreeModel;

// The tree of games, versions and cheats. Items are reordered by dragging one onto a
// sibling (it lands before it); the Delete key asks for the delete command.
class CCodeTreeView : public QTreeView {
public:
    explicit CCodeTreeView(QWidget* parent = nullptr);

    void setCodeModel(CodeTreeModel* model);
    CodeTreeModel* codeModel() const { return model_; }

    std::function<void(const QModelIndex& current, const QModelIndex& previous)> currentItemChanged;
    std::function<void()> deleteRequested;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    CodeTreeModel* model_ = nullptr;
    QPersistentModelIndex dragged_;
};
