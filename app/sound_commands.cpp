#include "app/sound_commands.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

#include "app/modules.h"
#include "runtime/form.h"
#include "runtime/sound/sound.h"

namespace app {

namespace {

const runtime::sound::Module* soundModule() {
    return applicationModule<runtime::sound::Module>(LINEPLOT_SOUND_MODULE, runtime::sound::kModuleEntry,
                                                     runtime::sound::kModuleVersion);
}

}  // namespace

void playSound(QWidget* window, const std::vector<std::int16_t>& samples, int rate, SoundUse use) {
    // A message at a step of the point would stop the walk, and the screen
    // reader still says where the point is: the tones go silent.
    std::function<void()> unavailable;
    if (use == SoundUse::Asked)
        unavailable = [window = QPointer<QWidget>(window)] {
            if (window) runtime::messageBox(window, "Звук недоступен: нет устройства вывода.");
        };
    const runtime::sound::Module* module = soundModule();
    if (module)
        module->play(samples.data(), samples.size() / 2, rate, std::move(unavailable));
    else if (unavailable)
        unavailable();
}

void stopSound() {
    if (const runtime::sound::Module* module = soundModule()) module->stop();
}

bool soundPlaying() {
    const runtime::sound::Module* module = soundModule();
    return module && module->playing();
}

}  // namespace app
