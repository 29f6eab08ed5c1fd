#pragma once

#include <string_view>

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QProxyStyle>

namespace tarnwick::desktop {

inline constexpr QColor primary(105, 227, 235);
inline constexpr QColor accent(249, 205, 112);
inline constexpr QColor offline(158, 180, 208);
inline constexpr QColor panel(18, 29, 51);

/// The application's only theme: Fusion, made flat and dark whatever the desktop prefers.
class night : public QProxyStyle {
public:
    /// The property of a button that makes it the one to press.
    static constexpr const char* importantProperty = "important";
    static constexpr int iconSize = 18;

    night();

    /// Any name that the theme does not know gives the colour of text.
    [[nodiscard]] static QColor Color(std::string_view name);
    [[nodiscard]] static int Size(std::string_view name);
    [[nodiscard]] static QFont Font(QFont::Weight weight);
    [[nodiscard]] static QIcon Icon(std::string_view name, const QColor& color = Color("foreground"));

    [[nodiscard]] QPalette standardPalette() const override;

    using QProxyStyle::polish;
    void polish(QPalette& palette) override { palette = standardPalette(); }

    // The drawing (theme_drawing.cpp)

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* details) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};

/// Paints a smooth rounded rectangle, with an outline of one pixel if that has a valid colour.
void paintRounded(QPainter& painter, const QRect& area, qreal radius, const QColor& fill,
                  const QColor& outline = {});

} // namespace tarnwick::desktop
