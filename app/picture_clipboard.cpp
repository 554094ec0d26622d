/*
 * Encodes the panel's picture first and touches the clipboard only when that has worked, so a
 * failure leaves what the clipboard held.
 */
#include "app/picture_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

#include "app/picture_rendering.h"
#include "runtime/pixels.h"

namespace app {

using namespace runtime;

void copyPicture(const PictureBox& box) {
    if (!box.visible()) return;
    const std::optional<QByteArray> png = encodePicture(box, PictureFormat::Png);
    if (!png) return;
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("image/png"), *png);
    data->setText(toQString(box.description()));
    // The clipboard takes over the data, hence release().
    QGuiApplication::clipboard()->setMimeData(data.release());
}

}  // namespace app
