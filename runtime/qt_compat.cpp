#include "runtime/qt_compat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

#include <cerrno>

namespace runtime {

std::optional<int> quotaExceededError() {
#ifdef EDQUOT
    return EDQUOT;
#else
    return std::nullopt;
#endif
}

QFont::HintingPreference fontHinting() {
#ifdef Q_OS_WIN
    return QFont::PreferVerticalHinting;
#else
    return QFont::PreferDefaultHinting;
#endif
}

void addShippedFonts() {
#ifdef Q_OS_WIN
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(name));
#endif
}

}  // namespace runtime
