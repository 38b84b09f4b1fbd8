#pragma once

#include <QIODevice>
#include <QString>

namespace gameclock::sound {

/// What the wave check found.
enum class WaveVerdict {
    kPlayable,
    kNotWave,      // no RIFF WAVE header
    kDamaged,      // cut short, or chunks that do not add up
    kUnsupported,  // a wave, but of a format that does not play
};

/// The wave check's answer; `reason` says what is wrong, for the user, empty
/// when playable ("a wave of 24-bit PCM", "cut short before its sound data").
struct WaveCheck {
    WaveVerdict verdict = WaveVerdict::kPlayable;
    QString reason;
};

/// The formats that play, for the messages.
inline constexpr char kPlayableWaves[] = "8- and 16-bit PCM wave files play";

/// Whether libcanberra can play the wave in `file` (open, at its start): a
/// RIFF WAVE of 8- or 16-bit integer PCM, 1 to 32 channels at 1 Hz to 384 kHz,
/// its format chunk before its data chunk, no chunk empty, none of 64 MiB or
/// more. That is as strict as libcanberra's own reader, chunk for chunk, and
/// must stay so: a file that libcanberra refuses leaves it holding a
/// descriptor on the file, one more at every try.
WaveCheck CheckWave(QIODevice& file);

}  // namespace gameclock::sound
