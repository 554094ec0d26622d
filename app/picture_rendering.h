#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

#include "runtime/controls.h"

// The panel's picture made for taking out of the program: an image at twice
// its size, a PNG or a PDF, and a file of either written whole.
namespace app {

using runtime::PictureBox;

// The panel drawn afresh at twice its size, so that it prints crisp: lines and
// text are drawn at that size, not enlarged from the screen's pixels.
QImage renderPicture(const PictureBox& box);

enum class PictureFormat { Png, Pdf };

struct SaveTarget {
    QString path;
    PictureFormat format = PictureFormat::Png;
};

// The picture as the bytes of its file; nothing if it could not be made.
std::optional<QByteArray> encodePicture(const PictureBox& box, PictureFormat format);

// Writes the picture as PNG, or as PDF with its lines and text as vectors.
// The file appears only once it is whole; on failure nothing is left there
// and reason says why, in Russian.
bool writePicture(const PictureBox& box, const SaveTarget& target, QString* reason);

}  // namespace app
