#include "ApplicationStyle.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

namespace {
constexpr int FontPointSize = 9;
} // namespace

void applyApplicationStyle()
{
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillet.svg")));
    QApplication::setFont(QFont(QStringList{QStringLiteral("Meiryo"), QStringLiteral("Meiryo UI"),
                                            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")},
                                FontPointSize));
}
