/*
 * Draws plain text itself, to wrap it to a limited number of lines and cut the last. `lines` does
 * the breaking for both the height and the painting, so the room asked for matches the room used
 * at the same width.
 */
#include "cmd/tarnwickaccess/kit/label.h"

#include <QPainter>
#include <QTextLayout>

#include "cmd/tarnwickaccess/kit/display.h"

namespace tarnwick::desktop {

Label::Label(std::string_view text, int mostLines) : mostLines(mostLines) {
    setTextFormat(Qt::PlainText);
    // Wrapping also makes QLabel flag its size policy, without which layouts would not ask
    // `heightForWidth`.
    setWordWrap(mostLines > 1);
    display(text);
}

void Label::display(std::string_view text) {
    setText(toDisplay(text));
}

QSize Label::sizeHint() const {
    return minimumSizeHint();
}

QSize Label::minimumSizeHint() const {
    return {0, fontMetrics().lineSpacing()};
}

int Label::heightForWidth(int width) const {
    return static_cast<int>(lines(width).size()) * fontMetrics().lineSpacing();
}

void Label::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setPen(palette().windowText().color());
    const auto shown = lines(width());
    const int step = fontMetrics().lineSpacing();
    // Centres the lines, but starts at the top when they are too tall, so the first stays visible.
    QRect area(0, std::max(0, (height() - static_cast<int>(shown.size()) * step) / 2), width(), step);
    for (const auto& line : shown) {
        painter.drawText(area, Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, line);
        area.translate(0, step);
    }
}

QStringList Label::lines(int width) const {
    // One character replaces one, so positions in `whole` hold in `text()` too.
    const auto whole = text().replace('\n', QChar::LineSeparator);
    QTextLayout layout(whole, font());
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);

    QStringList result;
    layout.beginLayout();
    for (auto line = layout.createLine(); line.isValid() && result.size() < mostLines;
         line = layout.createLine()) {
        line.setLineWidth(width);
        // The last line allowed gets all the remaining text, not just its own part; only then can
        // eliding show that something is missing.
        if (result.size() + 1 == mostLines) {
            result +=
                fontMetrics().elidedText(asOneLine(text().mid(line.textStart())), Qt::ElideRight, width);
        } else {
            result += whole.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
        }
    }
    layout.endLayout();
    return result;
}

} // namespace tarnwick::desktop
