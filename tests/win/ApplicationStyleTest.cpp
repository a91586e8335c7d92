#include "ApplicationStyle.h"
#include "MainFrame.h"
#include "ScriptedPrompter.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool anyImagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

// Showing the window reads no picture through an image-format plugin: loading them all
// costs every start a few milliseconds. The overflow chevron still has a picture.
TEST(ApplicationStyleTest, TheShownWindowLoadsNoImageFormatPlugin)
{
    if (anyImagePluginLoaded())
        GTEST_SKIP() << "an earlier test of this process loaded one; ctest runs each test alone";
    applyApplicationStyle(model::Language::Japanese);
    CMainFrame frame(std::make_unique<ScriptedPrompter>());
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QApplication::processEvents();

    EXPECT_FALSE(anyImagePluginLoaded());
    const QIcon chevron = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    EXPECT_FALSE(chevron.pixmap(12).isNull());
}

// The application's font names installed families only, Meiryo first where it exists: Qt
// looks for a stand-in for every missing family it is given, at a cost to every start.
// Our test machines have Noto Sans CJK JP and no Meiryo.
TEST(ApplicationStyleTest, TheFontNamesOnlyInstalledFamilies)
{
    applyApplicationStyle(model::Language::Japanese);
    const QStringList families = QApplication::font().families();
    ASSERT_FALSE(families.isEmpty());
    for (const QString& family : families)
        EXPECT_TRUE(QFontDatabase::hasFamily(family)) << family.toStdString();
    EXPECT_EQ(families.first() == QStringLiteral("Meiryo"), QFontDatabase::hasFamily(QStringLiteral("Meiryo")));
    EXPECT_TRUE(families.contains(QStringLiteral("Noto Sans CJK JP")));
    EXPECT_EQ(QApplication::font().pointSize(), 9);
}
