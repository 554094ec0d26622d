#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Writing a file the user chose, as a good program does: whole or not at all,
// and when not, why, in Russian, as a pupil can act on it.
namespace app {

// The bytes to write, made once the file is open; nothing when they could not
// be made.
using FileContents = std::function<std::optional<QByteArray>()>;

// Writes the file at path. It appears, or replaces an older one, only once it
// is whole; on failure nothing is left there, an older file stays as it was,
// and reason says why: a missing folder, a folder or file that may not be
// written, a full disk, a name too long, a read-only disk, else the system's
// own words.
bool writeFileWhole(const QString& path, const FileContents& contents, QString* reason);

// The name of a file made of words that may hold a fraction, «y = 1/3x»: its
// bar would part the name into folders, so it becomes the division slash «∕»,
// which looks the same and parts nothing.
QString fileNameOf(QString words);

}  // namespace app
