#pragma once

#include <QStringList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

// What an empty window shows in the tree's place: how to begin (open a cheats folder or a
// code file, Ctrl+O) and the folders and files opened last, each a button.
class StartPage : public QWidget {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent = nullptr);

    void setRecentPaths(const QStringList& paths);
    QPushButton* openButton() const { return openButton_; }
    QList<QPushButton*> recentButtons() const { return recentButtons_; }

signals:
    void openRequested();
    void recentChosen(const QString& path);

private:
    QPushButton* openButton_ = nullptr;
    QVBoxLayout* recentLayout_ = nullptr;
    QList<QPushButton*> recentButtons_;
};
