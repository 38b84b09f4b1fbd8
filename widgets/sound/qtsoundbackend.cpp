// The sound module: wave files played with Qt Multimedia. The programs load it
// with the first sound, so that a clock that never plays one never maps Qt
// Multimedia and its sound-system libraries.
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <memory>

#include "widgets/soundbackend.h"

namespace {

class QtSoundBackend final : public SoundBackend {
  public:
    void Play(const QString& path, Started started) override {
        Stop();
        // Both may wait for the sound system: the player's thread is there for it.
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            started(QStringLiteral("no audio output; the sound is not played"));
            return;
        }
        // A fresh effect each time reads the file anew, so a wave replaced while
        // the program runs is the one heard.
        effect_ = std::make_unique<QSoundEffect>();
        QSoundEffect* effect = effect_.get();
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect, path, started] {
            if (effect->status() == QSoundEffect::Error) {
                started(QStringLiteral("%1: not a playable wave file").arg(path));
            } else if (effect->status() == QSoundEffect::Ready) {
                // The output is opened after this signal, in the same event;
                // the answer waits behind it.
                QMetaObject::invokeMethod(
                    effect, [started] { started({}); }, Qt::QueuedConnection);
            }
        });
        // The whole wave is held in memory while the effect lives: let it go
        // once the sound has played out.
        QObject::connect(effect, &QSoundEffect::playingChanged, effect, [this, effect] {
            if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready) {
                QMetaObject::invokeMethod(
                    effect,
                    [this, effect] {
                        if (effect_.get() == effect) {
                            Stop();
                        }
                    },
                    Qt::QueuedConnection);
            }
        });
        effect->setSource(QUrl::fromLocalFile(path));
        effect->play();
    }

    void Stop() override {
        if (effect_) {
            effect_->stop();
            effect_.release()->deleteLater();
        }
    }

    ~QtSoundBackend() override {
        if (effect_) {
            effect_->stop();
        }
    }

  private:
    std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace

extern "C" Q_DECL_EXPORT SoundBackend* gameclock_new_sound_backend() {
    return new QtSoundBackend;
}
