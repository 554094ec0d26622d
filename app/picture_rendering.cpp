#include "app/picture_rendering.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QWidget>

#include <cmath>

#include "app/file_writing.h"
#include "runtime/pixels.h"

namespace app {

using namespace runtime;

namespace {

constexpr int kPictureScale = 2;
constexpr double kMetresPerInch = 0.0254;

// The name given for the image format keeps Qt from trying every image plugin
// it has on the way.
bool writePng(const QImage& image, QIODevice& device) {
    QImageWriter writer(&device, "png");
    return writer.write(image);
}

// One page the size of the panel, at the screen's 96 pixels an inch, so that the
// panel's pixel sizes and fonts keep their size on paper.
bool writePdf(const PictureBox& box, QIODevice& device) {
    const QSize size = box.pictureSize();
    QPdfWriter pdf(&device);
    pdf.setResolution(static_cast<int>(kPixelsPerInch));
    pdf.setTitle(toQString(box.equation()));
    pdf.setCreator(box.widget()->window()->windowTitle());
    const QSizeF inches(size.width() / kPixelsPerInch, size.height() / kPixelsPerInch);
    pdf.setPageLayout(QPageLayout(QPageSize(inches, QPageSize::Inch), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&pdf)) return false;
    box.render(painter);
    return painter.end();
}

}  // namespace

QImage renderPicture(const PictureBox& box) {
    QImage image(box.pictureSize() * kPictureScale, QImage::Format_RGB32);
    image.setDevicePixelRatio(kPictureScale);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        box.render(painter);
    }
    // A document that honours the resolution places the picture at the size
    // the panel has on the screen.
    image.setDevicePixelRatio(1);
    const int dotsPerMetre = static_cast<int>(std::lround(kPixelsPerInch * kPictureScale / kMetresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

std::optional<QByteArray> encodePicture(const PictureBox& box, PictureFormat format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool made =
        format == PictureFormat::Pdf ? writePdf(box, buffer) : writePng(renderPicture(box), buffer);
    if (!made) return std::nullopt;
    return bytes;
}

bool writePicture(const PictureBox& box, const SaveTarget& target, QString* reason) {
    return writeFileWhole(
        target.path, [&box, &target] { return encodePicture(box, target.format); }, reason);
}

}  // namespace app
