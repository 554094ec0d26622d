#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class QWidget;

// The graph heard: sound played through the sound module, which is loaded on
// the first play, so that a run that never plays loads no sound library.
namespace app {

// A sound a pupil asked for, the line played; or a tone beside a step of the
// point, of which there are many.
enum class SoundUse { Asked, Tone };

// Plays 16-bit stereo frames, left sample first, in place of what plays, and
// returns at once, whatever the sound server does. Where there is no sound
// device, or no module, a sound asked for has a message over the window say
// «Звук недоступен: нет устройства вывода.», as soon as that is known, and
// nothing else changes; a tone is left out.
void playSound(QWidget* window, const std::vector<std::int16_t>& samples, int rate, SoundUse use);
void stopSound();
bool soundPlaying();

}  // namespace app
