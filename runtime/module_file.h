#pragma once

#include <QString>

namespace runtime {

// Whether the file of a module that a program loads is whole as far as its
// own headers tell. The system's loader maps a module's file and reads it as
// memory: one cut short, by a copy or an unpacking broken off, crashes the
// process at the first page past its end, before any check of the module's
// own can run.
bool moduleFileWhole(const QString& path);

}  // namespace runtime
