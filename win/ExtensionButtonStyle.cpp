/*
 * Gives the overflow button's chevron the bundled SVG icon and hands every other standard icon to
 * the base style.
 */
#include "ExtensionButtonStyle.h"

ExtensionButtonStyle::ExtensionButtonStyle(QStyle* base) : QProxyStyle(base) {}

QIcon ExtensionButtonStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton)
        return QIcon(QStringLiteral(":/icons/extension.svg"));
    return QProxyStyle::standardIcon(icon, option, widget);
}
