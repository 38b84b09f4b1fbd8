/*
 * Judges from the headers alone whether an open RIFF stream holds a wave that can be played; the
 * samples themselves are not read. CheckWave moves forward through the RIFF header, the format
 * chunk and the header of the sound data, and returns at the first test that fails, with a verdict
 * and its reason. The device's read position is the state shared between the steps: SkipToChunk
 * leaves it just behind the header of the chunk it found, so the order of the reads matters.
 */
#include "widgets/sound/wavefile.h"

#include <QByteArray>
#include <QtEndian>

#include <array>
#include <cstring>

namespace gameclock::sound {
namespace {

// libcanberra refuses any RIFF size or chunk size of 64 MiB or more, and any
// chunk of 0 bytes.
constexpr quint32 kMaxChunkBytes = 64u * 1024 * 1024;
constexpr int kMaxChannels = 32;       // what the sound servers take
constexpr quint32 kMaxRate = 384'000;  // Hz, ditto
constexpr int kExtensibleFormatBytes = 40;

constexpr quint16 kPcm = 0x0001;
constexpr quint16 kExtensible = 0xFFFE;

// The sub-format of an extensible PCM wave.
constexpr std::array<unsigned char, 16> kPcmGuid = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                    0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};

// Neither this nor U32 checks its range: the caller must first make sure that the bytes from `at`
// on were really read.
quint16 U16(const QByteArray& bytes, int at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}
quint32 U32(const QByteArray& bytes, int at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

WaveCheck Damaged(const QString& reason) {
    return {WaveVerdict::kDamaged, reason};
}
WaveCheck Unsupported(const QString& reason) {
    return {WaveVerdict::kUnsupported, reason};
}

QString FormatName(quint16 tag) {
    switch (tag) {
        case 0x0002:
        case 0x0011:
            return QStringLiteral("ADPCM");
        case 0x0003:
            return QStringLiteral("floating-point samples");
        case 0x0006:
            return QStringLiteral("A-law");
        case 0x0007:
            return QStringLiteral("\u00B5-law");
        case 0x0055:
            return QStringLiteral("MP3");
        default:
            // Padded to four hex digits: a plain 18-byte format chunk with the tag 0xFFFE gives
            // "format code 0xfffe".
            return QStringLiteral("format code 0x%1").arg(tag, 4, 16, QLatin1Char('0'));
    }
}

// Walks the chunks from the current position to the one named `id`, as
// libcanberra does: each chunk's size as written, with no pad byte after an
// odd one. Gives its size, or 0 with `problem` set.
quint32 SkipToChunk(QIODevice& file, const char* id, const char* what, WaveCheck& problem) {
    // Each round reads 8 more bytes or returns, so the loop ends at the latest with the file.
    for (;;) {
        const QByteArray head = file.read(8);
        if (head.size() != 8) {
            problem = Damaged(QStringLiteral("cut short before its %1").arg(QLatin1String(what)));
            return 0;
        }
        const quint32 size = U32(head, 4);
        // Tested before the name, so it binds the wanted chunk too; a size of 0 must not get
        // through, since 0 tells the caller of a failure.
        if (size == 0 || size >= kMaxChunkBytes) {
            problem = Damaged(QStringLiteral("a chunk of %1 bytes before its %2")
                                  .arg(size)
                                  .arg(QLatin1String(what)));
            return 0;
        }
        if (std::memcmp(head.constData(), id, 4) == 0) {
            return size;
        }
        // Compared with the file's size as well, because a seek beyond the end can succeed on a
        // file. A 5-byte chunk whose content starts at 20 puts the next header at 25, not 26.
        if (file.pos() + size > file.size() || !file.seek(file.pos() + size)) {
            problem = Damaged(QStringLiteral("cut short before its %1").arg(QLatin1String(what)));
            return 0;
        }
    }
}

}  // namespace

WaveCheck CheckWave(QIODevice& file) {
    const QByteArray riff = file.read(12);
    // Must come before the next test, which would call a wave cut off after 6 bytes no wave at
    // all.
    if (riff.size() < 12 && riff.startsWith("RIFF")) {
        return Damaged(QStringLiteral("cut short in its header"));
    }
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE") {
        return {WaveVerdict::kNotWave, QStringLiteral("not a wave file")};
    }
    const quint32 riff_size = U32(riff, 4);
    if (riff_size == 0 || riff_size >= kMaxChunkBytes) {
        return Damaged(QStringLiteral("its header gives a size of %1 bytes").arg(riff_size));
    }
    WaveCheck problem;
    const quint32 format_size = SkipToChunk(file, "fmt ", "format chunk", problem);
    if (format_size == 0) {
        return problem;
    }
    // 16 and 18 bytes: plain wave formats; 40: the extensible one. libcanberra
    // also takes 14, without reading it whole: its sample size is missing.
    if (format_size != 16 && format_size != 18 && format_size != kExtensibleFormatBytes) {
        return Unsupported(QStringLiteral("a format chunk of %1 bytes").arg(format_size));
    }
    const QByteArray format = file.read(format_size);
    if (format.size() != static_cast<int>(format_size)) {
        return Damaged(QStringLiteral("cut short in its format chunk"));
    }
    const quint16 tag = U16(format, 0);
    const bool extensible = format_size == kExtensibleFormatBytes;
    if (extensible && tag == kExtensible) {
        // The sub-format fills bytes 24 to 39, the end of the 40-byte chunk, so the comparison
        // stays inside what was read.
        if (std::memcmp(format.constData() + 24, kPcmGuid.data(), kPcmGuid.size()) != 0) {
            const quint16 sub = U16(format, 24);
            return Unsupported(QStringLiteral("a wave of %1").arg(FormatName(sub)));
        }
    } else if (extensible || tag != kPcm) {
        // Also refuses a 40-byte chunk tagged as plain PCM.
        return Unsupported(QStringLiteral("a wave of %1").arg(FormatName(tag)));
    }
    const quint16 channels = U16(format, 2);
    const quint32 rate = U32(format, 4);
    // Ends at byte 16, within even the shortest format chunk accepted above.
    const quint16 bits = U16(format, 14);
    if (channels == 0 || rate == 0) {
        return Damaged(QStringLiteral("%1 channels at %2 Hz").arg(channels).arg(rate));
    }
    if (bits != 8 && bits != 16) {
        return Unsupported(QStringLiteral("a wave of %1-bit PCM").arg(bits));
    }
    if (channels > kMaxChannels || rate > kMaxRate) {
        return Unsupported(QStringLiteral("%1 channels at %2 Hz").arg(channels).arg(rate));
    }
    const quint32 data_size = SkipToChunk(file, "data", "sound data", problem);
    if (data_size == 0) {
        return problem;
    }
    // `bits` is 8 or 16 here, so the divisor is 1 or 2, never 0: 1001 bytes pass as 8-bit samples
    // but not as 16-bit ones.
    if (data_size % (bits / 8) != 0) {
        return Damaged(QStringLiteral("sound data of %1 bytes, not whole %2-bit samples")
                           .arg(data_size)
                           .arg(bits));
    }
    return {};
}

}  // namespace gameclock::sound
