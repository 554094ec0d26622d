#pragma once

#include <QAudio>
#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "runtime/sound/engines.h"
#include "runtime/sound/player.h"

// How a sound starts, alike on every Qt: each Qt's source of the module gives
// the format and the output on the default device, this the rest.
namespace runtime::sound {

// An output of Qt Multimedia on the default device in a format, or null
// where there is none, or it takes no such format.
template <class Output>
using OutputFor = std::unique_ptr<Output> (*)(const QAudioFormat& format);

namespace starting {

constexpr qint64 kBufferMicroseconds = 100000;

enum class Started { Playing, NoDevice, NoAnswer };
enum class Waited { Not, Once };

// The output started on the default device, unless there is none, or the
// sound server does not answer.
template <class Output>
Started startOutput(int request, const QAudioFormat& format, OutputFor<Output> outputFor) {
    auto& current = currentSound<Output>();
    engines().watch();
    current->output = outputFor(format);
    if (!current->output) {
        engines().done();
        return Started::NoDevice;
    }
    // A short buffer starts the sound at once: the server plays a stream only
    // once its buffer has filled, and a sound stopped before that is never heard.
    current->output->setBufferSize(format.bytesForDuration(kBufferMicroseconds));
    Output* output = current->output.get();
    endsWithItsSound(request, output);
    current->buffer.seek(0);
    output->start(&current->buffer);
    engines().done();
    const QAudio::Error error = output->error();
    if (error == QAudio::NoError) return Started::Playing;
    QObject::disconnect(output, &Output::stateChanged, output, nullptr);
    current->output.reset();
    return error == QAudio::FatalError ? Started::NoAnswer : Started::NoDevice;
}

template <class Output>
void startOnce(int request, QByteArray bytes, const QAudioFormat& format,
               const std::function<void()>& unavailable, OutputFor<Output> outputFor, Waited waited) {
    const QByteArray asked = bytes;
    endSound<Output>();
    if (overtaken(request)) return;
    currentSound<Output>() = std::make_unique<Sound<Output>>(std::move(bytes), format.sampleRate());
    engines().takeTheirEvents();
    Started started = startOutput(request, format, outputFor);
    // An output that failed took its events as it went, a later sound's among
    // them, which then played in place of this one.
    if (overtaken(request)) return;
    // A sound server that has come back since the engines gave up on it.
    if (started != Started::Playing) {
        engines().takeTheirEvents();
        if (started == Started::NoAnswer) engines().unanswered();
        if (engines().startThoseThatGaveUp()) started = startOutput(request, format, outputFor);
        if (overtaken(request)) return;
        if (started == Started::NoAnswer) engines().unanswered();
    }
    if (started == Started::Playing) return engines().reached();
    endSound<Output>();
    // A sound asked for while an engine still tries the server on its own
    // waits for that try once, rather than being lost to it.
    if (const qint64 wait = engines().untilRetriesOver(); wait >= 0 && waited == Waited::Not) {
        QTimer::singleShot(std::chrono::milliseconds(wait + 1), &engines(), [=] {
            if (!overtaken(request)) startOnce(request, asked, format, unavailable, outputFor, Waited::Once);
        });
        return;
    }
    cannotStart(request, unavailable);
}

}  // namespace starting

// Of the sound's thread: plays the bytes in the format on the output that
// outputFor gives, or tells why not.
template <class Output>
void startOn(int request, QByteArray bytes, const QAudioFormat& format,
             const std::function<void()>& unavailable, OutputFor<Output> outputFor) {
    starting::startOnce(request, std::move(bytes), format, unavailable, outputFor, starting::Waited::Not);
}

}  // namespace runtime::sound
