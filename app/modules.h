#pragma once

#include <QCoreApplication>
#include <QLibrary>
#include <QString>

namespace app {

// A module the program loads from beside itself on its first use; nothing
// when it is not there or was built against another version of its header.
// Once loaded it stays for the run: a QLibrary going away unloads nothing.
template <class Module>
const Module* loadModule(const char* fileFromProgram, const char* entry, int version) {
    QLibrary library(QCoreApplication::applicationDirPath() + u'/' + QString::fromUtf8(fileFromProgram));
    using Entry = const Module* (*)();
    const auto found = reinterpret_cast<Entry>(library.resolve(entry));
    const Module* module = found ? found() : nullptr;
    return module && module->version == version ? module : nullptr;
}

}  // namespace app
