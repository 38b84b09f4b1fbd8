// The sound player with its real module on a PulseAudio server with a null
// sink, which pulse_run.sh starts and names in GAMECLOCK_TEST_PULSE_PID:
// many sounds back to back, one over another, players ended while their
// sound plays, and the server stopped while sounds are given up and players
// end (where Qt Multimedia once called back an audio object it had freed);
// files that do not play, which must leave no descriptor behind; a server
// with no output device and no server at all; and the server restarted under
// a running player. ALSA reads an empty configuration here (no sound card),
// whatever the machine has.
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>

#include "tests/qtry.h"
#include "tests/widgets/wavebuilder.h"
#include "widgets/sound/soundplayer.h"

using gameclock::sound::SoundBackendFactory;
using gameclock::sound::SoundPlayer;

namespace {

/// A wave of `ms` milliseconds of a quiet tone, 16-bit mono at 22050 Hz.
QByteArray Wave(int ms) {
    WaveLayout layout;
    layout.ms = ms;
    return WaveBytes(layout);
}

/// The entries of a /proc folder of this process: its descriptors or threads.
int Entries(const char* folder) {
    return static_cast<int>(QDir(QString::fromLatin1(folder))
                                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                                .size());
}

/// Whether the process `pid` has ended (a zombie counts: its parent reaps it).
bool Ended(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return true;
    }
    const QByteArray line = stat.readAll();
    const auto close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

/// The lines `pactl` prints for `args` on the server of PULSE_SERVER.
QStringList Pactl(const QStringList& args) {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), args);
    if (!pactl.waitForFinished(5000)) {
        return {QStringLiteral("pactl did not finish")};
    }
    return QString::fromUtf8(pactl.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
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
        socket_ = qEnvironmentVariable("PULSE_SERVER");
        QVERIFY(socket_.startsWith("unix:"));
        QFile alsa_config(dir_.filePath(QStringLiteral("alsa.conf")));
        QVERIFY(alsa_config.open(QIODevice::WriteOnly));
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(alsa_config.fileName()));
    }

    void init() { reports_.clear(); }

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

    // Wave files that do not play, and files that are no wave, again and
    // again between sounds that play: each is told once, naming what plays,
    // and no descriptor or thread is left behind by any of them.
    void refusedSoundsLeaveNothingBehind() {
        const QStringList refused = {
            Write("24bit.wav", WaveBytesWith([](WaveLayout& s) { s.bits = 24; })),
            Write("float.wav", WaveBytesWith([](WaveLayout& s) {
                      s.format = 3;
                      s.bits = 32;
                  })),
            Write("mulaw.wav", WaveBytesWith([](WaveLayout& s) {
                      s.format = 7;
                      s.bits = 8;
                  })),
            Write("cut.wav", WaveBytesWith([](WaveLayout& s) { s.cut_to = 30; })),
            Write("text.wav", "1|7|00:00|23:59|0|a|b|\n"),
        };
        SoundPlayer player;
        Capture(player);
        player.SetBackendFactory(Module());
        QSignalSpy started(&player, &SoundPlayer::SoundStarted);
        QVERIFY(player.Play(short_));  // the module, libcanberra and the server's connection
        QTRY_COMPARE(started.count(), 1);
        QTest::qWait(200);
        const int descriptors = Entries("/proc/self/fd");
        const int threads = Entries("/proc/self/task");
        int played = 1;
        for (int i = 0; i < 200; ++i) {
            QVERIFY(player.Play(refused[i % refused.size()]));
            QTest::qWait(5);
            if (i % 20 == 19) {
                QVERIFY(player.Play(short_));
                ++played;
                QTRY_COMPARE(started.count(), played);
            }
        }
        QTest::qWait(300);  // the last sound plays out
        QCOMPARE(Entries("/proc/self/fd"), descriptors);
        QCOMPARE(Entries("/proc/self/task"), threads);
        // Told again after each sound that played, once per file between them.
        QVERIFY(reports_.size() >= refused.size());
        for (const QString& file : refused) {
            const auto told = std::find_if(reports_.begin(), reports_.end(),
                                           [&](const QString& l) { return l.startsWith(file); });
            QVERIFY2(told != reports_.end(), qPrintable(file));
            QVERIFY2(told->contains("only 8- and 16-bit PCM wave files play"), qPrintable(*told));
        }
        QVERIFY2(reports_.filter("24-bit PCM").size() > 0, qPrintable(reports_.join('\n')));
        QVERIFY2(reports_.filter("not a wave file").size() > 0, qPrintable(reports_.join('\n')));
    }

    // A good wave and no output: a server without an output device, then no
    // server and no sound card. Each is told as no output, never as a file
    // that does not play; ALSA's own lines stay off stderr.
    void goodWaveWithNoOutputIsNoOutput() {
        QProcess sinkless;
        const QString socket = dir_.filePath(QStringLiteral("sinkless"));
        QVERIFY(StartServer(sinkless, socket, false));
        qputenv("PULSE_SERVER", QFile::encodeName("unix:" + socket));
        {
            SoundPlayer player;
            Capture(player);
            player.SetBackendFactory(Module());
            QVERIFY(player.Play(short_));
            QTRY_COMPARE(reports_.size(), 1);
            QCOMPARE(reports_[0], short_ +
                                      ": no sound output found (the sound server has no "
                                      "output device); not played");
        }
        StopServer(sinkless);

        qputenv("PULSE_SERVER", QFile::encodeName("unix:" + dir_.filePath("nothing-here")));
        const QString errors = dir_.filePath(QStringLiteral("stderr.txt"));
        const int saved = ::dup(STDERR_FILENO);
        QVERIFY(std::freopen(QFile::encodeName(errors).constData(), "w", stderr) != nullptr);
        {
            SoundPlayer player;
            Capture(player);
            player.SetBackendFactory(Module());
            QVERIFY(player.Play(short_));
            QTRY_COMPARE(reports_.size(), 2);
        }
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        qputenv("PULSE_SERVER", socket_.toUtf8());
        QCOMPARE(reports_[1], short_ +
                                  ": no sound output found (no sound server, and no sound "
                                  "card for ALSA); not played");
        QFile written(errors);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        QVERIFY2(!text.contains("ALSA lib"), text.constData());
    }

    // ALSA's lines come through their logging category when a rule asks.
    void alsaLinesOnRequest() {
        static QStringList logged;
        logged.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("gameclock.sound.alsa=true"));
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& context, const QString& message) {
                if (qstrcmp(context.category, "gameclock.sound.alsa") == 0) {
                    logged.append(message);
                }
            });
        qputenv("PULSE_SERVER", QFile::encodeName("unix:" + dir_.filePath("nothing-here")));
        {
            SoundPlayer player;
            Capture(player);
            player.SetBackendFactory(Module());
            QVERIFY(player.Play(short_));
            QTRY_COMPARE(reports_.size(), 1);
        }
        qputenv("PULSE_SERVER", socket_.toUtf8());
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(!logged.isEmpty());
        QVERIFY2(logged[0].startsWith("ALSA lib "), qPrintable(logged[0]));
    }

    // No sound server, and ALSA has a device (here one that plays into
    // nothing): the sound plays through ALSA.
    void noServerPlaysThroughAlsa() {
        QFile config(dir_.filePath(QStringLiteral("alsa-null.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("pcm.!default { type null }\n");
        config.close();
        const QByteArray empty = qgetenv("ALSA_CONFIG_PATH");
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(config.fileName()));
        qputenv("PULSE_SERVER", QFile::encodeName("unix:" + dir_.filePath("nothing-here")));
        {
            SoundPlayer player;
            Capture(player);
            player.SetBackendFactory(Module());
            QSignalSpy started(&player, &SoundPlayer::SoundStarted);
            QVERIFY(player.Play(short_));
            QTRY_COMPARE(started.count(), 1);
            QTest::qWait(200);  // it plays out
        }
        qputenv("PULSE_SERVER", socket_.toUtf8());
        qputenv("ALSA_CONFIG_PATH", empty);
        QVERIFY2(reports_.isEmpty(), qPrintable(reports_.join('\n')));
    }

    // The server ends under a running player, and another starts at the same
    // place: one line when the sound stops, one when it plays again, and the
    // sound plays on the new server. A server that restarts between two
    // sounds is not even noticed: the next sound plays on the new one.
    void serverRestartedUnderThePlayer() {
        SoundPlayer player;
        Capture(player);
        player.SetBackendFactory(Module());
        QSignalSpy started(&player, &SoundPlayer::SoundStarted);
        QVERIFY(player.Play(short_));
        QTRY_COMPARE(started.count(), 1);

        QCOMPARE(::kill(pulse_, SIGTERM), 0);
        QTRY_VERIFY(Ended(pulse_));
        QVERIFY(player.Play(short_));
        QTRY_COMPARE(reports_.size(), 1);
        QCOMPARE(reports_[0], short_ +
                                  ": the sound server has gone away, and no other sound "
                                  "output is found (the next alarm tries again); not played");
        QVERIFY(player.Play(short_));  // still gone: nothing more to tell
        QTest::qWait(300);
        QCOMPARE(reports_.size(), 1);

        const QString socket = socket_.mid(5);
        QVERIFY(StartServer(second_, socket, true));
        QVERIFY(player.Play(long_));
        QTRY_COMPARE(started.count(), 2);
        QCOMPARE(Pactl({"list", "short", "sink-inputs"}).size(), 1);  // its stream
        QTRY_COMPARE(reports_.size(), 2);
        QCOMPARE(reports_[1], long_ + ": the sound plays again");

        StopServer(second_);
        QVERIFY(StartServer(second_, socket, true));
        QVERIFY(player.Play(long_));
        QTRY_COMPARE(started.count(), 3);
        QCOMPARE(Pactl({"list", "short", "sink-inputs"}).size(), 1);
        QTest::qWait(100);
        QCOMPARE(reports_.size(), 2);
    }

    void cleanupTestCase() {
        if (pulse_ > 0) {
            ::kill(pulse_, SIGCONT);
        }
        StopServer(second_);
    }

  private:
    static SoundBackendFactory Module() {
        return SoundPlayer::ModuleBackend(QStringLiteral(GAMECLOCK_SOUND_MODULE_PATH));
    }

    /// Starts a PulseAudio server at the unix socket `socket`, with a null
    /// sink or with no output device at all, and waits until it answers.
    static bool StartServer(QProcess& server, const QString& socket, bool sink) {
        QStringList args = {"-n",
                            "--daemonize=no",
                            "--use-pid-file=no",
                            "--exit-idle-time=-1",
                            "--disallow-exit",
                            "--disallow-module-loading"};
        if (sink) {
            args << "-L"
                 << "module-null-sink";
        }
        args << "-L"
             << "module-native-protocol-unix socket=" + socket + " auth-anonymous=1";
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(QStringLiteral("pulseaudio"), args);
        if (!server.waitForStarted(5000)) {
            return false;
        }
        const QByteArray previous = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", QFile::encodeName("unix:" + socket));
        bool answers = false;
        for (int i = 0; i < 100 && !answers; ++i) {
            answers = !Pactl({"info"}).isEmpty();
            if (!answers) {
                QTest::qWait(100);
            }
        }
        qputenv("PULSE_SERVER", previous);
        return answers;
    }

    /// Ends a server StartServer started, by its pid.
    static void StopServer(QProcess& server) {
        if (server.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(server.processId()), SIGCONT);
            server.terminate();
            if (!server.waitForFinished(5000)) {
                server.kill();
                server.waitForFinished(5000);
            }
        }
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
    QString socket_;   // PULSE_SERVER of the server pulse_run.sh started
    QProcess second_;  // the server that stands in for it once it has ended
    QStringList reports_;
};

QTEST_GUILESS_MAIN(SoundPlayerPulseTest)
#include "soundplayer_pulse_test.moc"
