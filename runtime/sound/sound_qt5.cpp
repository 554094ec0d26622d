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
#include "runtime/sound/start.h"

namespace runtime::sound {

namespace {

// Two 16-bit channels make a frame of 4 bytes, so at a rate of 44100 the 100 ms buffer that
// startOutput sets comes to 17640 bytes.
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

std::unique_ptr<QAudioOutput> outputFor(const QAudioFormat& format) {
    // Looked up anew at each call, so a second try by startOnce takes the device that is the
    // default by then.
    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
    // Null stands for both cases alike, and startOutput turns it into NoDevice.
    if (device.isNull() || !device.isFormatSupported(format)) return nullptr;
    return std::make_unique<QAudioOutput>(device, format);
}

}  // namespace

void start(int request, QByteArray bytes, int rate, const std::function<void()>& unavailable) {
    startOn<QAudioOutput>(request, std::move(bytes), formatAt(rate), unavailable, outputFor);
}

// Names the same output type as start, since the current sound is kept by that type.
void endCurrent() {
    endSound<QAudioOutput>();
}

}  // namespace runtime::sound
