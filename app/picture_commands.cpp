/*
 * Turns the panel's picture into PNG or PDF bytes for the clipboard or a file, and offers this and
 * the panel's other commands as a context menu. Copying and saving both go through
 * encodePicture(), which paints the panel afresh into memory. Saving first asks the current
 * chooser for a path and format, then lets writeFileWhole() call back for the bytes. The folder of
 * the last successful save is kept by the menu object and handed to savePicture() each time.
 */
#include "app/picture_commands.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMenu>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>
#include <memory>

#include "app/file_writing.h"
#include "app/russian_qt_texts.h"
#include "runtime/controls.h"
#include "runtime/form.h"
#include "runtime/pixels.h"
#include "runtime/qt_compat.h"

namespace app {

using namespace runtime;

namespace {

// Image pixels to one panel pixel along each side: a 400 by 300 panel gives an image of 800 by
// 600.
constexpr int kPictureScale = 2;
constexpr double kMetresPerInch = 0.0254;

constexpr QStringView kPngFilter = u"Рисунок PNG (*.png)";
constexpr QStringView kPdfFilter = u"Документ PDF (*.pdf)";

QString suffixOf(PictureFormat format) {
    return format == PictureFormat::Pdf ? QStringLiteral("pdf") : QStringLiteral("png");
}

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
    // At this resolution one painter unit is one panel pixel, so render() draws in panel
    // coordinates. A panel of 480 by 288 makes a page of 5 by 3 inches.
    pdf.setResolution(static_cast<int>(kPixelsPerInch));
    pdf.setTitle(toQString(box.equation()));
    pdf.setCreator(box.widget()->window()->windowTitle());
    const QSizeF inches(size.width() / kPixelsPerInch, size.height() / kPixelsPerInch);
    pdf.setPageLayout(QPageLayout(QPageSize(inches, QPageSize::Inch), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&pdf)) return false;
    box.render(painter);
    // Ending the painter finishes the document in the device; the bytes are complete only after
    // this.
    return painter.end();
}

// Qt's file dialog keeps its history and last folder in Qt's own settings file,
// and makes ~/.config for it. The program keeps nothing between runs, so the
// dialog's settings go where no folder can ever be made: it then reads nothing
// and writes nothing, not even a lock file.
constexpr QStringView kNoSettingsFolder = u"/dev/null";

// Made at first use and handed out by reference, so that setSaveTargetChooser() can replace it for
// the saves that follow.
SaveTargetChooser& saveTargetChooser() {
    static SaveTargetChooser chooser = chooseSaveTargetInDialog;
    return chooser;
}

// The name's own suffix, in either case, wins over the file type picked: "a.PDF" under the PNG
// filter is written as PDF. Any other suffix leaves it to the filter, so "a.txt" under the PDF
// filter holds a PDF.
PictureFormat formatOf(const QString& path, const QString& filter) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == suffixOf(PictureFormat::Pdf)) return PictureFormat::Pdf;
    if (suffix == suffixOf(PictureFormat::Png)) return PictureFormat::Png;
    return filter == kPdfFilter ? PictureFormat::Pdf : PictureFormat::Png;
}

}  // namespace

