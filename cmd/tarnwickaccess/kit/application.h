#pragma once

#include <memory>

#include <QApplication>

namespace tarnwick::desktop {

/// Makes the toolkit's application, with its identity and theme. Call it once, before any widget.
[[nodiscard]] std::unique_ptr<QApplication> createApplication();

/// Has windows presented through OpenGL where that works; elsewhere they stay with plain drawing.
void preferOpenGL();

} // namespace tarnwick::desktop
