#include "app/sound_commands.h"

#include "app/modules.h"
#include "runtime/form.h"
#include "runtime/sound/sound.h"

namespace app {

namespace {

const runtime::sound::Module* soundModule() {
    static const runtime::sound::Module* loaded = loadModule<runtime::sound::Module>(
        LINEPLOT_SOUND_MODULE, runtime::sound::kModuleEntry, runtime::sound::kModuleVersion);
    return loaded;
}

}  // namespace

void playSound(QWidget* window, const std::vector<std::int16_t>& samples, int rate, SoundUse use) {
    const runtime::sound::Module* module = soundModule();
    const bool played =
        module && module->play(samples.data(), samples.size() / 2, rate) == runtime::sound::Played::Playing;
    // A message at a step of the point would stop the walk, and the screen
    // reader still says where the point is: the tones go silent.
    if (played || use == SoundUse::Tone) return;
    runtime::messageBox(window, "Звук недоступен: нет устройства вывода.");
}

void stopSound() {
    if (const runtime::sound::Module* module = soundModule()) module->stop();
}

bool soundPlaying() {
    const runtime::sound::Module* module = soundModule();
    return module && module->playing();
}

}  // namespace app
