/*
 * Holds the colours, sizes and icons, and lays a dark palette over the Fusion style. Colours and
 * sizes come from two tables by name, and an unknown name raises no error but yields a fallback.
 * Icons are drawn from SVG resources once for each name and colour and then kept. They must be
 * asked for on the UI thread, where pixmaps belong, as the cache has no lock.
 */
#include "cmd/tarnwickaccess/kit/theme.h"

#include <algorithm>
#include <array>
#include <map>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include "cmd/tarnwickaccess/kit/display.h"

namespace tarnwick::desktop {
namespace {

template <class Value>
struct Named {
    std::string_view name;
    Value value;
};

constexpr QColor foreground(236, 241, 248);

// A fourth number is the opacity: the shadow has 180 of 255, the others are opaque.
constexpr auto colors = std::to_array<Named<QColor>>({
    {"background", {8, 15, 30}},
    {"inputBackground", {11, 21, 39}},
    {"foregroundOnPrimary", {5, 21, 36}},
    {"button", {38, 55, 87}},
    {"shadow", {4, 10, 26, 180}},
    {"separator", {47, 68, 100}},
    {"hover", {55, 87, 123}},
    {"selection", {42, 77, 105}},
    {"primary", primary},
    {"muted", {138, 157, 184}},
    {"success", {112, 217, 146}},
    {"error", {255, 122, 122}},
    {"warning", {255, 171, 84}},
});

constexpr auto sizes =
    std::to_array<Named<int>>({{"split", 7}, {"padding", 6}, {"inputRadius", 6}, {"innerPadding", 8}});

template <class Value, std::size_t count>
Value lookUp(const std::array<Named<Value>, count>& table, std::string_view name, Value otherwise) {
    const auto* found = std::ranges::find(table, name, &Named<Value>::name);
    return found != table.end() ? found->value : otherwise;
}

QPixmap renderIcon(QByteArray drawing, const QColor& color, int pixels) {
    QPixmap pixmap(pixels, pixels);
    // A new pixmap holds undefined pixels, which would show around the drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The colour goes into the SVG text as hex, "#8a9db8" for "muted". `replace` changes the array
    // in place, hence the parameter by value: the caller draws from its own again.
    QSvgRenderer(drawing.replace("currentColor", color.name().toLatin1())).render(&painter);
    return pixmap;
}

} // namespace

night::night() : QProxyStyle("Fusion") {}

QColor night::Color(std::string_view name) {
    // "foreground" is not in the table and gets its colour through this fallback, as does a
    // misspelt name.
    return lookUp(colors, name, foreground);
}

int night::Size(std::string_view name) {
    return lookUp(sizes, name, 0);
}

QFont night::Font(QFont::Weight weight) {
    // A copy, so the application's own font keeps its weight.
    auto font = QApplication::font();
    font.setWeight(weight);
    return font;
}

QIcon night::Icon(std::string_view name, const QColor& color) {
    // Never freed: pixmaps must not be destroyed after the application.
    static auto* const rendered = new std::map<std::pair<std::string, QRgb>, QIcon>;
    // Creates an empty icon on the first request; the reference stays valid, as a map never moves
    // its entries. Opacity is not part of the key, nor of the drawing.
    auto& icon = (*rendered)[{std::string(name), color.rgb()}];
    if (!icon.isNull()) return icon;

    QFile file(":/icons/" + toDisplay(name) + ".svg");
    // A missing file gives transparent pixmaps; the icon is then not null, so it is kept and the
    // file not tried again.
    const auto drawing = file.open(QFile::ReadOnly) ? file.readAll() : QByteArray();
    // Larger pixmaps keep the icon sharp on screens scaled to twice or three times the size.
    for (const int scale : {1, 2, 3}) {
        icon.addPixmap(renderIcon(drawing, color, scale * iconSize));
        icon.addPixmap(renderIcon(drawing, Color("muted"), scale * iconSize), QIcon::Disabled);
    }
    return icon;
}

QPalette night::standardPalette() const {
    // Derives a full palette from two colours, so roles not set below still have a fitting one.
    QPalette palette(Color("button"), Color("background"));
    const auto set = [&](const QColor& color, std::initializer_list<QPalette::ColorRole> roles) {
        for (const auto role : roles) palette.setColor(role, color);
    };
    set(foreground, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText,
                     QPalette::HighlightedText, QPalette::ToolTipText});
    set(Color("inputBackground"), {QPalette::Base, QPalette::AlternateBase});
    set(Color("separator"), {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark});
    set(Color("button"), {QPalette::ToolTipBase});
    set(Color("shadow"), {QPalette::Shadow});
    set(Color("selection"), {QPalette::Highlight});
    set(Color("muted"), {QPalette::PlaceholderText});
    set(primary, {QPalette::Link, QPalette::LinkVisited});
    // Must come after the calls of `set`, which write to the disabled group as well.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, Color("muted"));
    }
    return palette;
}

} // namespace tarnwick::desktop
