#include "runtime/qt_compat.h"

#ifdef __linux__
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QGuiApplication>
#else
#include <QX11Info>
#endif

namespace runtime {

xcb_connection_t* x11Connection() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
#else
    return nullptr;
#endif
#else
    return QX11Info::isPlatformX11() ? QX11Info::connection() : nullptr;
#endif
}

}  // namespace runtime
#endif
