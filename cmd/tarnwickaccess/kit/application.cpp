#include "cmd/tarnwickaccess/kit/application.h"

#include <array>
#include <string>

#include <QClipboard>
#include <QMimeData>
#include <QOpenGLContext>
#include <QToolTip>

#include "cmd/tarnwickaccess/kit/display.h"
#include "cmd/tarnwickaccess/kit/double_click.h"
#include "cmd/tarnwickaccess/kit/theme.h"

// Without this the linker would leave the icons out. The macro works only outside every namespace.
static void loadIcons() { // NOLINT(misc-use-anonymous-namespace)
    Q_INIT_RESOURCE(icons);
}

namespace tarnwick::desktop {
namespace {

/// Takes the stand-ins out of what is copied from an entry, whether by key, menu or selection.
void restoreCopiedText(QClipboard::Mode mode) {
    auto* clipboard = QApplication::clipboard();
    if (!(mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard())) return;
    // Changed in place, since a compositor may refuse a second offer for one key press. It is our own.
    auto* copied = const_cast<QMimeData*>(clipboard->mimeData(mode));
    if (!copied || !copied->hasText()) return;
    // Under Wayland the text is on offer a second time, already encoded and so without its stand-ins.
    const QString encodedFormat = "text/plain;charset=utf-8";
    copied->removeFormat(encodedFormat);
    const auto restored = withControls(copied->text());
    copied->setText(restored);
    copied->setData(encodedFormat, restored.toUtf8());
}

} // namespace

std::unique_ptr<QApplication> createApplication() {
    // The toolkit holds on to these, and is to see none of the real arguments.
    static std::string name = TARNWICK_APP_ID;
    static std::array<char*, 2> arguments{name.data(), nullptr};
    static int count = 1;
    QApplication::setDesktopFileName(TARNWICK_APP_ID);
    auto application = std::make_unique<QApplication>(count, arguments.data());

    loadIcons();
    QApplication::setWindowIcon(QIcon(":/icons/vireo.png"));
    auto* theme = new night;
    QApplication::setStyle(theme);
    QApplication::setPalette(theme->standardPalette());
    QToolTip::setPalette(theme->standardPalette());
    application->installEventFilter(new DoubleClickGuard(application.get()));
    QObject::connect(QApplication::clipboard(), &QClipboard::changed, restoreCopiedText);
    return application;
}

void preferOpenGL() {
    // Asked for where OpenGL does not work, this way of presenting crashes.
    if (!QOpenGLContext().create()) return;
    qputenv("QT_WIDGETS_RHI", "1");
    qputenv("QT_WIDGETS_RHI_BACKEND", "opengl");
}

} // namespace tarnwick::desktop
