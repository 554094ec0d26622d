#include "runtime/printing/printing.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryFile>
#include <QWidget>

namespace runtime::printing {

namespace {

constexpr double kPixelsPerInch = 96.0;

// A printer for a job, counting in the pixels the sheet is painted in, where
// a picture the sheet holds plays back with its clip on the very pixels it
// was recorded with (lines and text stay vectors at any resolution). Qt's
// dialog offers to print into a file named as the document is when it opens:
// the name a file can take, which the job's title, with a fraction's bar in
// it, is not.
void setUpFor(QPrinter& printer, const Job& job) {
    printer.setResolution(static_cast<int>(kPixelsPerInch));
    printer.setDocName(job.fileName);
}

// Points in one of a page layout's units, as Qt counts them.
double pointsPer(QPageLayout::Unit unit) {
    switch (unit) {
        case QPageLayout::Millimeter: return 72 / 25.4;
        case QPageLayout::Inch: return 72;
        case QPageLayout::Pica: return 12;
        case QPageLayout::Didot: return 1.065826771;
        case QPageLayout::Cicero: return 12.789921252;
        case QPageLayout::Point: break;
    }
    return 1;
}

// The paper and its printable part in the page layout's own unit, in which
// the paper's size and the margins are exact. The printer's rectangles round
// them to whole points, the paper on every Qt and the margins on Qt 6.4 alone,
// so that a picture scaled to the printable width came out narrower, by up to
// a fifth of a millimetre, and by a different amount on each Qt.
Page pageOf(const QPageLayout& layout) {
    const double pixels = pointsPer(layout.units()) * kPixelsPerInch / 72;
    const QRectF paper = layout.fullRect();
    const QRectF printable = layout.paintRect();
    return {paper.size() * pixels, QRectF(printable.topLeft() * pixels, printable.size() * pixels)};
}

// The sheet painted on the printer's page, the document named by the job's
// title in the printer's queue and in the PDF while it prints, and by its file
// again for a dialog that opens later, as the preview's does. The painter
// starts at the top-left corner of what can be printed; the sheet is laid out
// on the whole paper.
bool paintSheet(QPrinter& printer, const Job& job) {
    printer.setDocName(job.title);
    QPainter painter;
    bool printed = painter.begin(&printer);
    if (printed) {
        const double scale = printer.resolution() / kPixelsPerInch;
        const QPointF origin = printer.pageRect(QPrinter::DevicePixel).topLeft() -
                               printer.paperRect(QPrinter::DevicePixel).topLeft();
        const Page page = pageOf(printer.pageLayout());
        painter.scale(scale, scale);
        painter.translate(-origin / scale);
        job.paint(painter, page);
        printed = painter.end() && printer.printerState() != QPrinter::Error;
    }
    printer.setDocName(job.fileName);
    return printed;
}

// Whether the printer writes a PDF file itself, rather than giving the sheet
// to a printer's queue or to the preview's pages.
bool printsIntoAFile(QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && printer.paintEngine() &&
           printer.paintEngine()->type() == QPaintEngine::Pdf;
}

// Where the printer may write into the temporary file. On Linux that is the
// file as the program holds it open, which leaves it without a name in any
// folder: it goes with the program even if the program is killed midway.
QString writablePathOf(QTemporaryFile& file) {
#ifdef Q_OS_LINUX
    QString held = QStringLiteral("/proc/self/fd/%1").arg(file.handle());
    if (QFileInfo::exists(held)) return held;
#endif
    return file.fileName();
}

// Qt writes a PDF file straight over the one chosen and tells nothing of a
// write that failed, leaving a file cut short. The sheet goes into a file of
// the program's own first, and from there, once whole, to the file chosen
// through the job's writer, which leaves an older file as it was until the
// new one is whole, and says why it could not.
Result printIntoFile(QPrinter& printer, const Job& job) {
    const QString chosen = printer.outputFileName();
    QTemporaryFile aside(QDir::tempPath() + QStringLiteral("/lineplot-XXXXXX.pdf"));
    if (!aside.open()) return {Outcome::Failed, {}};
    printer.setOutputFileName(writablePathOf(aside));
    const bool printed = paintSheet(printer, job);
    printer.setOutputFileName(chosen);
    const QByteArray pdf = aside.readAll();
    // A PDF file ends with its end mark; one without it was cut short, as on
    // a full disk.
    if (!printed || !pdf.trimmed().endsWith("%%EOF")) return {Outcome::Failed, {}};
    QString reason;
    if (!job.writeFile(chosen, pdf, &reason)) return {Outcome::Failed, reason};
    return {Outcome::Printed, {}};
}

Result printOn(QPrinter& printer, const Job& job) {
    if (printsIntoAFile(printer)) return printIntoFile(printer, job);
    return {paintSheet(printer, job) ? Outcome::Printed : Outcome::Failed, {}};
}

Result printInDialog(QWidget* parent, const Job& job) {
    QPrinter printer;
    setUpFor(printer, job);
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("printDialog"));
    dialog.setFont(job.dialogFont);
    // One sheet: the pages to print and their order mean nothing here.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted) return {Outcome::Cancelled, {}};
    return printOn(printer, job);
}

// The preview paints its pages through the same request as the print made
// from it, which comes last and closes it as accepted.
Result preview(QWidget* parent, const Job& job) {
    QPrinter printer;
    setUpFor(printer, job);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("printPreview"));
    dialog.setFont(job.dialogFont);
    // Qt opens it too small to read a page in; it gets most of the screen.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dialog.resize(screen->availableGeometry().size() * 0.8);
    Result printed;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&job, &printed](QPrinter* shown) { printed = printOn(*shown, job); });
    if (dialog.exec() != QDialog::Accepted) return {Outcome::Cancelled, {}};
    return printed;
}

constexpr Module kModule{kModuleVersion, printInDialog, preview, printOn};

}  // namespace

}  // namespace runtime::printing

extern "C" Q_DECL_EXPORT const runtime::printing::Module* runtimePrintingModule() {
    return &runtime::printing::kModule;
}
