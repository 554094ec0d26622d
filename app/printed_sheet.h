#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/controls.h"
#include "runtime/printing/printing.h"

class QPainter;

// The picture on paper: a sheet with the picture at its true size, the
// equations of its lines under it, and the table of values while it is shown.
namespace app {

using runtime::PictureBox;

// What a printed sheet holds besides the picture.
struct SheetText {
    std::vector<std::string> equations;  // of the lines shown, oldest first
    std::optional<runtime::TableContents> table;
};

// Where the picture stands on a page, in the page's pixels: at its size on
// the screen, which the layout's twips make its true size on paper, centred
// on the paper at the top of what can be printed. Only a paper too narrow for
// it has it made smaller, to the width that can be printed.
QRectF pictureOnSheet(const runtime::printing::Page& page, QSize picture);

// Paints the sheet on a page whose painter counts in the page's pixels.
void paintSheet(QPainter& painter, const runtime::printing::Page& page, const PictureBox& box,
                const SheetText& text);

// «График y = 1/3x + 5»: the picture's name in a printer's queue and in a
// PDF, and, as a file can take it, the name of its file.
QString pictureTitle(const PictureBox& box);

// The sheet as a job for the printing module, titled with the picture's name;
// printed into a file, it is offered as «График y = 1∕3x + 5.pdf» and written
// as a save writes a file.
runtime::printing::Job printJob(const PictureBox& box, const SheetText& text);

// What asks how to print a job and prints it: by default the printing
// module's dialog. An empty one restores that.
using PrintDialog =
    std::function<runtime::printing::Result(QWidget* parent, const runtime::printing::Job& job)>;
void setPrintDialog(PrintDialog dialog);

// Qt's print dialog in Russian, on the printer's default paper, then the
// sheet; a failure is told in a message box, with why where that is known, as
// a failed save tells it. The printing module is loaded on the first use of
// either. Both do nothing while the panel is hidden.
void printPicture(const PictureBox& box, const SheetText& text);
// Qt's preview of the sheet, in Russian, from which it can be printed too.
void previewPicture(const PictureBox& box, const SheetText& text);

}  // namespace app
