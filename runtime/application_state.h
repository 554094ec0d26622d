#pragma once

#include <QCoreApplication>
#include <QObject>

// State that belongs to the application object rather than to one window:
// made on first use, it lives as long as that object and goes with it, so a
// second application, as a test makes one after another, starts afresh.
namespace runtime {

template <class State>
State& ofApplication() {
    struct Holder final : QObject {
        using QObject::QObject;
        State state{};
    };
    QCoreApplication* application = QCoreApplication::instance();
    for (QObject* child : application->children())
        if (auto* holder = dynamic_cast<Holder*>(child)) return holder->state;
    return (new Holder(application))->state;
}

}  // namespace runtime
