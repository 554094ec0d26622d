// Sound out on Qt 5.15's Multimedia: a QAudioOutput on the default
// QAudioDeviceInfo, the classes that Qt 6 renamed QAudioSink and QAudioDevice.

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QByteArray>

#include <functional>
#include <memory>
#include <utility>

#include "runtime/sound/player.h"

namespace runtime::sound {

namespace {

constexpr qint64 kBufferMicroseconds = 100000;

std::unique_ptr<Sound<QAudioOutput>>& current() {
    return currentSound<QAudioOutput>();
}

QAudioFormat formatAt(int rate) {
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(2);
    format.setSampleSize(16);
    format.setSampleType(QAudioFormat::SignedInt);
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setCodec(QStringLiteral("audio/pcm"));
    return format;
}

}  // namespace

// Qt 5.15's engine over PulseAudio asks the server anew for each output, so
// a server that went away and came back is heard at the next sound.
void start(int request, QByteArray bytes, int rate, const std::function<void()>& unavailable) {
    endCurrent();
    if (overtaken(request)) return;
    const QAudioFormat format = formatAt(rate);
    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
    if (device.isNull() || !device.isFormatSupported(format)) return cannotStart(request, unavailable);
    current() = std::make_unique<Sound<QAudioOutput>>(std::move(bytes), rate);
    current()->output = std::make_unique<QAudioOutput>(device, format);
    QAudioOutput* output = current()->output.get();
    // A short buffer starts the sound at once: the server plays a stream only
    // once its buffer has filled, and a sound stopped before that is never heard.
    output->setBufferSize(format.bytesForDuration(kBufferMicroseconds));
    endsWithItsSound(request, output);
    output->start(&current()->buffer);
    // An output that failed took its events as it went, a later sound's among
    // them, which then plays in place of this one.
    if (overtaken(request)) return;
    if (output->error() == QAudio::NoError) return;
    QObject::disconnect(output, &QAudioOutput::stateChanged, output, nullptr);
    endCurrent();
    cannotStart(request, unavailable);
}

void endCurrent() {
    endSound<QAudioOutput>();
}

}  // namespace runtime::sound
