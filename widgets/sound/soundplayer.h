#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

#include "core/reportonce.h"
#include "widgets/sound/soundbackend.h"

class QThread;

namespace gameclock::sound {

class SoundWorker;
struct SoundAnswer;
struct SoundRequests;

/// Largest wave file the player loads; a larger one is not played.
inline constexpr qint64 kMaxSoundFileBytes = qint64{16} * 1024 * 1024;

/// Plays wave files one at a time without ever holding up the caller's
/// thread: the sound system is driven from a thread of the player's own,
/// started with the first sound, where the backend (libcanberra, in a
/// module loaded then) may block while the sound server does not answer.
///
/// A sound that has not started within the start timeout is given up: one
/// line goes to the report, and it is not played late when the sound system
/// wakes. The next sound is tried afresh. A failure of the sound output (no
/// output found, the sound server gone) is told once until a sound plays
/// again; other failures (no such module, a file that is too large or no
/// playable wave) once each, until a sound plays or the failure changes. The
/// first sound to play after a failure of the output or a sound given up is
/// told too. Every line names the sound file by its absolute path. Nothing is
/// ever shown in a box.
class SoundPlayer : public QObject {
    Q_OBJECT

  public:
    explicit SoundPlayer(QObject* parent = nullptr);
    /// Waits a moment for the player's thread to end; a thread that waits for
    /// the sound system is left to end, and free itself, when it answers.
    ~SoundPlayer() override;

    /// Asks for the wave file at `path` (relative to the working directory) to
    /// be played and returns at once; a sound still playing is cut off. Gives
    /// false, playing nothing, when no regular file is at `path`.
    bool Play(const QString& path);

    /// Stops the sound, if any; a sound not yet started is given up silently.
    void Stop();

    /// How long a sound may take to start; 2 s unless set.
    void SetStartTimeout(std::chrono::milliseconds timeout) { start_timeout_ = timeout; }
    /// Where the lines for the user go; unless set, the warnings of the
    /// logging category "gameclock.sound", after the program's name.
    void SetReport(std::function<void(const QString&)> report) { report_ = std::move(report); }
    /// Makes the backend with `factory` instead of loading the sound module
    /// (tests); takes effect when the player's thread starts.
    void SetBackendFactory(SoundBackendFactory factory) { factory_ = std::move(factory); }

    /// The backend of the module file at `path`, loaded when it is first made.
    static SoundBackendFactory ModuleBackend(const QString& path);
    /// Where the sound module is looked for: beside the program file, else in
    /// its installed folder, found from the program file's folder.
    static QString DefaultModulePath();

    /// Whether the player's thread has been started (by a first sound).
    bool ThreadStarted() const { return thread_ != nullptr; }

  signals:
    /// A sound has started playing within the start timeout.
    void SoundStarted();

  private:
    void StartThread();
    void TakeAnswers();
    void Answered(const SoundAnswer& answer);
    void TimedOut();
    void ReportFailure(const QString& message);

    std::chrono::milliseconds start_timeout_{2000};
    std::function<void(const QString&)> report_;
    SoundBackendFactory factory_;
    std::shared_ptr<SoundRequests> requests_;
    QThread* thread_ = nullptr;
    SoundWorker* worker_ = nullptr;
    QTimer start_timer_;
    quint64 last_id_ = 0;     // the newest sound asked for
    quint64 waiting_id_ = 0;  // the sound whose start is awaited, or 0
    QString waiting_path_;
    ReportOnce failures_;        // not repeated until it changes
    bool output_down_ = false;   // a failure of the output told, no sound since
    bool trouble_told_ = false;  // ditto, or a sound given up: the next to play is told
};

}  // namespace gameclock::sound
