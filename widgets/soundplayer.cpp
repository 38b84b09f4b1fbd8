#include "widgets/soundplayer.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {

bool DefaultAudioOutputExists() {
    return !QMediaDevices::defaultAudioOutput().isNull();
}

}  // namespace

SoundPlayer::SoundPlayer(QObject* parent)
    : QObject(parent), has_audio_output_(DefaultAudioOutputExists) {}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::SetHasAudioOutput(std::function<bool()> check) {
    has_audio_output_ = std::move(check);
}

bool SoundPlayer::Play(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile()) {
        return false;
    }
    if (!has_audio_output_ || !has_audio_output_()) {
        return false;
    }
    // A fresh effect each time: it cuts off the old sound and reads the file
    // anew, so a wave replaced while the program runs is the one heard.
    Stop();
    effect_ = new QSoundEffect(this);
    effect_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    effect_->play();
    return true;
}

void SoundPlayer::Stop() {
    if (effect_ != nullptr) {
        effect_->stop();
        effect_->deleteLater();
        effect_ = nullptr;
    }
}
