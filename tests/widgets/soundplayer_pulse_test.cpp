// The sound player with its real module on a PulseAudio server with a null
// sink, which pulse_run.sh starts and names in GAMECLOCK_TEST_PULSE_PID:
// many sounds back to back, one over another, players ended while their
// sound plays, and the server stopped while sounds are given up and players
// end (where Qt Multimedia once called back an audio object it had freed).
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <memory>

#include "tests/qtry.h"
#include "widgets/sound/soundplayer.h"

using gameclock::sound::SoundBackendFactory;
using gameclock::sound::SoundPlayer;

namespace {

/// A wave of `ms` milliseconds of a quiet tone, 16-bit mono at 22050 Hz.
QByteArray Wave(int ms) {
    constexpr quint32 kRate = 22050;
    const auto samples = static_cast<quint32>(kRate * static_cast<quint32>(ms) / 1000);
    QByteArray data;
    for (quint32 i = 0; i < samples; ++i) {
        const qint16 sample = (i / 25) % 2 == 0 ? 2000 : -2000;
        data.append(reinterpret_cast<const char*>(&sample), 2);
    }
    QByteArray wave;
    const auto u32 = [&wave](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        wave.append(reinterpret_cast<const char*>(&le), 4);
    };
    const auto u16 = [&wave](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        wave.append(reinterpret_cast<const char*>(&le), 2);
    };
    wave.append("RIFF");
    u32(36 + static_cast<quint32>(data.size()));
    wave.append("WAVEfmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    wave.append("data");
    u32(static_cast<quint32>(data.size()));
    return wave + data;
}

}  // namespace

class SoundPlayerPulseTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        short_ = Write(QStringLiteral("short.wav"), Wave(40));
        long_ = Write(QStringLiteral("long.wav"), Wave(1500));
        pulse_ = qEnvironmentVariableIntValue("GAMECLOCK_TEST_PULSE_PID");
        QVERIFY2(pulse_ > 0, "run through pulse_run.sh");
    }

    // Each sound starts, whether the one before has played out or is cut off
    // by it, and nothing is told.
    void manySoundsBackToBack() {
        SoundPlayer player;
        Capture(player);
        player.SetBackendFactory(Module());
        QSignalSpy started(&player, &SoundPlayer::SoundStarted);
        for (int i = 1; i <= 40; ++i) {
            QVERIFY(player.Play(short_));
            QTRY_COMPARE(started.count(), i);
        }
        for (int i = 1; i <= 10; ++i) {  // a new sound while one plays
            QVERIFY(player.Play(long_));
            QTRY_COMPARE(started.count(), 40 + i);
        }
        for (int i = 0; i < 20; ++i) {  // faster than they start: the last plays
            QVERIFY(player.Play(i % 2 == 0 ? short_ : long_));
        }
        QTRY_VERIFY(started.count() > 50);
        QTest::qWait(300);
        QVERIFY2(reports_.isEmpty(), qPrintable(reports_.join('\n')));
    }

    void endsWhileItsSoundPlays() {
        for (int i = 0; i < 5; ++i) {
            auto player = std::make_unique<SoundPlayer>();
            Capture(*player);
            player->SetBackendFactory(Module());
            QSignalSpy started(player.get(), &SoundPlayer::SoundStarted);
            QVERIFY(player->Play(long_));
            QTRY_COMPARE(started.count(), 1);
            player.reset();
        }
        QVERIFY2(reports_.isEmpty(), qPrintable(reports_.join('\n')));
    }

    // The server stops: sounds are given up, one of them while it plays, and
    // a player ends waiting for it. When it wakes, the late answers reach
    // nothing that is gone, and sounds play again.
    void serverStoppedWhileSoundsAreGivenUp() {
        auto first = std::make_unique<SoundPlayer>();
        Capture(*first);
        first->SetBackendFactory(Module());
        first->SetStartTimeout(std::chrono::milliseconds(300));
        QSignalSpy first_started(first.get(), &SoundPlayer::SoundStarted);
        QVERIFY(first->Play(long_));
        QTRY_COMPARE(first_started.count(), 1);

        QCOMPARE(::kill(pulse_, SIGSTOP), 0);
        QVERIFY(first->Play(short_));
        QTRY_COMPARE(reports_.size(), 1);
        QVERIFY2(reports_[0].contains("did not start"), qPrintable(reports_[0]));
        auto second = std::make_unique<SoundPlayer>();
        Capture(*second);
        second->SetBackendFactory(Module());
        QVERIFY(second->Play(long_));
        QTest::qWait(500);
        first.reset();  // waits for the stopped server a second at most
        second.reset();
        QCOMPARE(::kill(pulse_, SIGCONT), 0);
        QTest::qWait(1000);  // the late answers come in

        SoundPlayer player;
        Capture(player);
        player.SetBackendFactory(Module());
        QSignalSpy started(&player, &SoundPlayer::SoundStarted);
        QVERIFY(player.Play(short_));
        QTRY_COMPARE(started.count(), 1);
    }

    // Short stalls while sounds start, again and again: each sound is given
    // up, then started late and cut off as the server wakes.
    void stallsWhileSoundsStart() {
        SoundPlayer player;
        Capture(player);
        player.SetBackendFactory(Module());
        player.SetStartTimeout(std::chrono::milliseconds(50));
        QSignalSpy started(&player, &SoundPlayer::SoundStarted);
        QVERIFY(player.Play(short_));
        QTRY_COMPARE(started.count(), 1);
        for (int i = 0; i < 30; ++i) {
            QCOMPARE(::kill(pulse_, SIGSTOP), 0);
            QVERIFY(player.Play(i % 2 == 0 ? long_ : short_));
            QTest::qWait(100);
            QCOMPARE(::kill(pulse_, SIGCONT), 0);
            QTest::qWait(i % 3 == 0 ? 10 : 150);
        }
        player.SetStartTimeout(std::chrono::seconds(2));
        QVERIFY(player.Play(short_));
        QTRY_COMPARE(started.count(), 2);
    }

    void cleanupTestCase() {
        if (pulse_ > 0) {
            ::kill(pulse_, SIGCONT);
        }
    }

  private:
    static SoundBackendFactory Module() {
        return SoundPlayer::ModuleBackend(QStringLiteral(GAMECLOCK_SOUND_MODULE_PATH));
    }

    QString Write(const QString& name, const QByteArray& bytes) {
        QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            return {};
        }
        return path;
    }

    void Capture(SoundPlayer& player) {
        player.SetReport([this](const QString& line) { reports_.append(line); });
    }

    QTemporaryDir dir_;
    QString short_;
    QString long_;
    pid_t pulse_ = 0;
    QStringList reports_;
};

QTEST_GUILESS_MAIN(SoundPlayerPulseTest)
#include "soundplayer_pulse_test.moc"
