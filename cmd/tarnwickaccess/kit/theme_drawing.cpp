#include <algorithm>

#include <QCheckBox>
#include <QPainter>
#include <QStyleOption>

#include "cmd/tarnwickaccess/kit/theme.h"

namespace tarnwick::desktop {
namespace {

constexpr int iconGap = 6;
constexpr int captionMargin = 13;
constexpr int branchIconSize = 14;

bool has(const QStyleOption& option, QStyle::State flags) {
    return (option.state & flags) == flags;
}

bool isImportant(const QWidget* widget) {
    return widget && widget->isEnabled() && widget->property(night::importantProperty).toBool();
}

int controlHeight(const QStyleOption& option) {
    return std::max(option.fontMetrics.height(), night::iconSize) + 2 * night::Size("innerPadding");
}

QRect centred(const QRect& area, int width, int height) {
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {width, height}, area);
}

void drawButton(QPainter& painter, const QStyleOption& option, const QWidget* widget) {
    const bool hovered = has(option, QStyle::State_MouseOver | QStyle::State_Enabled);
    auto fill = night::Color(hovered ? "hover" : "button");
    if (isImportant(widget)) fill = hovered ? primary.lighter(115) : primary;
    if (has(option, QStyle::State_Sunken)) fill = fill.darker(125);
    if (!has(option, QStyle::State_Enabled)) fill = panel;
    const int radius = night::Size("inputRadius");
    if (!has(option, QStyle::State_HasFocus)) return paintRounded(painter, option.rect, radius, fill);

    // A dark line parts the ring from the face, which may be as bright.
    paintRounded(painter, option.rect, radius, isImportant(widget) ? night::Color("foreground") : primary);
    paintRounded(painter, option.rect.adjusted(2, 2, -2, -2), radius - 2, fill, night::Color("background"));
}

void drawButtonLabel(QPainter& painter, const QStyleOptionButton& option, const QWidget* widget) {
    const int textWidth =
        option.text.isEmpty() ? 0 : option.fontMetrics.size(Qt::TextShowMnemonic, option.text).width();
    const int iconWidth = option.icon.isNull() ? 0 : night::iconSize + (textWidth > 0 ? iconGap : 0);
    const auto area = centred(option.rect, iconWidth + textWidth, option.rect.height());
    option.icon.paint(&painter, {area.left(), area.top(), night::iconSize, area.height()}, Qt::AlignCenter,
                      has(option, QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled);
    painter.setPen(isImportant(widget) ? night::Color("foregroundOnPrimary")
                                       : option.palette.buttonText().color());
    painter.drawText(area.adjusted(iconWidth, 0, 0, 0),
                     Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextDontClip, option.text);
}

void drawField(QPainter& painter, const QStyleOption& option, const QColor& fill) {
    const auto idle = has(option, QStyle::State_Enabled) ? night::Color("separator") : panel.lighter(125);
    paintRounded(painter, option.rect, night::Size("inputRadius"), fill,
                 has(option, QStyle::State_HasFocus) ? primary : idle);
}

void drawCheckBox(QPainter& painter, const QStyleOption& option) {
    const bool on = has(option, QStyle::State_On);
    const auto outline = on || has(option, QStyle::State_MouseOver) ? primary : night::Color("muted");
    paintRounded(painter, option.rect, 4, on ? primary : night::Color("inputBackground"), outline);
    if (on) {
        night::Icon("check", night::Color("foregroundOnPrimary"))
            .paint(&painter, option.rect.adjusted(2, 2, -2, -2));
    }
}

/// Underlines the caption of a check box. All else draws its focus as part of itself.
void drawCaptionFocus(QPainter& painter, const QStyleOption& option, const QWidget* widget) {
    if (!qobject_cast<const QCheckBox*>(widget)) return;
    painter.fillRect(option.rect.left(), option.rect.bottom() - 1, option.rect.width(), 2, primary);
}

void drawItemBackground(QPainter& painter, const QStyleOption& option) {
    const bool selected = has(option, QStyle::State_Selected);
    const auto hover = has(option, QStyle::State_MouseOver) ? night::Color("button") : Qt::transparent;
    paintRounded(painter, option.rect, night::Size("inputRadius"),
                 selected ? night::Color("selection") : hover,
                 has(option, QStyle::State_HasFocus) ? primary : QColor());
}

void drawBranch(QPainter& painter, const QStyleOption& option) {
    if (!has(option, QStyle::State_Children)) return;
    night::Icon(has(option, QStyle::State_Open) ? "branchOpen" : "branchClosed", night::Color("muted"))
        .paint(&painter, centred(option.rect, branchIconSize, branchIconSize));
}

void drawProgress(QPainter& painter, const QStyleOptionProgressBar& option) {
    auto bar = option.rect;
    const qreal radius = bar.height() / 2.0;
    paintRounded(painter, bar, radius, night::Color("button"));
    bar.setWidth(
        QStyle::sliderPositionFromValue(option.minimum, option.maximum, option.progress, bar.width()));
    if (bar.width() > 0) paintRounded(painter, bar, radius, primary);
}

void drawSplitter(QPainter& painter, const QStyleOption& option) {
    const auto grip =
        has(option, QStyle::State_Horizontal) ? centred(option.rect, 3, 36) : centred(option.rect, 36, 3);
    paintRounded(painter, grip, 1.5,
                 has(option, QStyle::State_MouseOver) ? primary : night::Color("separator"));
}

void drawMenuItem(QPainter& painter, const QStyleOptionMenuItem& option) {
    if (option.menuItemType == QStyleOptionMenuItem::Separator) {
        painter.fillRect(centred(option.rect, option.rect.width(), 1), night::Color("separator"));
        return;
    }
    const bool enabled = has(option, QStyle::State_Enabled);
    if (enabled && has(option, QStyle::State_Selected)) {
        paintRounded(painter, option.rect, night::Size("inputRadius"), night::Color("hover"));
    }
    painter.setPen(night::Color(enabled ? "foreground" : "muted"));
    painter.drawText(option.rect.adjusted(captionMargin, 0, 0, 0), Qt::AlignVCenter | Qt::TextHideMnemonic,
                     option.text.section('\t', 0, 0));
}

} // namespace

void paintRounded(QPainter& painter, const QRect& area, qreal radius, const QColor& fill,
                  const QColor& outline) {
    const qreal inset = outline.isValid() ? 0.5 : 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(outline.isValid() ? QPen(outline) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(area).adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

int night::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    case PM_SplitterWidth: return Size("split");
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing:
    case PM_CheckBoxLabelSpacing:
    case PM_MenuHMargin:
    case PM_MenuVMargin: return Size("padding");
    case PM_ButtonIconSize:
    case PM_SmallIconSize:
    case PM_ListViewIconSize:
    case PM_IndicatorWidth:
    case PM_IndicatorHeight: return iconSize;
    case PM_ScrollBarExtent: return 12;
    case PM_ScrollBarSliderMin: return 32;
    case PM_MenuPanelWidth: return 1;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int night::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                     QStyleHintReturn* details) const {
    switch (hint) {
    case SH_EtchDisabledText:
    case SH_ScrollBar_ContextMenu:
    case SH_ItemView_ActivateItemOnSingleClick: return 0;
    default: return QProxyStyle::styleHint(hint, option, widget, details);
    }
}

QSize night::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                              const QWidget* widget) const {
    const auto usual = QProxyStyle::sizeFromContents(type, option, contents, widget);
    switch (type) {
    case CT_PushButton: {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        const int height = controlHeight(*option);
        return {button && button->text.isEmpty() ? height
                                                 : std::max(contents.width() + 2 * captionMargin, 2 * height),
                height};
    }
    case CT_LineEdit: return {usual.width(), controlHeight(*option)};
    case CT_CheckBox: return usual + QSize(Size("padding"), 0);
    case CT_ItemViewItem:
    case CT_MenuItem: {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item && item->menuItemType == QStyleOptionMenuItem::Separator) {
            return {usual.width(), Size("split")};
        }
        return {usual.width(), controlHeight(*option) - Size("padding")};
    }
    default: return usual;
    }
}

