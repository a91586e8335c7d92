#pragma once

#include <QProxyStyle>

// The application's style, with the chevron of the menu bar's and tool bars' overflow
// button drawn from our own SVG. The style's own chevron is a PNG, and reading it makes Qt
// load every image-format plugin (GIF, ICO, JPEG, SVG) while the window is being built:
// a few milliseconds of every start for a button that shows only in a narrow window.
class ExtensionButtonStyle : public QProxyStyle {
public:
    // Takes over `base`, the style the application would otherwise use.
    explicit ExtensionButtonStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
};
