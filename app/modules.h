#pragma once

#include <QCoreApplication>
#include <QLibrary>
#include <QString>

#include "runtime/module_file.h"

namespace app {

// A module the program loads from beside itself on its first use; nothing
// when it is not there, is not whole, or was built against another version
// of its header. Once loaded it stays for the run: a QLibrary going away
// unloads nothing.
template <class Module>
const Module* loadModule(const char* fileFromProgram, const char* entry, int version) {
    const QString path = QCoreApplication::applicationDirPath() + u'/' + QString::fromUtf8(fileFromProgram);
    if (!runtime::moduleFileWhole(path)) return nullptr;
    QLibrary library(path);
    using Entry = const Module* (*)();
    const auto found = reinterpret_cast<Entry>(library.resolve(entry));
    const Module* module = found ? found() : nullptr;
    return module && module->version == version ? module : nullptr;
}

}  // namespace app
