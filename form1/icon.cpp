/*
 * Turns the compiled-in pixel arrays into one QIcon with a pixmap per size.
 */
#include "form1/icon.h"

#include <QImage>
#include <QPixmap>

#include "form1/window_icon_pixels.h"

namespace form1 {

QIcon windowIcon() {
    QIcon icon;
    // QImage borrows the array without copying it; rows of 32-bit pixels need no padding.
    for (const IconPixels& size : kWindowIconPixels)
        icon.addPixmap(QPixmap::fromImage(
            QImage(reinterpret_cast<const uchar*>(size.argb), size.side, size.side, QImage::Format_ARGB32)));
    return icon;
}

}  // namespace form1
