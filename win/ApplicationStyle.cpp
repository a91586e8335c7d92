#include "ApplicationStyle.h"

#include "ExtensionButtonStyle.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
constexpr int FontPointSize = 9;

// Meiryo where it exists, else a Japanese-capable font that does. Only installed families
// are named: for each missing one Qt sorts every font for a stand-in, once for each script
// it meets (eight of a start's nine font sorts, about 2 ms, where Meiryo is missing).
QFont applicationFont()
{
    QStringList families{QStringLiteral("Meiryo"), QStringLiteral("Meiryo UI"), QStringLiteral("Noto Sans CJK JP"),
                         QStringLiteral("IPAGothic")};
    families.removeIf([](const QString& family) { return !QFontDatabase::hasFamily(family); });
    return QFont(families, FontPointSize);
}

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
    QApplication::setFont(applicationFont());
}
