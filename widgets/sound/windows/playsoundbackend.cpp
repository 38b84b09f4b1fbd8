// The sound module on Windows: wave files played with PlaySoundW, which
// returns at once and cuts off a sound still playing. The programs load it
// with the first sound, as they do elsewhere.
#include <QDir>
#include <QString>

#include <string>

#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include "widgets/sound/soundbackend.h"

namespace gameclock::sound {

namespace {

class PlaySoundBackend final : public SoundBackend {
  public:
    ~PlaySoundBackend() override { Stop(); }

    void Play(const QString& path, Started started) override {
        // No default sound in its place: a file that does not play is silent.
        const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
        if (PlaySoundW(file.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT) == FALSE) {
            started(QStringLiteral("%1: the sound is not played (not a playable wave file, or "
                                   "no audio output)")
                        .arg(path));
            return;
        }
        started(QString());
    }

    void Stop() override { PlaySoundW(nullptr, nullptr, 0); }
};

}  // namespace

extern "C" Q_DECL_EXPORT SoundBackend* gameclock_new_sound_backend() {
    return new PlaySoundBackend;
}

}  // namespace gameclock::sound
