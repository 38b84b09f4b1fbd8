// The wave check in front of libcanberra: what it passes libcanberra plays,
// and each refusal says what is wrong with the file.
#include <QBuffer>
#include <QTest>

#include "tests/widgets/wavebuilder.h"
#include "widgets/sound/wavefile.h"

using gameclock::sound::CheckWave;
using gameclock::sound::WaveVerdict;

// QVariant has to know the verdict type before it can be a column of the test table.
Q_DECLARE_METATYPE(WaveVerdict)

class WaveFileTest : public QObject {
    Q_OBJECT

  private slots:
    void verdicts_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<WaveVerdict>("verdict");
        QTest::addColumn<QString>("reason");  // a part of it
        // This is a plain function pointer, so the lambdas handed to it must capture nothing.
        const auto wave = WaveBytesWith;
        const auto row = [](const char* name, const QByteArray& bytes, WaveVerdict verdict,
                            const char* reason) {
            QTest::newRow(name) << bytes << verdict << QString::fromUtf8(reason);
        };
        using V = WaveVerdict;
        // 22050 * 40 / 1000 gives 882 frames, so 1764 bytes of sound follow 44 bytes of headers.
        row("16-bit mono", WaveBytes({}), V::kPlayable, "");
        row("8-bit stereo", wave([](WaveLayout& s) {
                s.bits = 8;
                s.channels = 2;
            }),
            V::kPlayable, "");
        row("18-byte format chunk", wave([](WaveLayout& s) { s.format_bytes = 18; }), V::kPlayable,
            "");
        row("extensible 16-bit PCM", wave([](WaveLayout& s) {
                s.format = 0xFFFE;
                s.format_bytes = 40;
            }),
            V::kPlayable, "");
        row("a chunk before the format",
            wave([](WaveLayout& s) { s.before_format = Chunk("LIST", 26); }), V::kPlayable, "");

        row("24-bit PCM", wave([](WaveLayout& s) { s.bits = 24; }), V::kUnsupported, "24-bit PCM");
        row("32-bit float", wave([](WaveLayout& s) {
                s.format = 3;
                s.bits = 32;
            }),
            V::kUnsupported, "floating-point");
        row("mu-law", wave([](WaveLayout& s) {
                s.format = 7;
                s.bits = 8;
            }),
            V::kUnsupported, "\u00B5-law");
        // The format tag says only that the wave is extensible; that it is float stands in the
        // sub-format, which the check must read.
        row("extensible float", wave([](WaveLayout& s) {
                s.format = 0xFFFE;
                s.format_bytes = 40;
                s.float_subformat = true;
                s.bits = 32;
            }),
            V::kUnsupported, "floating-point");
        // The tag stays 1, which passes with a chunk of 16 or 18 bytes but not with 40.
        row("PCM tag with an extensible chunk", wave([](WaveLayout& s) { s.format_bytes = 40; }),
            V::kUnsupported, "format code 0x0001");
        // Fourteen bytes end just before the bits-per-sample field.
        row("14-byte format chunk", wave([](WaveLayout& s) { s.format_bytes = 14; }),
            V::kUnsupported, "14 bytes");
        row("64 channels", wave([](WaveLayout& s) {
                s.channels = 64;
                s.ms = 1;
            }),
            V::kUnsupported, "64 channels");

        row("empty file", QByteArray(), V::kNotWave, "not a wave file");
        row("text", QByteArray("1|7|00:00|23:59|0|a|b|\n"), V::kNotWave, "not a wave file");
        // The literal is split because \x00 would take the A of AVI as one more hex digit. The
        // length is given because the zero bytes would end a C string early.
        row("RIFF of another kind",
            QByteArray("RIFF\x04\x00\x00\x00"
                       "AVI ",
                       12),
            V::kNotWave, "not a wave file");
        // Ten bytes end inside "WAVE", but "RIFF" is whole, so the file counts as damaged rather
        // than as no wave.
        row("cut in the header", wave([](WaveLayout& s) { s.cut_to = 10; }), V::kDamaged,
            "cut short in its header");
        // The format fields run from byte 20 to 36, so only 10 of their 16 bytes are left.
        row("cut in the format chunk", wave([](WaveLayout& s) { s.cut_to = 30; }), V::kDamaged,
            "cut short in its format chunk");
        // Byte 40 falls after the name "data" and before its size.
        row("cut before the data", wave([](WaveLayout& s) { s.cut_to = 40; }), V::kDamaged,
            "cut short before its sound data");
        row("empty data chunk", wave([](WaveLayout& s) { s.ms = 0; }), V::kDamaged,
            "a chunk of 0 bytes");
        // 81 bytes are 40 samples and a half. The file still holds 1764 bytes of sound, so it is
        // not the length that is refused.
        row("half a 16-bit sample", wave([](WaveLayout& s) { s.data_bytes = 81; }), V::kDamaged,
            "not whole 16-bit samples");
        // Without channels the builder writes no sound either; the channel count must be reported
        // ahead of the empty data chunk.
        row("no channels", wave([](WaveLayout& s) { s.channels = 0; }), V::kDamaged, "0 channels");
        row("an empty chunk before the format",
            wave([](WaveLayout& s) { s.before_format = Chunk("LIST", 0); }), V::kDamaged,
            "a chunk of 0 bytes before its format chunk");
        // The size reads as 65535 in little-endian order, far more than the file holds.
        row("a chunk running past the end",
            wave([](WaveLayout& s) { s.before_format = QByteArray("junk\xff\xff\x00\x00", 8); }),
            V::kDamaged, "cut short before its format chunk");
        // Bytes 4 to 7 hold the RIFF size; everything else stays intact.
        QByteArray riff_zero = WaveBytes({});
        riff_zero.replace(4, 4, QByteArray(4, '\0'));
        row("RIFF size 0", riff_zero, V::kDamaged, "a size of 0 bytes");
    }

    void verdicts() {
        QFETCH(QByteArray, bytes);
        QFETCH(WaveVerdict, verdict);
        QFETCH(QString, reason);
        QBuffer file(&bytes);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto check = CheckWave(file);
        QCOMPARE(check.verdict, verdict);
        QVERIFY2(check.reason.contains(reason), qPrintable(check.reason));
        // Any string contains an empty one, so the line above proves nothing for playable rows;
        // this one demands that they give no reason.
        QCOMPARE(check.reason.isEmpty(), verdict == WaveVerdict::kPlayable);
    }
};

QTEST_GUILESS_MAIN(WaveFileTest)
#include "wavefile_test.moc"
