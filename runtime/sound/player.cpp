#include "runtime/sound/player.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "runtime/sound/sound.h"

namespace runtime::sound {

namespace {

constexpr double kLeastSeconds = 0.25;
// How long an exit waits for the sound's thread; one that waits on a sound
// server that does not answer is left behind.
constexpr int kEndingMilliseconds = 2000;

std::atomic<int> lastRequest{0};
std::atomic<int> soundingRequest{0};

}  // namespace

void ended(int request) {
    soundingRequest.compare_exchange_strong(request, 0);
}

bool overtaken(int request) {
    return request != lastRequest.load();
}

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

void fillToTheLeast(QByteArray& bytes, int rate) {
    const auto least = static_cast<QByteArray::size_type>(rate * kLeastSeconds) * 2 *
                       static_cast<QByteArray::size_type>(sizeof(std::int16_t));
    if (bytes.size() < least) bytes.append(least - bytes.size(), '\0');
}

namespace {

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
// application still lives: Qt Multimedia's output needs its engine, which goes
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

// An exit() from inside the running application, which only Qt calls, with 1,
// when the display or the platform breaks, ends the process once the sound
// has ended: Qt Multimedia's PulseAudio engines, torn down by the statics that
// follow, race their own threads and now and then abort the program on its
// way out. After main() has returned, the application is gone and the statics
// go as usual.
void endBeforeQtMultimedia() {
    const bool exitFromInside = player() && QCoreApplication::instance();
    endPlayer();
    if (!exitFromInside) return;
    std::fflush(nullptr);
    std::_Exit(1);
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
                     static_cast<QByteArray::size_type>(frames * 2 * sizeof(std::int16_t)));
    QMetaObject::invokeMethod(
        &running.inThread,
        [request, bytes = std::move(bytes), rate, unavailable = std::move(unavailable)]() mutable {
            if (overtaken(request)) return;
            start(request, std::move(bytes), rate, unavailable);
            // Qt Multimedia's own statics are made at its first use, and go
            // before what was registered ahead of them.
            static const bool endsAtExitAfterQtMultimedia = [] {
                return std::atexit(endBeforeQtMultimedia) == 0;
            }();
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
