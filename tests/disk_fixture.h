#pragma once

// Files and disks that refuse a write, for the tests of what the program
// writes: a file or folder made unwritable, a small or read-only file system
// mounted for the test, and the files of a folder, to see that a failure
// leaves them as they were.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QtTest>

#include <errno.h>
#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <optional>

// A file that cannot be changed, or a folder into which nothing can be
// written. Permission bits do not stop root, so as root it is made immutable
// instead, which stops everyone. An empty path makes nothing.
class Unwritable {
public:
    explicit Unwritable(const QString& path) : path_(path) {
#ifdef __linux__
        if (path_.isEmpty()) return;
        if (geteuid() != 0) {
            made_ = ::chmod(path_.toLocal8Bit().constData(), 0555) == 0;
        } else {
            made_ = setImmutable(true);
        }
#endif
    }
    ~Unwritable() {
#ifdef __linux__
        if (!made_) return;
        if (geteuid() != 0)
            ::chmod(path_.toLocal8Bit().constData(), 0755);
        else
            setImmutable(false);
#endif
    }
    bool made() const {
        return made_;
    }

private:
#ifdef __linux__
    bool setImmutable(bool on) {
        const int fd = ::open(path_.toLocal8Bit().constData(), O_RDONLY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
#endif
    QString path_;
    bool made_ = false;
};

#ifdef __linux__
// A file system mounted for the test, or a file bound over another, for as
// long as it lives.
class Mount {
public:
    Mount(const QString& source, const QString& target, const char* type, unsigned long flags,
          const char* options)
        : target_(target) {
        made_ = ::mount(source.toLocal8Bit().constData(), target_.toLocal8Bit().constData(), type, flags,
                        options) == 0;
        if (!made_) error_ = qt_error_string(errno);
    }
    ~Mount() {
        if (made_) ::umount2(target_.toLocal8Bit().constData(), MNT_DETACH);
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    bool made() const { return made_; }
    QString error() const { return error_; }
    bool remount(unsigned long flags, const char* options) {
        if (::mount("", target_.toLocal8Bit().constData(), nullptr, MS_REMOUNT | flags, options) == 0)
            return true;
        error_ = qt_error_string(errno);
        return false;
    }

private:
    QString target_;
    bool made_ = false;
    QString error_;
};

#endif

inline void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(content) == content.size(), qPrintable(path));
}

// Every file in the folder and in the folders inside it, with what it holds.
inline QMap<QString, QByteArray> filesUnder(const QString& root) {
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(
            QDir(root).relativeFilePath(path),
            it.fileInfo().isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("/"));
    }
    return files;
}

// One place under a folder where a write fails, made for as long as it lives.
// The folder always holds the folder unwritable/, made unwritable when locked
// names it, and the file «file», which no path can go through. The disk
// "small" is a file system of diskSize mounted at disk/, and "read-only" the
// same made read-only once the older file is there; "bound" is another file
// mounted over the one at path, which the system then will not replace.
// locked names a file or folder under root made unwritable; an older file
// at path holds older, unless that is empty.
class RefusingPlace {
public:
    struct Case {
        QString path;  // under root
        QByteArray older;
        QString locked;
        QString disk;
        QString diskSize = QStringLiteral("4k");
    };

    // Why the place could not be made here, for the test to skip; nothing
    // when it stands.
    QString make(const QString& root, const Case& place) {
#ifndef __linux__
        // Windows mounts no file system for a program, and a folder's
        // read-only mark does not stop a write into it.
        (void)root;
        (void)place;
        return QStringLiteral("a disk that refuses writes is made only on Linux");
#else
        if (!QDir(root).mkdir("unwritable")) return "no folder " + root + "/unwritable";
        writeFile(root + "/file", "a file");
        const QByteArray options = "size=" + place.diskSize.toLatin1();
        if (place.disk == "small" || place.disk == "read-only") {
            if (!QDir(root).mkdir("disk")) return "no folder " + root + "/disk";
            mount_.emplace("tmpfs", root + "/disk", "tmpfs", 0, options.constData());
            if (!mount_->made()) return "mounting is not allowed here: " + mount_->error();
        }
        const QString path = root + "/" + place.path;
        if (!place.older.isEmpty()) writeFile(path, place.older);
        if (place.disk == "read-only" && !mount_->remount(MS_RDONLY, options.constData()))
            return "the disk stays writable: " + mount_->error();
        if (place.disk == "bound") {
            writeFile(root + "/cover", "cover");
            mount_.emplace(root + "/cover", path, nullptr, MS_BIND, nullptr);
            if (!mount_->made()) return "mounting is not allowed here: " + mount_->error();
        }
        if (place.locked.isEmpty()) return {};
        unwritable_.emplace(root + "/" + place.locked);
        return unwritable_->made() ? QString()
                                   : QStringLiteral("this file system cannot make a file unwritable");
#endif
    }

private:
#ifdef __linux__
    std::optional<Mount> mount_;
    std::optional<Unwritable> unwritable_;
#endif
};
