#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "app/picture_rendering.h"

class QWidget;

// Saving the panel's picture: the file dialog, where it starts, the name it
// suggests, and the file written there.
namespace app {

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

}  // namespace app
