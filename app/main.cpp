#include "app/handlers.h"
#include "ui/run_application.h"

int main(int argc, char** argv) {
    return ui::runApplication(argc, argv, app::project());
}
