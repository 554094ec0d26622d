// Sound out on Qt 6's Multimedia: a QAudioSink on the default QAudioDevice.

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QMetaMethod>
#include <QTimer>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/sound/player.h"

// Qt's hook for debugging tools, told of every object made and gone
// (QtCore's private qhooks_p.h).
extern Q_DECL_IMPORT quintptr qtHookData[];

namespace runtime::sound {

namespace {

constexpr qint64 kBufferMicroseconds = 100000;

std::unique_ptr<Sound<QAudioSink>>& current() {
    return currentSound<QAudioSink>();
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
    bool hooked = false;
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
    current()->output = std::make_unique<QAudioSink>(device, format);
    // A short buffer starts the sound at once: the server plays a stream only
    // once its buffer has filled, and a sound stopped before that is never heard.
    current()->output->setBufferSize(format.bytesForDuration(kBufferMicroseconds));
    QAudioSink* sink = current()->output.get();
    endsWithItsSound(request, sink);
    current()->buffer.seek(0);
    sink->start(&current()->buffer);
    engines().done();
    const QAudio::Error error = sink->error();
    if (error == QAudio::NoError) return Started::Playing;
    QObject::disconnect(sink, &QAudioSink::stateChanged, sink, nullptr);
    current()->output.reset();
    return error == QAudio::FatalError ? Started::NoAnswer : Started::NoDevice;
}

enum class Waited { Not, Once };

void startOnce(int request, QByteArray bytes, int rate, const std::function<void()>& unavailable,
               Waited waited) {
    const QByteArray asked = bytes;
    endCurrent();
    if (overtaken(request)) return;
    const QAudioFormat format = formatAt(rate);
    current() = std::make_unique<Sound<QAudioSink>>(std::move(bytes), rate);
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
            if (!overtaken(request)) startOnce(request, asked, rate, unavailable, Waited::Once);
        });
        return;
    }
    cannotStart(request, unavailable);
}

}  // namespace

void start(int request, QByteArray bytes, int rate, const std::function<void()>& unavailable) {
    startOnce(request, std::move(bytes), rate, unavailable, Waited::Not);
}

void endCurrent() {
    endSound<QAudioSink>();
}

}  // namespace runtime::sound

#include "sound.moc"
