#pragma once

#include <QAudio>
#include <QBuffer>
#include <QByteArray>
#include <QMetaObject>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

// What the module's sound thread does alike on every Qt: the requests of the
// GUI thread, the thread itself and the module's entry. Each Qt's source of
// the module plays on its own Qt Multimedia through start() and endCurrent().
namespace runtime::sound {

// Of the sound's thread. start() plays the bytes, 16-bit stereo frames at the
// rate, in place of whatever plays, or has cannotStart() tell why not;
// endCurrent() ends whatever plays.
void start(int request, QByteArray bytes, int rate, const std::function<void()>& unavailable);
void endCurrent();

// The GUI thread numbers each sound and each stop it asks for; the sound's
// thread skips a request that a later one has overtaken, and tells the end of
// a sound by giving back its number.
void ended(int request);
bool overtaken(int request);

// On the sound's thread: a sound that cannot start is told on the GUI thread,
// as long as nothing was asked for since.
void cannotStart(int request, const std::function<void()>& unavailable);

// A tone of a step is shorter than a sound server's buffer: silence after it
// fills it, so that it is heard.
void fillToTheLeast(QByteArray& bytes, int rate);

// The one sound that plays, on an output of Qt Multimedia (QAudioSink on
// Qt 6, QAudioOutput on Qt 5.15, the same class under two names), and the
// bytes it plays from; of the sound's thread.
template <class Output>
struct Sound {
    Sound(QByteArray played, int rate) : bytes(std::move(played)) {
        fillToTheLeast(bytes, rate);
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
    }
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<Output> output;
};

template <class Output>
std::unique_ptr<Sound<Output>>& currentSound() {
    static std::unique_ptr<Sound<Output>> sound;
    return sound;
}

// Qt Multimedia's output takes its events in its destructor: whatever they
// run finds no sound playing.
template <class Output>
void endSound() {
    std::unique_ptr<Sound<Output>> sound = std::move(currentSound<Output>());
    if (sound && sound->output) sound->output->stop();
    sound.reset();
}

// The end of the sound, played through or stopped, ends the request, and the
// output goes once its signal has returned.
template <class Output>
void endsWithItsSound(int request, Output* output) {
    QObject::connect(output, &Output::stateChanged, output, [request, output](QAudio::State state) {
        if (state != QAudio::IdleState && state != QAudio::StoppedState) return;
        ended(request);
        QMetaObject::invokeMethod(
            output,
            [output] {
                const auto& sound = currentSound<Output>();
                if (sound && sound->output.get() == output) endSound<Output>();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace runtime::sound