QRect night::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                            const QWidget* widget) const {
    const auto* bar =
        control == CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider*>(option) : nullptr;
    if (!bar) return QProxyStyle::subControlRect(control, option, part, widget);
    if (part == SC_ScrollBarAddLine || part == SC_ScrollBarSubLine) return {};

    // The bars have no arrows: they are laid out as if the arrows lay just beyond their ends.
    const int arrow = pixelMetric(PM_ScrollBarExtent, option, widget);
    const auto shift = bar->orientation == Qt::Vertical ? QPoint(0, arrow) : QPoint(arrow, 0);
    auto longer = *bar;
    longer.rect.setBottomRight(longer.rect.bottomRight() + 2 * shift);
    return QProxyStyle::subControlRect(control, &longer, part, widget).translated(-shift);
}

void night::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const {
    switch (element) {
    case PE_PanelButtonCommand: drawButton(*painter, *option, widget); break;
    case PE_PanelLineEdit:
    case PE_Frame: drawField(*painter, *option, Color("inputBackground")); break;
    case PE_IndicatorCheckBox: drawCheckBox(*painter, *option); break;
    case PE_PanelItemViewItem: drawItemBackground(*painter, *option); break;
    case PE_IndicatorBranch: drawBranch(*painter, *option); break;
    case PE_PanelMenu: painter->fillRect(option->rect, panel); break;
    case PE_FrameMenu: paintRounded(*painter, option->rect, 0, Qt::transparent, Color("hover")); break;
    case PE_FrameFocusRect: drawCaptionFocus(*painter, *option, widget); break;
    case PE_PanelItemViewRow: break;
    default: QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void night::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                        const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const auto* progress = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_PushButtonLabel && button) {
        drawButtonLabel(*painter, *button, widget);
    } else if (element == CE_ProgressBar && progress) {
        drawProgress(*painter, *progress);
    } else if (element == CE_MenuItem && item) {
        drawMenuItem(*painter, *item);
    } else if (element == CE_Splitter) {
        drawSplitter(*painter, *option);
    } else {
        QProxyStyle::drawControl(element, option, painter, widget);
    }
}

void night::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                               const QWidget* widget) const {
    if (control != CC_ScrollBar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const auto slider = subControlRect(control, option, SC_ScrollBarSlider, widget).adjusted(3, 3, -3, -3);
    paintRounded(*painter, slider, 3, Color(has(*option, State_MouseOver) ? "muted" : "hover"));
}

} // namespace tarnwick::desktop
