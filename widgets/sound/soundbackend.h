#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace gameclock::sound {

/// What became of a sound that a backend was asked to play.
struct SoundOutcome {
    /// Why it does not play: its file, the sound output (no sound server, no
    /// device, a server gone away), or anything else.
    enum class Failure { kNone, kFile, kOutput, kOther };

    SoundOutcome() = default;
    /// An empty text: the sound plays; any other: why not, of no particular
    /// kind. Not explicit, so that a backend may answer with the line alone.
    SoundOutcome(QString text)  // NOLINT(google-explicit-constructor)
        : failure(text.isEmpty() ? Failure::kNone : Failure::kOther), message(std::move(text)) {}
    SoundOutcome(Failure why, QString text) : failure(why), message(std::move(text)) {}

    bool Plays() const { return failure == Failure::kNone; }

    Failure failure = Failure::kNone;
    QString message;  // one line for the user; empty when it plays
};

/// What plays the wave files for the SoundPlayer, inside the player's own
/// thread (which runs an event loop). The real one uses libcanberra and
/// lives in a module loaded on the first sound; tests give their own.
class SoundBackend {
  public:
    /// Tells whether a sound started, and if not, why.
    using Started = std::function<void(const SoundOutcome& outcome)>;

    virtual ~SoundBackend() = default;

    /// Starts playing the wave file at the absolute path `path`, cutting off a
    /// sound still playing, and calls `started` once, now or later from the
    /// player's thread. May block while the sound system does not answer.
    virtual void Play(const QString& path, Started started) = 0;

    /// Cuts off the sound, if any, and frees what it holds.
    virtual void Stop() = 0;
};

/// Makes the backend in the player's thread; gives null and sets `error` when
/// it cannot.
using SoundBackendFactory = std::function<std::unique_ptr<SoundBackend>(QString& error)>;

/// The name of the function the sound module exports: it takes no argument
/// and gives a new SoundBackend that the caller owns.
inline constexpr char kSoundModuleEntry[] = "gameclock_new_sound_backend";

}  // namespace gameclock::sound
