// The sound player with its real module: missing, broken or silent sounds,
// whatever the machine's audio, never hold up the caller.
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "tests/qtry.h"
#include "widgets/sound/soundplayer.h"

using gameclock::sound::SoundPlayer;

namespace {

// A 16-bit mono wave of `frames` samples of silence.
QByteArray Wave(int frames) {
    QByteArray data;
    auto put32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i) {
            data.append(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    auto put16 = [&](quint16 v) {
        data.append(static_cast<char>(v & 0xFF));
        data.append(static_cast<char>(v >> 8));
    };
    const auto bytes = static_cast<quint32>(frames * 2);
    data.append("RIFF");
    put32(36 + bytes);
    data.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    data.append("data");
    put32(bytes);
    data.append(QByteArray(static_cast<qsizetype>(bytes), '\0'));
    return data;
}

// The files mapped into this process, from /proc/self/maps.
QString MappedFiles() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? QString::fromUtf8(maps.readAll()) : QString();
}

}  // namespace

class SoundModuleTest : public QObject {
    Q_OBJECT

  private slots:
    void soundMissingOrSilentNeverBlocks();
};

void SoundModuleTest::soundMissingOrSilentNeverBlocks() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString wave = dir.filePath(QStringLiteral("lunexa00.wav"));
    const QString junk = dir.filePath(QStringLiteral("junk.wav"));
    {
        QFile file(wave);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Wave(800));
        QFile bad(junk);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("this is no wave");
    }
    SoundPlayer player;
    player.SetBackendFactory(
        SoundPlayer::ModuleBackend(QStringLiteral(GAMECLOCK_SOUND_MODULE_PATH)));
    QStringList reports;
    player.SetReport([&reports](const QString& line) { reports.append(line); });
    QSignalSpy started(&player, &SoundPlayer::SoundStarted);
    QVERIFY(!player.Play(dir.filePath(QStringLiteral("missing.wav"))));
    QVERIFY(!player.Play(dir.path()));  // a folder is no file
    // Nothing of the sound system is loaded before the first sound.
    QVERIFY(!MappedFiles().contains(QStringLiteral("libcanberra")));

    // Whatever the machine's audio, playing returns at once, a new sound
    // replaces the old one, and the event loop keeps going.
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(player.Play(wave));
    QVERIFY(player.Play(junk));
    QVERIFY(player.Play(wave));
    QVERIFY(elapsed.elapsed() < 2000);
    // The last sound starts, or the machine has no sound output to start it
    // on, which is told as such: the wave is a good one.
    QTRY_VERIFY_WITH_TIMEOUT(started.count() + reports.size() > 0, 10000);
    QVERIFY2(started.count() > 0 || reports.join('\n').contains(wave + ": no sound output found"),
             qPrintable(reports.join('\n')));
    const QString maps = MappedFiles();
    QVERIFY(maps.contains(QStringLiteral("libcanberra")));
    QVERIFY(maps.contains(QStringLiteral("gameclock-sound")));
    player.Stop();
    QTest::qWait(50);
}

QTEST_MAIN(SoundModuleTest)
#include "soundmodule_test.moc"
