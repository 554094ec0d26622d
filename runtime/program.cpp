/*
 * Holds one shared Program, built empty on first use.
 */
#include "runtime/program.h"

namespace runtime {

namespace {

Program& current() {
    static Program program;
    return program;
}

}  // namespace

const Program& program() {
    return current();
}

void setProgram(const Program& program) {
    // Copies only the views, so their text must outlive later reads.
    current() = program;
}

}  // namespace runtime