// Paints the panel anew at the larger scale rather than enlarging its screen pixels. While
// painting, the device pixel ratio lets render() keep to panel coordinates.
QImage renderPicture(const PictureBox& box) {
    QImage image(box.pictureSize() * kPictureScale, QImage::Format_RGB32);
    image.setDevicePixelRatio(kPictureScale);
    // A new QImage holds undefined pixels, so the ground is laid before anything is drawn.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        box.render(painter);
    }
    // A document that honours the resolution places the picture at the size
    // the panel has on the screen.
    image.setDevicePixelRatio(1);
    // 96 pixels an inch times 2, over 0.0254 metres, is 7559.06 and rounds to 7559 dots a metre.
    const int dotsPerMetre = static_cast<int>(std::lround(kPixelsPerInch * kPictureScale / kMetresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

// The picture as the bytes of its file; nothing if it could not be made.
std::optional<QByteArray> encodePicture(const PictureBox& box, PictureFormat format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed attempt may leave part of its output in the buffer, so the bytes are given out only
    // on success.
    const bool made =
        format == PictureFormat::Pdf ? writePdf(box, buffer) : writePng(renderPicture(box), buffer);
    if (!made) return std::nullopt;
    return bytes;
}

void copyPicture(const PictureBox& box) {
    if (!box.visible()) return;
    const std::optional<QByteArray> png = encodePicture(box, PictureFormat::Png);
    if (!png) return;
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("image/png"), *png);
    data->setText(toQString(box.description()));
    QGuiApplication::clipboard()->setMimeData(data.release());
}

// The picture is encoded inside the call, after the file has opened, so a place that cannot be
// opened costs no rendering. False covers a failed encoding as well as a failed write.
bool writePicture(const PictureBox& box, const SaveTarget& target, QString* reason) {
    return writeFileWhole(
        target.path, [&box, &target] { return encodePicture(box, target.format); }, reason);
}

// The system may name a pictures folder that does not exist, or none at all; the home folder
// stands in for both.
QString picturesFolder() {
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures;
    return QDir::homePath();
}

// A bar in the title would read as a folder: "1/3x" leaves fileNameOf() with a division slash. The
// suffix matches the filter the dialog lists first.
QString suggestedFileName(const PictureBox& box) {
    return fileNameOf(pictureTitle(box)) + QStringLiteral(".png");
}

std::optional<SaveTarget> chooseSaveTargetInDialog(QWidget* parent, const QString& folder,
                                                   const QString& fileName) {
    // Made before the dialog and so destroyed after it, to cover the dialog's whole life.
    const RussianQtTexts russian;
    // Comes before the dialog is built, since QFileDialog reads its settings while being set up.
    // The path holds for the whole process, not for this dialog alone.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, kNoSettingsFolder.toString());
    // Qt's own dialog rather than the desktop's, which would speak the
    // system's language.
    QFileDialog dialog(parent, QStringLiteral("Сохранить рисунок"));
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setFont(popupFont(parent));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Имя файла:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Тип файла:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Сохранить"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
    dialog.setNameFilters({kPngFilter.toString(), kPdfFilter.toString()});
    // Matches the PNG filter, which is first in the list and so selected at the start; the
    // connection below keeps the two in step.
    dialog.setDefaultSuffix(suffixOf(PictureFormat::Png));
    dialog.setDirectory(folder);
    dialog.selectFile(fileName);

    // The dialog gives a typed name the suffix of the file type chosen, and
    // takes a name without one as being of that type.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(suffixOf(filter == kPdfFilter ? PictureFormat::Pdf : PictureFormat::Png));
    });

    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    return SaveTarget{chosen.first(), formatOf(chosen.first(), dialog.selectedNameFilter())};
}

// An empty chooser brings the dialog back, so savePicture() always has something to call.
void setSaveTargetChooser(SaveTargetChooser chooser) {
    saveTargetChooser() = chooser ? std::move(chooser) : SaveTargetChooser(chooseSaveTargetInDialog);
}

// lastFolder gives the folder to start in and takes that of the file saved. Cancelling or a failed
// write leaves it as it was.
void savePicture(const PictureBox& box, QString& lastFolder) {
    if (!box.visible()) return;
    QWidget* panel = box.widget();
    // A folder removed since the last save, or none remembered yet, gives way to the pictures
    // folder.
    const QString folder = QFileInfo(lastFolder).isDir() ? lastFolder : picturesFolder();
    const std::optional<SaveTarget> target =
        saveTargetChooser()(panel->window(), folder, suggestedFileName(box));
    if (!target) return;
    QString reason;
    if (writePicture(box, *target, &reason)) {
        lastFolder = QFileInfo(target->path).absolutePath();
        return;
    }
    // Both values go in with one arg() call, which does not search the text it has put in: a file
    // named "a%2.png" keeps its "%2".
    const QString text =
        QStringLiteral("Не удалось сохранить файл «%1».\n%2").arg(QFileInfo(target->path).fileName(), reason);
    messageBox(panel->window(), text.toStdString());
}

