#pragma once

// What the tests write alike for Qt 6 and Qt 5.15, where Qt 5.15's Qt Test
// or containers lack what Qt 6 has; each says which version it is for.

#include <QString>
#include <QtGlobal>
#include <QtTest>

#include <string_view>

// Qt 5.15 (and Qt 6 before 6.3) has the check with its arguments the other
// way round.
#if QT_VERSION < QT_VERSION_CHECK(6, 3, 0)
#define QVERIFY_THROWS_EXCEPTION(exceptiontype, ...) QVERIFY_EXCEPTION_THROWN((__VA_ARGS__), exceptiontype)
#endif

// A UTF-8 text of the standard library as a QString: Qt 5.15's fromUtf8 takes
// no std::string_view.
inline QString qStringFromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<QString::size_type>(text.size()));
}

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QMarginsF>
// A test datum; Qt 6 declares it itself.
Q_DECLARE_METATYPE(QMarginsF)
#endif

#ifdef QT_GUI_LIB
#include <QNativeGestureEvent>
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QPointingDevice>
#endif

#include <memory>

// A touchpad's gesture of two fingers as the platform sends it. Qt 6's event
// names its QPointingDevice and the fingers; Qt 5.15's takes a QTouchDevice,
// which nothing here reads.
inline std::unique_ptr<QNativeGestureEvent> twoFingerGesture(Qt::NativeGestureType type, QPointF local,
                                                             QPointF global, double value) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return std::make_unique<QNativeGestureEvent>(type, QPointingDevice::primaryPointingDevice(), 2, local,
                                                 local, global, value, QPointF());
#else
    return std::make_unique<QNativeGestureEvent>(type, nullptr, local, local, global, value, 0UL, quint64{0});
#endif
}
#endif

// How far from white, in each channel, a caption's glyphs may fringe the
// panel where the same text set alone on white leaves it white: Qt 5.15
// blends text into a widget a level or two darker at the glyphs' edges than
// into an image; Qt 6 blends both alike.
constexpr int kGlyphFringeLevels = QT_VERSION >= QT_VERSION_CHECK(6, 0, 0) ? 0 : 2;

// Qt's offscreen platform, on which the in-process tests run, has one screen
// of 800 × 800 px on Qt 6, and of 800 × 600 px on Qt 5.15, which reads no
// configuration for it.
constexpr int kOffscreenScreenHeight = QT_VERSION >= QT_VERSION_CHECK(6, 0, 0) ? 800 : 600;
