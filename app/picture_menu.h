#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

#include "app/printed_sheet.h"
#include "runtime/controls.h"

class QAction;
class QMenu;
class QPoint;
class QWidget;

// Taking the panel's picture out of the program: onto the clipboard, or into a
// PNG or PDF file. None of it is made or loaded before it is first used.
namespace app {

using runtime::PictureBox;

// The panel drawn afresh at twice its size, so that it prints crisp: lines and
// text are drawn at that size, not enlarged from the screen's pixels.
QImage renderPicture(const PictureBox& box);

// Puts the picture on the clipboard as a PNG image, with the panel's
// description as plain text for programs that take only text. Does nothing
// while the panel is hidden.
void copyPicture(const PictureBox& box);

enum class PictureFormat { Png, Pdf };

struct SaveTarget {
    QString path;
    PictureFormat format = PictureFormat::Png;
};

// Writes the picture as PNG, or as PDF with its lines and text as vectors.
// The file appears only once it is whole; on failure nothing is left there
// and reason says why, in Russian.
bool writePicture(const PictureBox& box, const SaveTarget& target, QString* reason);

// The folder a save starts in: the user's Pictures folder, else home.
QString picturesFolder();
// "График y = x + 5.png"
QString suggestedFileName(const PictureBox& box);

// Asks where to save, starting in folder with fileName filled in; nothing when
// the user cancels.
using SaveTargetChooser =
    std::function<std::optional<SaveTarget>(QWidget* parent, const QString& folder, const QString& fileName)>;

// Qt's own file dialog in Russian, which asks before it overwrites a file.
std::optional<SaveTarget> chooseSaveTargetInDialog(QWidget* parent, const QString& folder,
                                                   const QString& fileName);

// The chooser every save asks; an empty one restores the dialog.
void setSaveTargetChooser(SaveTargetChooser chooser);

// Asks for a file and writes the picture there. The dialog starts in
// lastFolder, the folder of the last save, while it is there, else in
// picturesFolder(); a save that succeeds sets it. A failure is told in a
// message box and changes nothing else. Does nothing while the panel is hidden.
void savePicture(const PictureBox& box, QString& lastFolder);

// The panel's context menu, «Копировать рисунок», «Сохранить рисунок…»,
// «Печать…», «Предварительный просмотр…», «Сетка», «Таблица значений»,
// «Контрастные цвета», «Сравнивать графики», «Очистить», «Прослушать график»
// (Ctrl+L) and «По размеру окна», and their shortcuts
// Ctrl+C, Ctrl+S, Ctrl+P, Ctrl+G, Ctrl+T and Ctrl+K, which work anywhere in
// the window while the panel is shown, Delete, which works on the focused
// panel, and Ctrl+9, which works as the zoom's keys do.
class PictureMenu final : public runtime::PictureCommands {
public:
    // What the checkable items tell of every turn, each off at every start,
    // and what «Очистить» does; it can be chosen only while lines are compared.
    struct Handlers {
        std::function<void(bool on)> gridToggled;
        std::function<void(bool on)> tableToggled;
        std::function<void(bool on)> contrastToggled;
        std::function<void(bool on)> compareToggled;
        std::function<void()> cleared;
        // What a printed sheet holds besides the picture, at the moment it prints.
        std::function<SheetText()> sheet;
        // «По размеру окна»; its key, Ctrl+9, is the window's, as the zoom's keys are.
        std::function<void()> fitToWindow;
        // «Прослушать график» (Ctrl+L): plays the line, or stops it playing.
        std::function<void()> listen;
    };
    PictureMenu(const PictureBox& box, QWidget* panel, Handlers handlers);
    PictureMenu(const PictureMenu&) = delete;
    PictureMenu& operator=(const PictureMenu&) = delete;

    void setEnabled(bool enabled) override;
    void showMenu(const QPoint& globalPosition) override;

private:
    QWidget* panel_;
    QAction* copy_;
    QAction* save_;
    QAction* print_;
    QAction* preview_;
    QAction* grid_;
    QAction* table_;
    QAction* contrast_;
    QAction* compare_;
    QAction* clear_;
    QAction* fit_;
    QAction* listen_;
    QMenu* menu_ = nullptr;  // made when first opened
    // For this run only: the program keeps nothing between runs.
    QString saveFolder_;
};

}  // namespace app
