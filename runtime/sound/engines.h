#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QtGlobal>

#include <vector>

// Qt Multimedia over PulseAudio keeps engines, each with a connection to the
// sound server of its own: Qt 6.4 two, one for its list of devices and one
// for its sinks; Qt 5.15 one. One that lost the server tries it once more 3 s
// later and, should it still be gone, never again: a sound server restarted
// later would stay unheard for the run. The engines are found as they are
// made, on the sound's thread, through Qt's hook for debugging tools, and one
// that has given up is started anew when a sound is asked for.
namespace runtime::sound {

class Engines : public QObject {
    Q_OBJECT

public:
    // Whatever the sound's thread makes from here until done() is looked at.
    void watch();
    void done();
    // The engines' events waiting on the sound's thread, a loss among them.
    void takeTheirEvents();
    // Those whose own retry is over start anew; whether any did.
    bool startThoseThatGaveUp();
    // The server did not answer a sound: those that are not trying it again on
    // their own have given up.
    void unanswered();
    void reached();
    // How long until the last engine still within its own retry is through
    // with it; -1 when none is.
    qint64 untilRetriesOver() const;

private slots:
    void lost();
    void answered();

private:
    struct Engine {
        QObject* object;
        qint64 lostAt;  // when it lost the server, by the clock
        bool gaveUp;
    };

    void update(QObject* object, qint64 lostAt);
    void connectByName(QObject* engine, const char* signal, const char* slot, Qt::ConnectionType type);
    static void made(QObject* object);
    static void gone(QObject* object);

    std::vector<Engine> engines;
    QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
};

// Of the sound's thread.
Engines& engines();

}  // namespace runtime::sound
