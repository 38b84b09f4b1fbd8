// The sound player: the sound system never holds up the caller, sounds that
// cannot start are given up with one line, and failures are told once.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

#include "tests/qtry.h"
#include "tests/widgets/soundtesting.h"
#include "widgets/sound/soundplayer.h"

using gameclock::sound::kMaxSoundFileBytes;
using gameclock::sound::SoundPlayer;

class SoundPlayerTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        QVERIFY(dir_.isValid());
        wave_ = dir_.filePath(QStringLiteral("lunexa00.wav"));
        QFile file(wave_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("RIFF");  // the fake backend never reads it
        reports_.clear();
        state_ = std::make_shared<HangingSoundBackend::State>();
    }

    void threadStartsWithTheFirstSound() {
        SoundPlayer player;
        player.SetBackendFactory(HangingSoundFactory(state_));
        player.SetStartTimeout(std::chrono::seconds(30));  // a slow machine is no failure here
        QVERIFY(!player.Play(dir_.filePath(QStringLiteral("missing.wav"))));
        QVERIFY(!player.Play(dir_.path()));  // a folder is no file
        QVERIFY(!player.ThreadStarted());
        QSignalSpy started(&player, &SoundPlayer::SoundStarted);
        QVERIFY(player.Play(wave_));
        QVERIFY(player.ThreadStarted());
        QTRY_COMPARE(started.count(), 1);
        QCOMPARE(state_->StartedSounds(), QStringList{wave_});
    }

    // The sound server stopped: the backend hangs in Play. The caller goes on
    // at once, each sound that cannot start is given up with one line, none is
    // played late when the server wakes, and the next one is tried afresh.
    void hangingSoundSystemNeverHoldsUpTheCaller() {
        SoundPlayer player;
        Capture(player);
        player.SetBackendFactory(HangingSoundFactory(state_));
        player.SetStartTimeout(std::chrono::milliseconds(100));
        QSignalSpy started(&player, &SoundPlayer::SoundStarted);
        state_->SetHang(true);

        QVERIFY(player.Play(wave_));  // would wait 20 s in the backend on this thread
        QTRY_COMPARE(state_->Entered(), 1);
        QTRY_COMPARE(reports_.size(), 1);
        QVERIFY2(reports_[0].contains("lunexa00.wav") && reports_[0].contains("did not start"),
                 qPrintable(reports_[0]));

        QVERIFY(player.Play(wave_));  // the next alarm, the server still stopped
        QTRY_COMPARE(reports_.size(), 2);
        QTest::qWait(300);
        QCOMPARE(reports_.size(), 2);  // one line per sound, not one per wait

        state_->SetHang(false);            // the server wakes: the first sound comes out of Play
        QTRY_COMPARE(state_->Stops(), 1);  // and is cut off at once
        QCOMPARE(state_->Entered(), 1);    // the second was given up before it reached it
        QCOMPARE(started.count(), 0);

        QVERIFY(player.Play(wave_));
        QTRY_COMPARE(started.count(), 1);
        QCOMPARE(state_->Entered(), 2);
        QTRY_COMPARE(reports_.size(), 3);  // and once that it plays again
        QCOMPARE(reports_[2], wave_ + ": the sound plays again");
        QVERIFY(player.Play(wave_));
        QTRY_COMPARE(started.count(), 2);
        QTest::qWait(50);
        QCOMPARE(reports_.size(), 3);
    }

    // The output stops (the server gone, then no output found while it stays
    // away): one line when it stops, one when a sound plays again, and the
    // same again the next time it stops. A bad file meanwhile is told apart.
    void outputFailuresAreToldOncePerOutage() {
        SoundPlayer player;
        Capture(player);
        player.SetBackendFactory(HangingSoundFactory(state_));
        QSignalSpy started(&player, &SoundPlayer::SoundStarted);
        using Failure = SoundOutcome::Failure;
        const struct {
            QString error;  // empty: the sound plays
            Failure failure;
            QString told;  // the new line, if any
        } steps[] = {
            {"the server has gone away", Failure::kOutput, "the server has gone away"},
            {"no sound output found", Failure::kOutput, {}},
            {"the server has gone away", Failure::kOutput, {}},
            {"not a wave file", Failure::kFile, "not a wave file"},
            {{}, Failure::kNone, wave_ + ": the sound plays again"},
            {{}, Failure::kNone, {}},
            {"no sound output found", Failure::kOutput, "no sound output found"},
            {{}, Failure::kNone, wave_ + ": the sound plays again"},
        };
        int answered = 0;
        for (const auto& step : steps) {
            const int before = static_cast<int>(reports_.size());
            state_->SetError(step.error, step.failure);
            QVERIFY(player.Play(wave_));
            ++answered;
            QTRY_COMPARE(state_->Entered(), answered);
            QTest::qWait(50);  // the answer comes back by the event loop
            if (step.told.isEmpty()) {
                QVERIFY2(reports_.size() == before, qPrintable(reports_.join('\n')));
            } else {
                QCOMPARE(reports_.size(), before + 1);
                QCOMPARE(reports_.back(), step.told);
            }
        }
        QCOMPARE(started.count(), 3);
    }

    // Whatever path the sound is asked by, the lines name it absolute.
    void linesNameTheAbsolutePath() {
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_.path()));
        SoundPlayer player;
        Capture(player);
        player.SetBackendFactory(HangingSoundFactory(state_));
        player.SetStartTimeout(std::chrono::milliseconds(100));
        QFile file(wave_);
        QVERIFY(file.resize(kMaxSoundFileBytes + 1));
        QVERIFY(player.Play(QStringLiteral("./lunexa00.wav")));
        QTRY_COMPARE(reports_.size(), 1);
        QVERIFY(file.resize(4));
        state_->SetHang(true);
        QVERIFY(player.Play(QStringLiteral("lunexa00.wav")));
        QTRY_COMPARE(reports_.size(), 2);
        state_->SetHang(false);
        QVERIFY(QDir::setCurrent(previous));
        for (const QString& line : reports_) {
            QVERIFY2(line.startsWith(wave_ + ": "), qPrintable(line));
        }
        QVERIFY2(reports_[0].contains("16 MiB"), qPrintable(reports_[0]));
        QVERIFY2(reports_[1].contains("did not start"), qPrintable(reports_[1]));
    }

    void failuresAreToldOnce_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("told");
        QTest::newRow("no sound module") << "module"
                                         << "cannot load";
        QTest::newRow("file one byte over the limit") << "large"
                                                      << "16 MiB";
        QTest::newRow("no playable wave") << "wave"
                                          << "not a playable wave";
    }

    void failuresAreToldOnce() {
        QFETCH(QString, failure);
        QFETCH(QString, told);
        SoundPlayer player;
        Capture(player);
        QSignalSpy started(&player, &SoundPlayer::SoundStarted);
        if (failure == "module") {
            player.SetBackendFactory(
                SoundPlayer::ModuleBackend(dir_.filePath(QStringLiteral("no-such-module.so"))));
        } else {
            player.SetBackendFactory(HangingSoundFactory(state_));
        }
        if (failure == "large") {
            QFile file(wave_);
            QVERIFY(file.resize(kMaxSoundFileBytes + 1));
        }
        if (failure == "wave") {
            state_->error = QStringLiteral("lunexa00.wav: not a playable wave file");
        }
        for (int i = 0; i < 3; ++i) {
            QVERIFY(player.Play(wave_));
            QTest::qWait(50);
        }
        QTRY_COMPARE(reports_.size(), 1);
        QVERIFY2(reports_[0].contains(told), qPrintable(reports_[0]));
        QCOMPARE(started.count(), 0);
        if (failure == "large") {
            QCOMPARE(state_->Entered(), 0);  // never loaded
            QFile file(wave_);
            QVERIFY(file.resize(kMaxSoundFileBytes));  // at the limit it plays
            QVERIFY(player.Play(wave_));
            QTRY_COMPARE(started.count(), 1);
            QVERIFY(file.resize(kMaxSoundFileBytes + 1));  // told again after a sound
            QVERIFY(player.Play(wave_));
            QTRY_COMPARE(reports_.size(), 2);
        }
    }

    // Unless a report is set, the lines go to the warnings of the category
    // "gameclock.sound", after the program's name, so that QT_LOGGING_RULES
    // can silence them.
    void defaultReportIsTheSoundCategory() {
        static QList<std::pair<QString, QString>> logged;  // category, message
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                if (type == QtWarningMsg) {
                    logged.append({QString::fromLatin1(context.category), message});
                }
            });
        SoundPlayer player;
        player.SetBackendFactory(HangingSoundFactory(state_));
        state_->error = QStringLiteral("lunexa00.wav: not a playable wave file");
        QVERIFY(player.Play(wave_));
        QTRY_COMPARE(logged.size(), 1);
        QCOMPARE(logged[0].first, QStringLiteral("gameclock.sound"));
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QCOMPARE(logged[0].second, program + ": lunexa00.wav: not a playable wave file");

        QLoggingCategory::setFilterRules(QStringLiteral("gameclock.sound.warning=false"));
        state_->error = QStringLiteral("lunexa00.wav: another failure");
        QVERIFY(player.Play(wave_));
        QTRY_COMPARE(state_->Entered(), 2);
        QTest::qWait(100);  // the answer comes back by the event loop
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);
        QCOMPARE(logged.size(), 1);
    }

    void stopGivesUpASoundNotYetStarted() {
        SoundPlayer player;
        Capture(player);
        player.SetBackendFactory(HangingSoundFactory(state_));
        player.SetStartTimeout(std::chrono::milliseconds(100));
        state_->SetHang(true);
        QVERIFY(player.Play(wave_));
        QTRY_COMPARE(state_->Entered(), 1);
        player.Stop();
        QTest::qWait(300);
        QCOMPARE(reports_.size(), 0);  // stopped on purpose: nothing to tell
        state_->SetHang(false);
        QTRY_VERIFY(state_->Stops() >= 1);
    }

    // The player ends while its thread hangs in the sound system: the end
    // does not wait for the sound system.
    void endsWhileTheSoundSystemHangs() {
        auto player = std::make_unique<SoundPlayer>();
        player->SetBackendFactory(HangingSoundFactory(state_));
        state_->SetHang(true);
        QVERIFY(player->Play(wave_));
        QTRY_COMPARE(state_->Entered(), 1);
        player.reset();  // would wait 20 s, or abort on a running QThread
        state_->SetHang(false);
    }

  private:
    void Capture(SoundPlayer& player) {
        player.SetReport([this](const QString& line) { reports_.append(line); });
    }

    QTemporaryDir dir_;
    QString wave_;
    QStringList reports_;
    std::shared_ptr<HangingSoundBackend::State> state_;
};

QTEST_MAIN(SoundPlayerTest)
#include "soundplayer_test.moc"
