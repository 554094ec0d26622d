// Sound out on Qt 6's Multimedia: a QAudioSink on the default QAudioDevice.

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QByteArray>
#include <QMediaDevices>

#include <functional>
#include <memory>
#include <utility>

#include "runtime/sound/player.h"
#include "runtime/sound/start.h"

namespace runtime::sound {

namespace {

QAudioFormat formatAt(int rate) {
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

std::unique_ptr<QAudioSink> sinkFor(const QAudioFormat& format) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(format)) return nullptr;
    return std::make_unique<QAudioSink>(device, format);
}

}  // namespace

void start(int request, QByteArray bytes, int rate, const std::function<void()>& unavailable) {
    startOn<QAudioSink>(request, std::move(bytes), formatAt(rate), unavailable, sinkFor);
}

void endCurrent() {
    endSound<QAudioSink>();
}

}  // namespace runtime::sound
