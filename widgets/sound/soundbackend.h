#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace gameclock::sound {

/// What plays the wave files for the SoundPlayer, inside the player's own
/// thread (which runs an event loop). The real one uses libcanberra and
/// lives in a module loaded on the first sound; tests give their own.
class SoundBackend {
  public:
    /// Tells whether a sound started: an empty text when it plays, otherwise
    /// why it does not (one line for the user).
    using Started = std::function<void(const QString& error)>;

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
