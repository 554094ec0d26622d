/*
 * Runs the project; the run time's result becomes the exit code.
 */
#include "app/handlers.h"
#include "runtime/run_application.h"

int main(int argc, char** argv) {
    return runtime::runApplication(argc, argv, app::project());
}
