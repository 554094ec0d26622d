#include "app/file_writing.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

#include <cerrno>

#include "runtime/qt_compat.h"

namespace app {

namespace {

// The first folder on the way to path that is not there, as the path names
// it: "a/nosub/../b.png" lacks "a/nosub", which the cleaned path would skip.
QString firstMissingFolder(const QString& path) {
    const QString absolute = QFileInfo(path).isRelative() ? QDir::currentPath() + u'/' + path : path;
    const QStringList parts = absolute.split(u'/');
    QString folder;
    for (QStringList::size_type i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i].isEmpty()) continue;
        folder += u'/' + parts[i];
        if (!QFileInfo(folder).isDir()) return folder;
    }
    return QFileInfo(path).absolutePath();
}

// The error number behind the system's reason, for the failures a pupil can
// act on. Qt gives a failed write only its text, which is that of the number.
std::optional<int> errorNumberOf(const QString& systemReason) {
    for (const int number : {ENOENT, ENOTDIR, EACCES, EPERM, ENOSPC, ENAMETOOLONG, EROFS})
        if (systemReason == qt_error_string(number)) return number;
    // A quota reached is a full disk to the pupil.
    const std::optional<int> quota = runtime::quotaExceededError();
    if (quota && systemReason == qt_error_string(*quota)) return ENOSPC;
    return std::nullopt;
}

// Why the system would not let the file be written, as an error number; 0
// when it would. POSIX tells a read-only disk apart from a protected file.
int writeRefusal(const QString& path) {
#if __has_include(<unistd.h>)
    return ::access(QFile::encodeName(path).constData(), W_OK) != 0 ? errno : 0;
#else
    return QFileInfo(path).isWritable() ? 0 : EACCES;
#endif
}

// The system's reason in Russian, as a pupil can act on it; its own words
// for any failure besides.
QString failureReason(const QString& path, const QString& systemReason) {
    // QSaveFile refuses a file it may not replace in words of its own; the
    // system says why.
    const QFileInfo file(path);
    const int refusal = file.exists() && !file.isDir() ? writeRefusal(path) : 0;
    const bool fileRefused = refusal != 0;
    QString reason = fileRefused ? qt_error_string(refusal) : systemReason;
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    switch (errorNumberOf(reason).value_or(0)) {
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("Папки «%1» нет.").arg(QDir::toNativeSeparators(firstMissingFolder(path)));
        case EACCES:
        case EPERM:
            if (fileRefused) return QStringLiteral("Файл защищён от записи.");
            return QStringLiteral("В папку «%1» нельзя записывать.").arg(folder);
        case ENOSPC: return QStringLiteral("На диске нет места.");
        case ENAMETOOLONG: return QStringLiteral("Имя файла слишком длинное.");
        case EROFS: return QStringLiteral("Диск защищён от записи.");
        default: return reason;
    }
}

// A write that stops short, as on a disk that has just filled, gives its
// reason only when the rest is tried.
bool writeWhole(QIODevice& device, const QByteArray& bytes) {
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 step = device.write(bytes.constData() + done, bytes.size() - done);
        if (step <= 0) return false;
        done += step;
    }
    return true;
}

}  // namespace

bool writeFileWhole(const QString& path, const FileContents& contents, QString* reason) {
    QSaveFile file(path);
    // Unbuffered, and made whole before a byte is written: the file goes to
    // the disk in one write, whose failure is seen at once with the system's
    // reason. Buffered, it could fail at the last flush, which
    // QSaveFile::commit() overlooks before renaming the truncated file over
    // the older one; the flush and the file's error are checked all the same.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (written) {
        const std::optional<QByteArray> bytes = contents();
        written = bytes && writeWhole(file, *bytes);
    }
    written = written && file.flush() && file.error() == QFileDevice::NoError;
    QString systemReason;
    if (!written) {
        // Cancelling puts words of its own in place of the system's.
        systemReason = file.errorString();
        file.cancelWriting();
    } else if (!file.commit()) {
        written = false;
        systemReason = file.errorString();
    }
    if (!written && reason) *reason = failureReason(path, systemReason);
    return written;
}

QString fileNameOf(QString words) {
    return words.replace(QLatin1Char('/'), QChar(0x2215));
}

}  // namespace app
