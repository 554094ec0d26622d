#pragma once

#include <QByteArray>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;
class QWidget;

// Printing and its preview, built as a module of its own that a program loads
// when it first prints: Qt's print support, and the printer system it talks
// to, cost a window that never prints nothing.
namespace runtime::printing {

// A sheet of paper in the pixels of the screen's 96 an inch, its top-left
// corner at the origin, and the part of it the printer can print on.
struct Page {
    QSizeF paper;
    QRectF printable;
};

// Paints one sheet; the painter counts in the page's pixels.
using SheetPainter = std::function<void(QPainter& painter, const Page& page)>;

// Writes a file whole or not at all, an older one staying as it was until
// then; false, with why in the program's words, when it could not.
using FileWriter = std::function<bool(const QString& path, const QByteArray& contents, QString* reason)>;

struct Job {
    QString title;  // the document's name in the printer's queue and in a PDF
    // The PDF file a print into a file is offered as, in the home folder: a
    // name, with no folder in it.
    QString fileName;
    SheetPainter paint;
    QFont dialogFont;  // of the dialogs, at the window's zoom
    // A print into a file is made aside and given to it for the file chosen.
    FileWriter writeFile;
};

enum class Outcome { Printed, Cancelled, Failed };

// How a print went, and why it failed where that is known.
struct Result {
    Outcome outcome = Outcome::Cancelled;
    QString reason;
};

// What the module gives: the functions, and the version of this header it was
// built against, which a program checks before it calls them.
struct Module {
    int version;
    // Qt's print dialog on the printer's default paper, then the sheet.
    Result (*printInDialog)(QWidget* parent, const Job& job);
    // Qt's preview of the sheet, from which it can be printed too: how that
    // print went, Cancelled when the preview closed without one.
    Result (*preview)(QWidget* parent, const Job& job);
    // The sheet on a printer already set up, as the dialogs print it.
    Result (*printOn)(QPrinter& printer, const Job& job);
};

inline constexpr int kModuleVersion = 3;
inline constexpr const char* kModuleEntry = "runtimePrintingModule";

}  // namespace runtime::printing
