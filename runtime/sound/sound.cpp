#include "runtime/sound/sound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMediaDevices>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <utility>

namespace runtime::sound {

namespace {

constexpr double kLeastSeconds = 0.25;
constexpr qint64 kBufferMicroseconds = 100000;
// How long an exit waits for the sound's thread; one that waits on a sound
// server that does not answer is left behind.
constexpr int kEndingMilliseconds = 2000;

// The GUI thread numbers each sound and each stop it asks for; the sound's
// thread skips a request that a later one has overtaken, and tells the end of
// a sound by giving back its number.
std::atomic<int> lastRequest{0};
std::atomic<int> soundingRequest{0};

void ended(int request) {
    soundingRequest.compare_exchange_strong(request, 0);
}

bool overtaken(int request) {
    return request != lastRequest.load();
}

// The one sound that plays, and the bytes it plays from; of the sound's thread.
struct Sound {
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<QAudioSink> sink;
};

std::unique_ptr<Sound>& current() {
    static std::unique_ptr<Sound> sound;
    return sound;
}

// Qt Multimedia's sink takes its events in its destructor: whatever they run
// finds no sound playing.
void endCurrent() {
    std::unique_ptr<Sound> sound = std::move(current());
    if (sound && sound->sink) sound->sink->stop();
    sound.reset();
}

// On the sound's thread: a sound that cannot start is told on the GUI thread,
// as long as nothing was asked for since.
void cannotStart(int request, const std::function<void()>& unavailable) {
    if (unavailable)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [request, unavailable] {
                if (!overtaken(request)) unavailable();
            },
            Qt::QueuedConnection);
    ended(request);
}

void start(int request, QByteArray bytes, int rate, const std::function<void()>& unavailable) {
    endCurrent();
    if (overtaken(request)) return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isNull() || !device.isFormatSupported(format)) return cannotStart(request, unavailable);
    if (overtaken(request)) return ended(request);
    auto sound = std::make_unique<Sound>();
    sound->bytes = std::move(bytes);
    // A tone of a step is shorter than the buffer: silence after it fills it.
    const qsizetype least =
        static_cast<qsizetype>(rate * kLeastSeconds) * 2 * qsizetype(sizeof(std::int16_t));
    if (sound->bytes.size() < least) sound->bytes.append(least - sound->bytes.size(), '\0');
    sound->buffer.setBuffer(&sound->bytes);
    sound->buffer.open(QIODevice::ReadOnly);
    sound->sink = std::make_unique<QAudioSink>(device, format);
    // A short buffer starts the sound at once: the server plays a stream only
    // once its buffer has filled, and a sound stopped before that is never heard.
    sound->sink->setBufferSize(format.bytesForDuration(kBufferMicroseconds));
    QAudioSink* sink = sound->sink.get();
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [request, sink](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState) {
            ended(request);
            // The sink goes once its signal has returned.
            QMetaObject::invokeMethod(
                sink,
                [sink] {
                    if (current() && current()->sink.get() == sink) endCurrent();
                },
                Qt::QueuedConnection);
        }
    });
    current() = std::move(sound);
    sink->start(&current()->buffer);
    if (sink->error() != QAudio::NoError) {
        endCurrent();
        cannotStart(request, unavailable);
    }
}

// The sound's thread, and an object of it that runs what the GUI thread asks.
struct Player {
    QThread thread;
    QObject inThread;
};

Player*& player() {
    static Player* running = nullptr;
    return running;
}

// Every way out of the program ends the sound on its own thread while the
// application still lives: Qt Multimedia's sink needs its engine, which goes
// with the process.
void endPlayer() {
    Player* ending = std::exchange(player(), nullptr);
    if (!ending) return;
    lastRequest.fetch_add(1);
    soundingRequest.store(0);
    QMetaObject::invokeMethod(
        &ending->inThread, [] { endCurrent(); }, Qt::QueuedConnection);
    ending->thread.quit();
    if (ending->thread.wait(QDeadlineTimer(kEndingMilliseconds))) delete ending;
}

Player& startedPlayer() {
    if (!player()) {
        player() = new Player;
        player()->inThread.moveToThread(&player()->thread);
        player()->thread.setObjectName(QStringLiteral("sound"));
        player()->thread.start();
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { endPlayer(); });
        // An exit() that skips the quitting, as when the display goes away.
        static const bool endsAtExit = [] { return std::atexit(endPlayer) == 0; }();
        (void)endsAtExit;
    }
    return *player();
}

void play(const std::int16_t* samples, std::size_t frames, int rate, std::function<void()> unavailable) {
    Player& running = startedPlayer();
    const int request = lastRequest.fetch_add(1) + 1;
    soundingRequest.store(request);
    QByteArray bytes(reinterpret_cast<const char*>(samples),
                     static_cast<qsizetype>(frames * 2 * sizeof(std::int16_t)));
    QMetaObject::invokeMethod(
        &running.inThread,
        [request, bytes = std::move(bytes), rate, unavailable = std::move(unavailable)]() mutable {
            if (overtaken(request)) return;
            start(request, std::move(bytes), rate, unavailable);
            // Qt Multimedia's own statics are made at its first use, and go
            // before what was registered ahead of them.
            static const bool endsAtExitAfterQtMultimedia = [] { return std::atexit(endPlayer) == 0; }();
            (void)endsAtExitAfterQtMultimedia;
        },
        Qt::QueuedConnection);
}

void stop() {
    lastRequest.fetch_add(1);
    soundingRequest.store(0);
    if (player())
        QMetaObject::invokeMethod(
            &player()->inThread, [] { endCurrent(); }, Qt::QueuedConnection);
}

bool playing() {
    const int sounding = soundingRequest.load();
    return sounding != 0 && sounding == lastRequest.load();
}

constexpr Module kModule{kModuleVersion, play, stop, playing};

}  // namespace

}  // namespace runtime::sound

extern "C" Q_DECL_EXPORT const runtime::sound::Module* runtimeSoundModule() {
    return &runtime::sound::kModule;
}
