/*
 * Reads and replaces the Program kept with the application object; without that object, reading
 * gives an empty one.
 */
#include "runtime/program.h"

#include "runtime/application_state.h"

namespace runtime {

const Program& program() {
    static const Program none;
    return QCoreApplication::instance() ? ofApplication<Program>() : none;
}

void setProgram(const Program& program) {
    ofApplication<Program>() = program;
}

}  // namespace runtime
