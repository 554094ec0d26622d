/*
 * Finds QPulseAudioEngine objects through Qt's object hooks and keeps for each the time it lost
 * the server and whether it has given up. Calls between watch() and done() are collected by the
 * hooks, and done() turns the matching objects into entries and connects their signals. Those
 * signals then move an entry between connected and lost, while unanswered() and reached() record
 * how a sound fared. startThoseThatGaveUp() reads that state to decide which engines to prepare
 * again.
 */
#include "runtime/sound/engines.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaMethod>
#include <QMetaObject>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

// Qt's hook for debugging tools, told of every object made and gone
// (QtCore's private qhooks_p.h, the same on Qt 5.15 and Qt 6).
extern Q_DECL_IMPORT quintptr qtHookData[];

namespace runtime::sound {

namespace {

constexpr const char* kEngineClass = "QPulseAudioEngine";
constexpr qint64 kEngineRetryMilliseconds = 3000 + 500;
enum HookIndex { kAddObject = 3, kRemoveObject = 4 };
using ObjectHook = void (*)(QObject*);

// Qt runs the hooks on whichever thread makes or destroys an object, so each thread has its own
// flag and list, and neither needs a lock.
thread_local bool watching = false;
thread_local std::vector<QObject*> newObjects;
ObjectHook previousAdd = nullptr;
ObjectHook previousRemove = nullptr;
bool hooked = false;

// Qt calls its hooks until the process ends, from objects that go after this
// module has been unloaded: the hooks go back with the module.
const struct HooksGoWithTheModule {
    HooksGoWithTheModule() = default;
    HooksGoWithTheModule(const HooksGoWithTheModule&) = delete;
    HooksGoWithTheModule& operator=(const HooksGoWithTheModule&) = delete;
    ~HooksGoWithTheModule() {
        if (!hooked) return;
        qtHookData[kAddObject] = std::bit_cast<quintptr>(previousAdd);
        qtHookData[kRemoveObject] = std::bit_cast<quintptr>(previousRemove);
        hooked = false;
    }
} hooksGoWithTheModule;

}  // namespace

void Engines::watch() {
    if (!hooked) {
        previousAdd = std::bit_cast<ObjectHook>(qtHookData[kAddObject]);
        previousRemove = std::bit_cast<ObjectHook>(qtHookData[kRemoveObject]);
        qtHookData[kAddObject] = std::bit_cast<quintptr>(&made);
        qtHookData[kRemoveObject] = std::bit_cast<quintptr>(&gone);
        hooked = true;
    }
    watching = true;
}

// The class name is compared here and not in made(), because the add hook runs inside QObject's
// constructor, where metaObject() still answers for QObject itself.
void Engines::done() {
    watching = false;
    for (QObject* object : std::exchange(newObjects, {})) {
        if (std::strcmp(object->metaObject()->className(), kEngineClass) != 0) continue;
        engines.push_back({object, -1, false});
        connectByName(object, "contextFailed()", "lost()", Qt::DirectConnection);
        // Told from the thread of the engine's connection; Qt 5.15's engine
        // has no such signal.
        connectByName(object, "audioOutputsChanged()", "answered()", Qt::QueuedConnection);
    }
}

// The engines' events go first, since handling them can emit signals that queue answered() on this
// object.
void Engines::takeTheirEvents() {
    for (const Engine& engine : engines) QCoreApplication::sendPostedEvents(engine.object, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

bool Engines::startThoseThatGaveUp() {
    bool started = false;
    for (Engine& engine : engines) {
        if (!engine.gaveUp &&
            !(engine.lostAt >= 0 && clock.elapsed() - engine.lostAt > kEngineRetryMilliseconds))
            continue;
        // Reset before prepare() runs, so that a loss reported directly during the call is not
        // wiped out afterwards.
        engine = {engine.object, -1, false};
        QMetaObject::invokeMethod(engine.object, "prepare", Qt::DirectConnection);
        started = true;
    }
    return started;
}

void Engines::unanswered() {
    for (Engine& engine : engines)
        if (engine.lostAt < 0) engine.gaveUp = true;
}

void Engines::reached() {
    for (Engine& engine : engines) engine = {engine.object, -1, false};
}

// An engine lost at 10000 and asked about at 12000 gives 10000 + 3500 - 12000 = 1500; an overdue
// one goes negative and leaves the -1 standing.
qint64 Engines::untilRetriesOver() const {
    qint64 longest = -1;
    for (const Engine& engine : engines)
        if (engine.lostAt >= 0)
            longest = std::max(longest, engine.lostAt + kEngineRetryMilliseconds - clock.elapsed());
    return longest;
}

void Engines::lost() {
    update(sender(), clock.elapsed());
}

void Engines::answered() {
    update(sender(), -1);
}

void Engines::update(QObject* object, qint64 lostAt) {
    for (Engine& engine : engines)
        if (engine.object == object) engine = {object, lostAt, false};
}

// A signal the engine's class lacks has index -1 and is skipped without a warning.
void Engines::connectByName(QObject* engine, const char* signal, const char* slot, Qt::ConnectionType type) {
    const QMetaObject* kind = engine->metaObject();
    const int signalIndex = kind->indexOfSignal(signal);
    if (signalIndex >= 0)
        QObject::connect(engine, kind->method(signalIndex), this,
                         metaObject()->method(metaObject()->indexOfSlot(slot)), type);
}

void Engines::made(QObject* object) {
    if (watching) newObjects.push_back(object);
    if (previousAdd) previousAdd(object);
}

// Objects destroyed before done() leave the list, so that done() does not read a dead pointer.
void Engines::gone(QObject* object) {
    if (watching) std::erase(newObjects, object);
    if (previousRemove) previousRemove(object);
}

// Allocated once and not deleted, so no destructor runs for it among the statics at exit.
Engines& engines() {
    static Engines* found = new Engines;
    return *found;
}

}  // namespace runtime::sound
