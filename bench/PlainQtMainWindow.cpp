// The editor's first window made of Qt's stock widgets, with the editor's application style
// (font, icon, style): menu bar, tool bar with our icons, search bar, a tree and the input
// pane in a splitter, status bar, 640 x 480. The start bench times it beside the editor and
// the minimal program, to tell what Qt itself costs for such a window from what ours adds.
#include "ApplicationStyle.h"
#include "EndWhenShown.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

void bench::afterFirstShown(QWindow&) {}

namespace {

void addMenus(QMainWindow& window)
{
    for (const char* title : {"ファイル(&F)", "編集(&E)", "コードタイプ(&S)", "表示(&V)", "ヘルプ(&H)"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(title));
        for (int item = 0; item < 8; ++item)
            menu->addAction(QStringLiteral("項目 %1").arg(item));
    }
}

void addToolBars(QMainWindow& window)
{
    QToolBar* tools = window.addToolBar(QStringLiteral("ツール バー"));
    tools->setMovable(false);
    for (const char* icon : {"open", "save", "", "import", "", "add-game", "add-crc", "add-code", "", "delete"}) {
        if (*icon) // only Open can be used before anything is open
            tools->addAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))), QString())
                ->setEnabled(QLatin1String(icon) == QLatin1String("open"));
        else
            tools->addSeparator();
    }
    tools->addSeparator();
    auto* console = new QToolButton(tools);
    console->setText(QStringLiteral("ファミコン/Nintendo Entertainment System"));
    console->setPopupMode(QToolButton::InstantPopup);
    console->setMenu(new QMenu(console));
    tools->addWidget(console);
    window.addToolBarBreak();
    QToolBar* search = window.addToolBar(QStringLiteral("検索"));
    search->setMovable(false);
    search->addWidget(new QLabel(QStringLiteral("検索 ")));
    auto* box = new QLineEdit;
    box->setFixedSize(200, 24);
    search->addWidget(box);
}

QWidget* inputPane()
{
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    for (const char* label : {"コード作成者:", "コード名:"}) {
        layout->addWidget(new QLabel(QString::fromUtf8(label)));
        layout->addWidget(new QLineEdit);
    }
    layout->addWidget(new QLabel(QStringLiteral("コード:")));
    auto* code = new QPlainTextEdit;
    code->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(code, 1);
    auto* messages = new QPlainTextEdit;
    messages->setReadOnly(true);
    messages->setMaximumHeight(messages->fontMetrics().lineSpacing() * 4);
    layout->addWidget(messages);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new QPushButton(QStringLiteral("元に戻す")));
    buttons->addWidget(new QPushButton(QStringLiteral("更新")));
    layout->addLayout(buttons);
    return pane;
}

} // namespace

int main(int argc, char** argv)
{
    Q_INIT_RESOURCE(quillet); // the icons, from the editor's static library
    QApplication application(argc, argv);
    applyApplicationStyle(model::useUserLanguage());
    QMainWindow window;
    addMenus(window);
    addToolBars(window);
    auto* splitter = new QSplitter;
    splitter->addWidget(new QTreeView);
    auto* area = new QScrollArea;
    area->setWidget(inputPane());
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    splitter->addWidget(area);
    splitter->setSizes({380, 260});
    window.setCentralWidget(splitter);
    window.statusBar()->showMessage(QStringLiteral(" "));
    window.setWindowTitle(QStringLiteral("Quillet"));
    window.resize(640, 480);
    window.show();
    return QApplication::exec();
}
