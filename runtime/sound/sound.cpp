#include "runtime/sound/sound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QMetaMethod>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// Qt's hook for debugging tools, told of every object made and gone
// (QtCore's private qhooks_p.h).
extern Q_DECL_IMPORT quintptr qtHookData[];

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

// Qt Multimedia 6.4 over PulseAudio keeps two engines, one for its list of
// devices and one for its sinks, each with a connection to the sound server of
// its own. One that lost the server tries it once more 3 s later and, should
// it still be gone, never again: a sound server restarted later would stay
// unheard for the run. The engines are found as they are made, on the sound's
// thread, through Qt's hook for debugging tools, and one that has given up is
// started anew when a sound is asked for.
constexpr const char* kEngineClass = "QPulseAudioEngine";
constexpr qint64 kEngineRetryMilliseconds = 3000 + 500;
enum HookIndex { kAddObject = 3, kRemoveObject = 4 };
using ObjectHook = void (*)(QObject*);

class Engines : public QObject {
    Q_OBJECT

public:
    // Whatever the sound's thread makes from here until done() is looked at.
    void watch() {
        if (!hooked) {
            previousAdd = std::bit_cast<ObjectHook>(qtHookData[kAddObject]);
            previousRemove = std::bit_cast<ObjectHook>(qtHookData[kRemoveObject]);
            qtHookData[kAddObject] = std::bit_cast<quintptr>(&made);
            qtHookData[kRemoveObject] = std::bit_cast<quintptr>(&gone);
            hooked = true;
        }
        watching = true;
    }
    void done() {
        watching = false;
        for (QObject* object : std::exchange(newObjects, {})) {
            if (std::strcmp(object->metaObject()->className(), kEngineClass) != 0) continue;
            engines.push_back({object, -1, false});
            connectByName(object, "contextFailed()", "lost()", Qt::DirectConnection);
            // Told from the thread of the engine's connection.
            connectByName(object, "audioOutputsChanged()", "answered()", Qt::QueuedConnection);
        }
    }
    // The engines' events waiting on the sound's thread, a loss among them.
    void takeTheirEvents() {
        for (const Engine& engine : engines)
            QCoreApplication::sendPostedEvents(engine.object, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
    // Those whose own retry is over start anew; whether any did.
    bool startThoseThatGaveUp() {
        bool started = false;
        for (Engine& engine : engines) {
            if (!engine.gaveUp &&
                !(engine.lostAt >= 0 && clock.elapsed() - engine.lostAt > kEngineRetryMilliseconds))
                continue;
            engine = {engine.object, -1, false};
            QMetaObject::invokeMethod(engine.object, "prepare", Qt::DirectConnection);
            started = true;
        }
        return started;
    }
    // Qt calls its hooks until the process ends, from objects that go after
    // this module has been unloaded: the hooks go back with the module.
    static void unhook() {
        if (!hooked) return;
        qtHookData[kAddObject] = std::bit_cast<quintptr>(previousAdd);
        qtHookData[kRemoveObject] = std::bit_cast<quintptr>(previousRemove);
        hooked = false;
    }
    // The server did not answer a sound: those that are not trying it again on
    // their own have given up.
    void unanswered() {
        for (Engine& engine : engines)
            if (engine.lostAt < 0) engine.gaveUp = true;
    }
    void reached() {
        for (Engine& engine : engines) engine = {engine.object, -1, false};
    }
    // How long until the last engine still within its own retry is through
    // with it; -1 when none is.
    qint64 untilRetriesOver() const {
        qint64 longest = -1;
        for (const Engine& engine : engines)
            if (engine.lostAt >= 0)
                longest = std::max(longest, engine.lostAt + kEngineRetryMilliseconds - clock.elapsed());
        return longest;
    }

private slots:
    void lost() { update(sender(), clock.elapsed()); }
    void answered() { update(sender(), -1); }

private:
    struct Engine {
        QObject* object;
        qint64 lostAt;  // when it lost the server, by the clock
        bool gaveUp;
    };

    void update(QObject* object, qint64 lostAt) {
        for (Engine& engine : engines)
            if (engine.object == object) engine = {object, lostAt, false};
    }
    void connectByName(QObject* engine, const char* signal, const char* slot, Qt::ConnectionType type) {
        const QMetaObject* kind = engine->metaObject();
        const int signalIndex = kind->indexOfSignal(signal);
        if (signalIndex >= 0)
            QObject::connect(engine, kind->method(signalIndex), this,
                             metaObject()->method(metaObject()->indexOfSlot(slot)), type);
    }
    static void made(QObject* object) {
        if (watching) newObjects.push_back(object);
        if (previousAdd) previousAdd(object);
    }
    static void gone(QObject* object) {
        if (watching) std::erase(newObjects, object);
        if (previousRemove) previousRemove(object);
    }

    static inline thread_local bool watching = false;
    static inline thread_local std::vector<QObject*> newObjects;
    static inline ObjectHook previousAdd = nullptr;
    static inline ObjectHook previousRemove = nullptr;
    static inline bool hooked = false;
    std::vector<Engine> engines;
    QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
};

// Of the sound's thread.
Engines& engines() {
    static Engines* found = new Engines;
    return *found;
}

const struct HooksGoWithTheModule {
    HooksGoWithTheModule() = default;
    HooksGoWithTheModule(const HooksGoWithTheModule&) = delete;
    HooksGoWithTheModule& operator=(const HooksGoWithTheModule&) = delete;
    ~HooksGoWithTheModule() { Engines::unhook(); }
} hooksGoWithTheModule;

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

QAudioFormat formatAt(int rate) {
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

enum class Started { Playing, NoDevice, NoAnswer };

// The sink started on the default device, unless there is none, or the sound
// server does not answer.
Started startSink(int request, const QAudioFormat& format) {
    engines().watch();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(format)) {
        engines().done();
        return Started::NoDevice;
    }
    current()->sink = std::make_unique<QAudioSink>(device, format);
    // A short buffer starts the sound at once: the server plays a stream only
    // once its buffer has filled, and a sound stopped before that is never heard.
    current()->sink->setBufferSize(format.bytesForDuration(kBufferMicroseconds));
    QAudioSink* sink = current()->sink.get();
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
    current()->buffer.seek(0);
    sink->start(&current()->buffer);
    engines().done();
    const QAudio::Error error = sink->error();
    if (error == QAudio::NoError) return Started::Playing;
    QObject::disconnect(sink, &QAudioSink::stateChanged, sink, nullptr);
    current()->sink.reset();
    return error == QAudio::FatalError ? Started::NoAnswer : Started::NoDevice;
}

enum class Waited { Not, Once };

void start(int request, QByteArray bytes, int rate, const std::function<void()>& unavailable,
           Waited waited = Waited::Not) {
    const QByteArray asked = bytes;
    endCurrent();
    if (overtaken(request)) return;
    const QAudioFormat format = formatAt(rate);
    current() = std::make_unique<Sound>();
    current()->bytes = std::move(bytes);
    // A tone of a step is shorter than the buffer: silence after it fills it.
    const qsizetype least =
        static_cast<qsizetype>(rate * kLeastSeconds) * 2 * qsizetype(sizeof(std::int16_t));
    if (current()->bytes.size() < least) current()->bytes.append(least - current()->bytes.size(), '\0');
    current()->buffer.setBuffer(&current()->bytes);
    current()->buffer.open(QIODevice::ReadOnly);
    engines().takeTheirEvents();
    Started started = startSink(request, format);
    // A sink that failed took its events as it went, a later sound's among
    // them, which then played in place of this one.
    if (overtaken(request)) return;
    // A sound server that has come back since the engines gave up on it.
    if (started != Started::Playing) {
        engines().takeTheirEvents();
        if (started == Started::NoAnswer) engines().unanswered();
        if (engines().startThoseThatGaveUp()) started = startSink(request, format);
        if (overtaken(request)) return;
        if (started == Started::NoAnswer) engines().unanswered();
    }
    if (started == Started::Playing) return engines().reached();
    endCurrent();
    // A sound asked for while an engine still tries the server on its own
    // waits for that try once, rather than being lost to it.
    if (const qint64 wait = engines().untilRetriesOver(); wait >= 0 && waited == Waited::Not) {
        QTimer::singleShot(std::chrono::milliseconds(wait + 1), &engines(), [=] {
            if (!overtaken(request)) start(request, asked, rate, unavailable, Waited::Once);
        });
        return;
    }
    cannotStart(request, unavailable);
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

#include "sound.moc"