// The panel is the parent of the actions and the context of the connections, so both go with it.
// The connected functions hold box by reference, and those for saving and comparing hold this, so
// both objects must last as long as the actions can fire.
PictureMenu::PictureMenu(const PictureBox& box, QWidget* panel, Handlers handlers)
    : panel_(panel),
      copy_(new QAction(QStringLiteral("Копировать рисунок"), panel)),
      save_(new QAction(QStringLiteral("Сохранить рисунок…"), panel)),
      print_(new QAction(QStringLiteral("Печать…"), panel)),
      preview_(new QAction(QStringLiteral("Предварительный просмотр…"), panel)),
      grid_(new QAction(QStringLiteral("Сетка"), panel)),
      table_(new QAction(QStringLiteral("Таблица значений"), panel)),
      contrast_(new QAction(QStringLiteral("Контрастные цвета"), panel)),
      compare_(new QAction(QStringLiteral("Сравнивать графики"), panel)),
      clear_(new QAction(QStringLiteral("Очистить"), panel)),
      // The window has the key already: the item only shows it.
      fit_(new QAction(QStringLiteral("По размеру окна\tCtrl+9"), panel)),
      listen_(new QAction(QStringLiteral("Прослушать график"), panel)) {
    listen_->setObjectName(QStringLiteral("listenToGraph"));
    listen_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    listen_->setToolTip(
        QStringLiteral("Прослушать график: Ctrl+L, или пробел на графике; ещё раз — остановить"));
    if (handlers.listen) QObject::connect(listen_, &QAction::triggered, panel, std::move(handlers.listen));
    fit_->setObjectName(QStringLiteral("fitToWindow"));
    if (handlers.fitToWindow)
        QObject::connect(fit_, &QAction::triggered, panel, std::move(handlers.fitToWindow));
    copy_->setObjectName(QStringLiteral("copyPicture"));
    copy_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    save_->setObjectName(QStringLiteral("savePicture"));
    save_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    print_->setObjectName(QStringLiteral("printPicture"));
    print_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    preview_->setObjectName(QStringLiteral("previewPicture"));
    grid_->setObjectName(QStringLiteral("showGrid"));
    grid_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    grid_->setCheckable(true);
    table_->setObjectName(QStringLiteral("showTable"));
    table_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    table_->setCheckable(true);
    contrast_->setObjectName(QStringLiteral("contrastColours"));
    contrast_->setCheckable(true);
    compare_->setObjectName(QStringLiteral("compareGraphs"));
    compare_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    compare_->setCheckable(true);
    clear_->setObjectName(QStringLiteral("clearGraphs"));
    clear_->setShortcut(QKeySequence(Qt::Key_Delete));
    // An action answers its shortcut only through a widget it is added to, so this makes the keys
    // work before the menu is built.
    for (QAction* action :
         {copy_, save_, print_, preview_, grid_, table_, contrast_, compare_, clear_, listen_}) {
        // Qt passes a window shortcut on only while the panel can be seen.
        action->setShortcutContext(Qt::WindowShortcut);
        panel->addAction(action);
    }
    // Delete keeps its meaning in the entry boxes.
    clear_->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(copy_, &QAction::triggered, panel, [&box] { copyPicture(box); });
    QObject::connect(save_, &QAction::triggered, panel, [this, &box] { savePicture(box, saveFolder_); });
    // Called when printing or preview is asked for, so the sheet carries the text of that moment;
    // without a handler it gets an empty SheetText.
    const auto sheet = [made = std::move(handlers.sheet)] { return made ? made() : SheetText{}; };
    QObject::connect(print_, &QAction::triggered, panel, [&box, sheet] { printPicture(box, sheet()); });
    QObject::connect(preview_, &QAction::triggered, panel, [&box, sheet] { previewPicture(box, sheet()); });
    if (handlers.gridToggled)
        QObject::connect(grid_, &QAction::toggled, panel, std::move(handlers.gridToggled));
    if (handlers.tableToggled)
        QObject::connect(table_, &QAction::toggled, panel, std::move(handlers.tableToggled));
    if (handlers.contrastToggled)
        QObject::connect(contrast_, &QAction::toggled, panel, std::move(handlers.contrastToggled));
    // copy_ shows the state of the whole group, which setEnabled() switches together. Clearing is
    // offered only while comparing, and that is settled before the handler runs.
    QObject::connect(compare_, &QAction::toggled, panel,
                     [this, toggled = std::move(handlers.compareToggled)](bool on) {
                         clear_->setEnabled(on && copy_->isEnabled());
                         if (toggled) toggled(on);
                     });
    if (handlers.cleared) QObject::connect(clear_, &QAction::triggered, panel, std::move(handlers.cleared));
    clear_->setEnabled(false);
}

// The check of compare_ survives being disabled, so clear_ comes back with the rest if comparing
// was on. fit_ is left alone and stays available.
void PictureMenu::setEnabled(bool enabled) {
    copy_->setEnabled(enabled);
    save_->setEnabled(enabled);
    print_->setEnabled(enabled);
    preview_->setEnabled(enabled);
    grid_->setEnabled(enabled);
    table_->setEnabled(enabled);
    contrast_->setEnabled(enabled);
    listen_->setEnabled(enabled);
    compare_->setEnabled(enabled);
    clear_->setEnabled(enabled && compare_->isChecked());
}

// The menu is built once and holds the very actions the shortcuts use, so their checks and
// disabled states show in it without copying.
void PictureMenu::showMenu(const QPoint& globalPosition) {
    if (!menu_) {
        menu_ = new QMenu(panel_);
        menu_->setObjectName(QStringLiteral("pictureMenu"));
        menu_->addAction(copy_);
        menu_->addAction(save_);
        menu_->addSeparator();
        menu_->addAction(print_);
        menu_->addAction(preview_);
        menu_->addSeparator();
        menu_->addAction(grid_);
        menu_->addAction(table_);
        menu_->addAction(contrast_);
        menu_->addSeparator();
        menu_->addAction(compare_);
        menu_->addAction(clear_);
        menu_->addSeparator();
        menu_->addAction(listen_);
        menu_->addAction(fit_);
        menu_->setToolTipsVisible(true);
    }
    menu_->setFont(popupFont(panel_));
    menu_->popup(globalPosition);
}

}  // namespace app
