#pragma once

#include <string_view>

#include <QLabel>

namespace tarnwick::desktop {

/// Plain text that takes whatever width it is given: it wraps up to a number of lines, and ends in an
/// ellipsis where it is cut.
class Label : public QLabel {
public:
    Label(std::string_view text, int mostLines);

    void display(std::string_view text);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QStringList lines(int width) const;

    int mostLines;
};

} // namespace tarnwick::desktop
