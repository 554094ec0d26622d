#pragma once

#include <QCoreApplication>
#include <QLibrary>
#include <QString>

#include "runtime/application_state.h"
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

// The module of this kind as the application object loaded it on its first
// use: tried once for the object's life, and nothing while it is not there.
template <class Module>
const Module* applicationModule(const char* fileFromProgram, const char* entry, int version) {
    struct Loaded {
        bool tried = false;
        const Module* module = nullptr;
    };
    Loaded& loaded = runtime::ofApplication<Loaded>();
    if (!loaded.tried) {
        loaded.module = loadModule<Module>(fileFromProgram, entry, version);
        loaded.tried = true;
    }
    return loaded.module;
}

}  // namespace app
