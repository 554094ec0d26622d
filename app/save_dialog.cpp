#include "app/save_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "app/file_writing.h"
#include "app/printed_sheet.h"
#include "app/russian_qt_texts.h"
#include "runtime/application_state.h"
#include "runtime/form.h"
#include "runtime/pixels.h"

namespace app {

using namespace runtime;

namespace {

constexpr QStringView kPngFilter = u"Рисунок PNG (*.png)";
constexpr QStringView kPdfFilter = u"Документ PDF (*.pdf)";

QString suffixOf(PictureFormat format) {
    return format == PictureFormat::Pdf ? QStringLiteral("pdf") : QStringLiteral("png");
}

// Qt's file dialog keeps its history and last folder in Qt's own settings file,
// and makes ~/.config for it. The program keeps nothing between runs, so the
// dialog's settings go where no folder can ever be made: it then reads nothing
// and writes nothing, not even a lock file.
constexpr QStringView kNoSettingsFolder = u"/dev/null";

// The application object's, so that a test's chooser goes with its application.
SaveTargetChooser& saveTargetChooser() {
    struct Chooser {
        SaveTargetChooser ask = chooseSaveTargetInDialog;
    };
    return runtime::ofApplication<Chooser>().ask;
}

PictureFormat formatOf(const QString& path, const QString& filter) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == suffixOf(PictureFormat::Pdf)) return PictureFormat::Pdf;
    if (suffix == suffixOf(PictureFormat::Png)) return PictureFormat::Png;
    return filter == kPdfFilter ? PictureFormat::Pdf : PictureFormat::Png;
}

}  // namespace

QString picturesFolder() {
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures;
    return QDir::homePath();
}

QString suggestedFileName(const PictureBox& box) {
    return fileNameOf(pictureTitle(box)) + QStringLiteral(".png");
}

std::optional<SaveTarget> chooseSaveTargetInDialog(QWidget* parent, const QString& folder,
                                                   const QString& fileName) {
    const RussianQtTexts russian;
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

void setSaveTargetChooser(SaveTargetChooser chooser) {
    saveTargetChooser() = chooser ? std::move(chooser) : SaveTargetChooser(chooseSaveTargetInDialog);
}

void savePicture(const PictureBox& box, QString& lastFolder) {
    if (!box.visible()) return;
    QWidget* panel = box.widget();
    const QString folder = QFileInfo(lastFolder).isDir() ? lastFolder : picturesFolder();
    const std::optional<SaveTarget> target =
        saveTargetChooser()(panel->window(), folder, suggestedFileName(box));
    if (!target) return;
    QString reason;
    if (writePicture(box, *target, &reason)) {
        lastFolder = QFileInfo(target->path).absolutePath();
        return;
    }
    const QString text =
        QStringLiteral("Не удалось сохранить файл «%1».\n%2").arg(QFileInfo(target->path).fileName(), reason);
    messageBox(panel->window(), text.toStdString());
}

}  // namespace app
