#include "runtime/sound/sound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QMediaDevices>

#include <memory>

namespace runtime::sound {

namespace {

constexpr double kLeastSeconds = 0.25;
constexpr qint64 kBufferMicroseconds = 100000;

// The one sound that plays, and the bytes it plays from.
struct Playing {
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<QAudioSink> sink;
};

std::unique_ptr<Playing>& current() {
    static std::unique_ptr<Playing> playing;
    return playing;
}

void stop() {
    if (current() && current()->sink) current()->sink->stop();
    current().reset();
}

Played play(const std::int16_t* samples, std::size_t frames, int rate) {
    stop();
    // The sound server's connection goes before the application does, which
    // it needs to close cleanly.
    static const bool stopsAtQuit = [] {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { stop(); });
        return true;
    }();
    (void)stopsAtQuit;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return Played::NoDevice;
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return Played::NoDevice;
    auto playing = std::make_unique<Playing>();
    playing->bytes = QByteArray(reinterpret_cast<const char*>(samples),
                                static_cast<qsizetype>(frames * 2 * sizeof(std::int16_t)));
    // A tone of a step is shorter than the buffer: silence after it fills it.
    const qsizetype least =
        static_cast<qsizetype>(rate * kLeastSeconds) * 2 * qsizetype(sizeof(std::int16_t));
    if (playing->bytes.size() < least) playing->bytes.append(least - playing->bytes.size(), '\0');
    playing->buffer.setBuffer(&playing->bytes);
    playing->buffer.open(QIODevice::ReadOnly);
    playing->sink = std::make_unique<QAudioSink>(device, format);
    // A short buffer starts the sound at once: the server plays a stream only
    // once its buffer has filled, and a sound stopped before that is never heard.
    playing->sink->setBufferSize(format.bytesForDuration(kBufferMicroseconds));
    playing->sink->start(&playing->buffer);
    if (playing->sink->error() != QAudio::NoError) return Played::NoDevice;
    current() = std::move(playing);
    return Played::Playing;
}

bool playing() {
    if (!current() || !current()->sink) return false;
    return current()->sink->state() == QAudio::ActiveState;
}

constexpr Module kModule{kModuleVersion, play, stop, playing};

}  // namespace

}  // namespace runtime::sound

extern "C" Q_DECL_EXPORT const runtime::sound::Module* runtimeSoundModule() {
    return &runtime::sound::kModule;
}
