#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

/// The parts of a wave file, each of which a test may spoil.
struct WaveLayout {
    quint16 format = 1;  // 1 PCM, 3 float, 7 µ-law, 0xFFFE extensible
    quint16 channels = 1;
    quint32 rate = 22050;
    quint16 bits = 16;
    quint32 format_bytes = 16;     // 14, 16, 18 or 40
    bool float_subformat = false;  // an extensible wave's sub-format
    int ms = 40;                   // of a quiet tone
    QByteArray before_format;      // whole chunks between the header and "fmt "
    int cut_to = -1;               // the file cut to this many bytes
    qint32 data_bytes = -1;        // the data chunk's size as written; -1: as it is
};

inline void AppendU16(QByteArray& out, quint16 v) {
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}
inline void AppendU32(QByteArray& out, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

/// A wave file of `layout`: a tone of layout.ms milliseconds.
inline QByteArray WaveBytes(const WaveLayout& layout) {
    const int bytes_per_sample = layout.bits / 8 > 0 ? layout.bits / 8 : 1;
    const auto frames = static_cast<quint32>(layout.rate * static_cast<quint32>(layout.ms) / 1000);
    QByteArray data;
    for (quint32 i = 0; i < frames * layout.channels; ++i) {
        const bool high = (i / 25) % 2 == 0;
        if (layout.bits == 8) {
            data.append(static_cast<char>(high ? 0x90 : 0x70));
        } else {
            const qint16 sample = high ? 2000 : -2000;
            data.append(reinterpret_cast<const char*>(&sample), 2);
            data.append(QByteArray(bytes_per_sample - 2 > 0 ? bytes_per_sample - 2 : 0, '\0'));
        }
    }
    QByteArray format;
    AppendU16(format, layout.format);
    AppendU16(format, layout.channels);
    AppendU32(format, layout.rate);
    AppendU32(format, layout.rate * layout.channels * static_cast<quint32>(bytes_per_sample));
    AppendU16(format, static_cast<quint16>(layout.channels * bytes_per_sample));
    AppendU16(format, layout.bits);
    if (layout.format_bytes >= 18) {
        AppendU16(format, static_cast<quint16>(layout.format_bytes - 18));
    }
    if (layout.format_bytes == 40) {
        AppendU16(format, layout.bits);
        AppendU32(format, layout.channels == 1 ? 0x4 : 0x3);
        AppendU32(format, layout.float_subformat ? 3 : 1);
        format.append("\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 12);
    }
    format = format.left(static_cast<int>(layout.format_bytes));

    QByteArray body = "WAVE" + layout.before_format + "fmt ";
    AppendU32(body, layout.format_bytes);
    body += format;
    body += "data";
    AppendU32(body, layout.data_bytes >= 0 ? static_cast<quint32>(layout.data_bytes)
                                           : static_cast<quint32>(data.size()));
    body += data;
    QByteArray wave = "RIFF";
    AppendU32(wave, static_cast<quint32>(body.size()));
    wave += body;
    return layout.cut_to >= 0 ? wave.left(layout.cut_to) : wave;
}

/// The default wave with `change` made to its layout.
inline QByteArray WaveBytesWith(void (*change)(WaveLayout&)) {
    WaveLayout layout;
    change(layout);
    return WaveBytes(layout);
}

/// A chunk named `id` holding `bytes` bytes, to stand before the format chunk.
inline QByteArray Chunk(const char* id, quint32 bytes) {
    QByteArray chunk(id, 4);
    AppendU32(chunk, bytes);
    return chunk + QByteArray(static_cast<int>(bytes), 'x');
}
