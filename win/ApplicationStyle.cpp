#include "ApplicationStyle.h"

#include "ExtensionButtonStyle.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
constexpr int FontPointSize = 9;
} // namespace

void applyApplicationStyle(model::Language language)
{
    // Qt's own texts are English; Japanese comes from Qt's catalogue.
    static QTranslator qtTexts;
    if (language == model::Language::Japanese
        && qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    QApplication::setStyle(new ExtensionButtonStyle(QApplication::style()));
    QApplication::setOrganizationName(QStringLiteral("Quillet")); // settings: ~/.config/Quillet/Quillet.conf
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillet.svg")));
    QApplication::setFont(QFont(QStringList{QStringLiteral("Meiryo"), QStringLiteral("Meiryo UI"),
                                            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")},
                                FontPointSize));
}
