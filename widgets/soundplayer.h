#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QSoundEffect;

/// Plays wave files asynchronously, one at a time. Failing to play is never
/// an error to the user: a missing file, a file that is no playable wave and
/// a machine without an audio device all stay silent, with no box and no wait.
class SoundPlayer : public QObject {
    Q_OBJECT

  public:
    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    /// Starts playing the wave file at `path` (relative to the working
    /// directory) and returns at once; a sound still playing is cut off.
    /// Gives false, playing nothing, when the file does not exist or there is
    /// no audio output; true when playing was started (a file that turns out
    /// not to be a playable wave then stays silent).
    bool Play(const QString& path);

    /// Stops the sound, if any.
    void Stop();

    /// How the player asks whether an audio output exists; the system's
    /// default output unless set (tests replace it).
    void SetHasAudioOutput(std::function<bool()> check);

  private:
    QSoundEffect* effect_ = nullptr;  // the sound now playing, if any
    std::function<bool()> has_audio_output_;
};
