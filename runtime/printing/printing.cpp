#include "runtime/printing/printing.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QWidget>

namespace runtime::printing {

namespace {

constexpr double kPixelsPerInch = 96.0;

// A printer for a job: counting in the pixels the sheet is painted in, where
// a picture the sheet holds plays back with its clip on the very pixels it
// was recorded with (lines and text stay vectors at any resolution), and
// named before a dialog opens, which names a file to print to after it.
void setUpFor(QPrinter& printer, const Job& job) {
    printer.setResolution(static_cast<int>(kPixelsPerInch));
    printer.setDocName(job.title);
}

// The sheet painted on the printer's page. The painter starts at the top-left
// corner of what can be printed; the sheet is laid out on the whole paper.
bool printOn(QPrinter& printer, const Job& job) {
    printer.setDocName(job.title);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const double scale = printer.resolution() / kPixelsPerInch;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    const Page page{paper.size() / scale,
                    QRectF((printable.topLeft() - paper.topLeft()) / scale, printable.size() / scale)};
    painter.scale(scale, scale);
    painter.translate(-page.printable.topLeft());
    job.paint(painter, page);
    return painter.end() && printer.printerState() != QPrinter::Error;
}

Outcome printInDialog(QWidget* parent, const Job& job) {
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
    if (dialog.exec() != QDialog::Accepted) return Outcome::Cancelled;
    if (!printOn(printer, job)) return Outcome::Failed;
    return Outcome::Printed;
}

void preview(QWidget* parent, const Job& job) {
    QPrinter printer;
    setUpFor(printer, job);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("printPreview"));
    dialog.setFont(job.dialogFont);
    // Qt opens it too small to read a page in; it gets most of the screen.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dialog.resize(screen->availableGeometry().size() * 0.8);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&job](QPrinter* shown) { printOn(*shown, job); });
    dialog.exec();
}

constexpr Module kModule{kModuleVersion, printInDialog, preview, printOn};

}  // namespace

}  // namespace runtime::printing

extern "C" Q_DECL_EXPORT const runtime::printing::Module* runtimePrintingModule() {
    return &runtime::printing::kModule;
}
