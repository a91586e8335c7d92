/*
 * Builds the page once: a wrapped hint, an Open button that only passes its click on as
 * openRequested, and an empty layout for recent paths. setRecentPaths rebuilds that layout from
 * scratch on each call, and each recent button emits recentChosen with its own path.
 */
#include "StartPage.h"

#include "UiText.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StartPage::StartPage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(ui("Zephyrboxの「cheats」フォルダか、コードファイルを開いてください。"), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    openButton_ = new QPushButton(ui("開く(&O)... (Ctrl+O)"), this);
    openButton_->setAccessibleName(ui("開く"));
    connect(openButton_, &QPushButton::clicked, this, &StartPage::openRequested);
    layout->addWidget(openButton_, 0, Qt::AlignLeft);
    recentLayout_ = new QVBoxLayout;
    layout->addLayout(recentLayout_);
    layout->addStretch();
}

// Each recent path is a button of its own, named by the path for a screen reader too.
void StartPage::setRecentPaths(const QStringList& paths)
{
    // Takes items until the layout is empty, deleting the widget and then the item, so the label
    // and buttons of the last call go.
    while (QLayoutItem* item = recentLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    recentButtons_.clear();
    // With no paths, not even the heading label is shown.
    if (paths.isEmpty())
        return;
    recentLayout_->addWidget(new QLabel(ui("最近使ったフォルダ:"), this));
    for (const QString& path : paths) {
        auto* button = new QPushButton(path, this);
        button->setFlat(true);
        button->setToolTip(path);
        connect(button, &QPushButton::clicked, this, [this, path] { emit recentChosen(path); });
        recentLayout_->addWidget(button, 0, Qt::AlignLeft);
        recentButtons_ << button;
    }
}
