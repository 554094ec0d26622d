/*
 * Lays out the picture, the equations and the table on a page, and hands that page to whatever
 * prints it. Painting runs downwards: the picture's rectangle is worked out first, it then serves
 * as the column for the text, and each part starts where the one above ended. The same painting is
 * wrapped into a job, which goes to the dialog set in place of the module's or to the printing
 * module, for its dialog or its preview. Failures from either route end in one message box.
 */
#include "app/printed_sheet.h"

#include <QPainter>
#include <QPicture>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <optional>

#include "app/file_writing.h"
#include "app/modules.h"
#include "app/russian_qt_texts.h"
#include "runtime/application_state.h"
#include "runtime/form.h"
#include "runtime/pixels.h"

namespace app {

namespace {

using runtime::printing::Page;

// At 96 pixels an inch this is about 3.78, so the 15 mm margin comes to about 57 pixels and the 6
// mm gap to about 23.
constexpr double kPixelsPerMillimetre = runtime::kPixelsPerInch / 25.4;
// A sheet that can be printed to its very edge still keeps the margins of a
// school worksheet.
constexpr double kLeastMargin = 15 * kPixelsPerMillimetre;
constexpr double kGapBelowPicture = 6 * kPixelsPerMillimetre;
constexpr double kTextPoints = 12;
constexpr double kTablePoints = 11;
// The equations' column takes this much of the table's width, the values
// share the rest.
constexpr double kHeaderColumnShare = 0.4;
constexpr QColor kRuleGrey{96, 96, 96};
constexpr QColor kHeaderFill{232, 232, 232};

QFont sheetFont(double points, bool bold = false) {
    return runtime::toQFont(runtime::Font{.points = points, .bold = bold});
}

// The sheet's text lines, from top, each the height of its font's line.
double paintEquations(QPainter& painter, const QRectF& column, double top, const SheetText& text) {
    // The font goes in before the metrics are read, because the painter measures with the font it
    // holds.
    painter.setFont(sheetFont(kTextPoints));
    const double lineHeight = painter.fontMetrics().lineSpacing();
    for (const std::string& equation : text.equations) {
        painter.drawText(QRectF(column.left(), top, column.width(), lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, runtime::toQString(equation));
        top += lineHeight;
    }
    // This is the bottom of the last equation, or the top unchanged when there are none.
    return top;
}

// The text is drawn with the pen the caller left, so the grey pen for the rules is set only after
// the last text.
void paintTable(QPainter& painter, const QRectF& column, double top, const runtime::TableContents& table) {
    // Without columns the cell width below would be a division by zero.
    if (table.columns.empty()) return;
    const QFont plain = sheetFont(kTablePoints), bold = sheetFont(kTablePoints, true);
    painter.setFont(plain);
    const double rowHeight = painter.fontMetrics().lineSpacing() * 1.6;
    const double padding = painter.fontMetrics().averageCharWidth();
    const double headerWidth = column.width() * kHeaderColumnShare;
    // In a column 500 wide with four value columns, the headers take 200 and each value cell (500
    // - 200) / 4 = 75.
    const double cellWidth = (column.width() - headerWidth) / static_cast<double>(table.columns.size());
    // Row 0 is the heading row and cell 0 the equations' column, so values start at 1 in both
    // directions. With the widths above, cell 3 starts 200 + 2 * 75 = 350 from the left.
    const auto cellAt = [&](std::size_t row, std::size_t cell) {
        const double left =
            cell == 0 ? column.left() : column.left() + headerWidth + cellWidth * double(cell - 1);
        return QRectF(left, top + rowHeight * double(row), cell == 0 ? headerWidth : cellWidth, rowHeight);
    };
    const std::size_t rows = table.rows.size() + 1;
    // The fill comes before the headings and rules, which it would otherwise cover.
    painter.fillRect(QRectF(column.left(), top, column.width(), rowHeight), kHeaderFill);
    painter.setFont(bold);
    // Starting at 1 leaves the corner cell blank.
    for (std::size_t cell = 1; cell <= table.columns.size(); ++cell)
        painter.drawText(cellAt(0, cell), Qt::AlignCenter | Qt::TextSingleLine,
                         runtime::toQString(table.columns[cell - 1]));
    for (std::size_t row = 1; row < rows; ++row) {
        const runtime::TableContents::Row& values = table.rows[row - 1];
        painter.setFont(plain);
        painter.drawText(cellAt(row, 0).adjusted(padding, 0, -padding, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         runtime::toQString(values.header));
        // A row with too few values leaves its last cells blank; values beyond the columns are
        // dropped, as they would land right of the table.
        for (std::size_t cell = 1; cell <= values.cells.size() && cell <= table.columns.size(); ++cell)
            painter.drawText(cellAt(row, cell), Qt::AlignCenter | Qt::TextSingleLine,
                             runtime::toQString(values.cells[cell - 1]));
    }
    painter.setPen(QPen(kRuleGrey, 1));
    painter.setBrush(Qt::NoBrush);
    for (std::size_t row = 0; row <= rows; ++row) {
        const double y = top + rowHeight * double(row);
        painter.drawLine(QPointF(column.left(), y), QPointF(column.right(), y));
    }
    const double bottom = top + rowHeight * double(rows);
    // Four value columns make six vertical rules. The last takes the column's own right edge, not
    // a sum of widths, so rounding cannot part it from the ends of the horizontal rules.
    for (std::size_t cell = 0; cell <= table.columns.size() + 1; ++cell) {
        const double x = cell == table.columns.size() + 1 ? column.right() : cellAt(0, cell).left();
        painter.drawLine(QPointF(x, top), QPointF(x, bottom));
    }
}

const runtime::printing::Module* printingModule() {
    return applicationModule<runtime::printing::Module>(
        LINEPLOT_PRINTING_MODULE, runtime::printing::kModuleEntry, runtime::printing::kModuleVersion);
}

// Returns null once the user has been told, so a caller only has to stop.
const runtime::printing::Module* printingModuleOrSay(QWidget* window) {
    const runtime::printing::Module* module = printingModule();
    if (!module) runtime::messageBox(window, "Печать недоступна: модуль печати не установлен.");
    return module;
}

// The application object's, so that a test's dialog goes with its application.
PrintDialog& printDialog() {
    return runtime::ofApplication<PrintDialog>();
}

// Outcomes other than Failed pass in silence.
void tellFailure(QWidget* window, const runtime::printing::Result& result) {
    if (result.outcome != runtime::printing::Outcome::Failed) return;
    QString text = QStringLiteral("Не удалось напечатать рисунок.");
    if (!result.reason.isEmpty()) text += u'\n' + result.reason;
    runtime::messageBox(window, text.toStdString());
}

}  // namespace

void setPrintDialog(PrintDialog dialog) {
    printDialog() = std::move(dialog);
}

// The picture's width must not be zero, since the height is divided by it. On paper 800 wide with
// 700 printable, a 1000 by 500 picture becomes 700 by 350 and starts at (800 - 700) / 2 = 50.
QRectF pictureOnSheet(const Page& page, QSize picture) {
    const double width = std::min<double>(picture.width(), page.printable.width());
    const double height = picture.height() * width / picture.width();
    const double top = std::max(page.printable.top(), kLeastMargin);
    return {(page.paper.width() - width) / 2, top, width, height};
}

void paintSheet(QPainter& painter, const Page& page, const PictureBox& box, const SheetText& text) {
    const QSize size = box.pictureSize();
    const QRectF picture = pictureOnSheet(page, size);
    // Qt renders a widget straight onto a printer as one image; recorded
    // first, its lines and text reach the paper as vectors.
    QPicture recorded;
    {
        // The recorder has to end before the recording is played, hence its own block.
        QPainter recorder(&recorded);
        box.render(recorder);
    }
    painter.save();
    painter.translate(picture.topLeft());
    painter.scale(picture.width() / size.width(), picture.height() / size.height());
    // A picture plays itself enlarged by the ratio of its device's resolution
    // to its own, which the painter's scale already stands for.
    const QPaintDevice& device = *painter.device();
    // A recording at 96 dots an inch played at 1200 would grow 12.5 times; the factor 96 / 1200 =
    // 0.08 cancels that.
    painter.scale(double(recorded.logicalDpiX()) / device.logicalDpiX(),
                  double(recorded.logicalDpiY()) / device.logicalDpiY());
    painter.drawPicture(0, 0, recorded);
    painter.restore();
    // The restore brought back the caller's pen along with its scale, so the text's colour is set
    // here.
    painter.setPen(Qt::black);
    double top = paintEquations(painter, picture, picture.bottom() + kGapBelowPicture, text);
    if (text.table) paintTable(painter, picture, top + kGapBelowPicture, *text.table);
}

QString pictureTitle(const PictureBox& box) {
    return QStringLiteral("График ") + runtime::toQString(box.equation());
}

// The job holds a reference to the box, which must outlive it, but its own copy of the text.
runtime::printing::Job printJob(const PictureBox& box, const SheetText& text) {
    return {pictureTitle(box), fileNameOf(pictureTitle(box)) + QStringLiteral(".pdf"),
            [&box, text](QPainter& painter, const Page& page) { paintSheet(painter, page, box, text); },
            runtime::popupFont(box.widget()),
            [](const QString& path, const QByteArray& pdf, QString* reason) {
                // The bytes are already made, so this maker, unlike encodePicture, cannot come
                // back with nothing.
                return writeFileWhole(
                    path, [&pdf] { return std::optional<QByteArray>(pdf); }, reason);
            }};
}

void printPicture(const PictureBox& box, const SheetText& text) {
    if (!box.visible()) return;
    QWidget* window = box.widget()->window();
    runtime::printing::Result result;
    // With a dialog set, the printing module is not asked for at all.
    if (printDialog()) {
        result = printDialog()(window, printJob(box, text));
    } else {
        const runtime::printing::Module* module = printingModuleOrSay(window);
        if (!module) return;
        const RussianQtTexts russian;
        result = module->printInDialog(window, printJob(box, text));
    }
    tellFailure(window, result);
}

void previewPicture(const PictureBox& box, const SheetText& text) {
    if (!box.visible()) return;
    QWidget* window = box.widget()->window();
    const runtime::printing::Module* module = printingModuleOrSay(window);
    if (!module) return;
    runtime::printing::Result result;
    {
        // The block puts the previous locale back before a failure is told.
        const RussianQtTexts russian;
        result = module->preview(window, printJob(box, text));
    }
    tellFailure(window, result);
}

}  // namespace app
