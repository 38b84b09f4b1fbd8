#include "widgets/sound/soundplayer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace gameclock::sound {

/// The outcome of one sound, from the worker to the player.
struct SoundAnswer {
    quint64 id = 0;
    QString path;  // absolute
    SoundOutcome outcome;
};

/// What the player's two threads share about the sounds asked for. Every
/// sound gets exactly one outcome: the worker answers it, or the player gives
/// it up; whichever comes first under the lock wins. All that passes between
/// the threads passes here, under the lock; the queued calls between them
/// carry nothing, so that a thread checker sees every hand-off.
struct SoundRequests {
    std::mutex mutex;
    quint64 latest = 0;                // the newest sound asked for
    QString latest_path;               // its file
    quint64 taken = 0;                 // the newest sound the worker took
    quint64 given_up = 0;              // every sound up to this one was given up
    quint64 answered = 0;              // every sound up to this one was answered
    std::vector<SoundAnswer> answers;  // not yet read by the player
};

/// Lives in the player's thread and drives the backend there.
class SoundWorker : public QObject {
    Q_OBJECT

  public:
    SoundWorker(std::shared_ptr<SoundRequests> requests, SoundBackendFactory factory)
        : requests_(std::move(requests)), factory_(std::move(factory)) {}

    /// Plays the newest sound asked for, unless it was taken or given up.
    Q_INVOKABLE void PlayLatest() {
        quint64 id = 0;
        QString path;
        {
            const std::lock_guard lock(requests_->mutex);
            if (requests_->latest <= requests_->taken || requests_->latest <= requests_->given_up) {
                return;
            }
            id = requests_->taken = requests_->latest;
            path = requests_->latest_path;
        }
        const QFileInfo file(path);
        const QString absolute = file.absoluteFilePath();
        if (!file.isFile()) {
            Answer(
                id, absolute,
                {SoundOutcome::Failure::kFile, QStringLiteral("%1: no such file").arg(absolute)});
            return;
        }
        if (file.size() > kMaxSoundFileBytes) {
            Answer(id, absolute,
                   {SoundOutcome::Failure::kFile,
                    QStringLiteral("%1: %2 bytes, more than the %3 MiB a sound file may hold; "
                                   "not played")
                        .arg(absolute)
                        .arg(file.size())
                        .arg(kMaxSoundFileBytes / (qint64{1024} * 1024))});
            return;
        }
        if (!backend_) {
            QString error;
            backend_ = factory_(error);
            if (!backend_) {
                Answer(id, absolute, error);
                return;
            }
        }
        playing_id_ = id;
        backend_->Play(absolute, [this, id, absolute](const SoundOutcome& outcome) {
            if (!Answer(id, absolute, outcome) && outcome.Plays() && id == playing_id_) {
                backend_->Stop();  // started after it was given up: too late to be heard
            }
        });
    }

    Q_INVOKABLE void Stop() {
        if (backend_) {
            backend_->Stop();
        }
    }

  signals:
    /// An answer waits in the requests.
    void Answered();

  private:
    /// Answers sound `id` unless it was given up; gives whether it answered.
    bool Answer(quint64 id, const QString& path, const SoundOutcome& outcome) {
        {
            const std::lock_guard lock(requests_->mutex);
            if (id <= requests_->given_up) {
                return false;
            }
            requests_->answered = id;
            requests_->answers.push_back({id, path, outcome});
        }
        emit Answered();
        return true;
    }

    std::shared_ptr<SoundRequests> requests_;
    SoundBackendFactory factory_;
    std::unique_ptr<SoundBackend> backend_;
    quint64 playing_id_ = 0;  // the sound last handed to the backend
};

namespace {

Q_LOGGING_CATEGORY(lcSound, "gameclock.sound", QtWarningMsg)

void WriteToLog(const QString& line) {
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    qCWarning(lcSound).noquote() << (program.isEmpty() ? QStringLiteral("sound") : program) + ": " +
                                        line;
}

}  // namespace

SoundPlayer::SoundPlayer(QObject* parent)
    : QObject(parent),
      report_(WriteToLog),
      factory_(ModuleBackend(DefaultModulePath())),
      requests_(std::make_shared<SoundRequests>()) {
    start_timer_.setSingleShot(true);
    connect(&start_timer_, &QTimer::timeout, this, &SoundPlayer::TimedOut);
}

SoundPlayer::~SoundPlayer() {
    if (thread_ == nullptr) {
        return;
    }
    {
        const std::lock_guard lock(requests_->mutex);
        requests_->given_up = requests_->latest;
    }
    // The worker, and with it the backend, goes inside its own thread.
    thread_->quit();
    if (thread_->wait(QDeadlineTimer(1000))) {
        delete thread_;
        return;
    }
    // Still waiting for the sound system, which gives up on a server that
    // does not answer within its own time-out: the thread ends then, freeing
    // the backend, or with the process. Nothing of the sound system runs at
    // the end of the process, so it need not be waited for.
    connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
}

SoundBackendFactory SoundPlayer::ModuleBackend(const QString& path) {
    return [path](QString& error) -> std::unique_ptr<SoundBackend> {
        // Never unloaded: the sound system's own threads may still run in it.
        QLibrary module(path);
        using Entry = SoundBackend* (*)();
        const auto entry = reinterpret_cast<Entry>(module.resolve(kSoundModuleEntry));
        if (entry == nullptr) {
            error = QStringLiteral("cannot load the sound module: %1").arg(module.errorString());
            return nullptr;
        }
        return std::unique_ptr<SoundBackend>(entry());
    };
}

QString SoundPlayer::DefaultModulePath() {
    const QDir programs(QCoreApplication::applicationDirPath());
    QString beside = programs.filePath(QStringLiteral(GAMECLOCK_SOUND_MODULE_FILE));
    if (QFileInfo::exists(beside)) {
        return beside;  // the build's run folder, or a folder the user made
    }
    return programs.filePath(
        QStringLiteral(GAMECLOCK_SOUND_MODULE_INSTALLED_DIR "/" GAMECLOCK_SOUND_MODULE_FILE));
}

void SoundPlayer::StartThread() {
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("sound"));
    worker_ = new SoundWorker(requests_, factory_);
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &SoundWorker::Answered, this, &SoundPlayer::TakeAnswers, Qt::QueuedConnection);
    thread_->start();
}

bool SoundPlayer::Play(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    if (thread_ == nullptr) {
        StartThread();
    }
    const quint64 id = ++last_id_;
    {
        const std::lock_guard lock(requests_->mutex);
        requests_->latest = id;
        requests_->latest_path = path;
        // A sound still waiting to start is cut off by this one, as a playing
        // one would be: given up without a word.
        requests_->given_up = std::max(requests_->given_up, id - 1);
    }
    waiting_id_ = id;
    waiting_path_ = QFileInfo(path).absoluteFilePath();
    start_timer_.start(start_timeout_);
    QMetaObject::invokeMethod(worker_, "PlayLatest", Qt::QueuedConnection);
    return true;
}

void SoundPlayer::Stop() {
    if (thread_ == nullptr) {
        return;
    }
    start_timer_.stop();
    waiting_id_ = 0;
    {
        const std::lock_guard lock(requests_->mutex);
        requests_->given_up = requests_->latest;
    }
    QMetaObject::invokeMethod(worker_, "Stop", Qt::QueuedConnection);
}

void SoundPlayer::TakeAnswers() {
    std::vector<SoundAnswer> answers;
    {
        const std::lock_guard lock(requests_->mutex);
        answers.swap(requests_->answers);
    }
    for (const auto& answer : answers) {
        Answered(answer);
    }
}

void SoundPlayer::Answered(const SoundAnswer& answer) {
    if (answer.id == waiting_id_) {
        start_timer_.stop();
        waiting_id_ = 0;
    }
    const SoundOutcome& outcome = answer.outcome;
    if (outcome.Plays()) {
        failures_.Clear();
        output_down_ = false;
        if (trouble_told_) {
            trouble_told_ = false;
            report_(QStringLiteral("%1: the sound plays again").arg(answer.path));
        }
        emit SoundStarted();
    } else if (outcome.failure == SoundOutcome::Failure::kOutput) {
        // One line when the output stops working, whatever it says next (the
        // server gone, then no output found while it stays away).
        if (!output_down_) {
            output_down_ = true;
            trouble_told_ = true;
            report_(outcome.message);
        }
    } else {
        ReportFailure(outcome.message);
    }
}

void SoundPlayer::TimedOut() {
    const quint64 id = waiting_id_;
    if (id == 0) {
        return;
    }
    waiting_id_ = 0;
    {
        const std::lock_guard lock(requests_->mutex);
        if (requests_->answered >= id) {
            return;  // the answer is on its way
        }
        requests_->given_up = std::max(requests_->given_up, id);
    }
    // Every sound given up is told: each is one alarm that went unheard.
    failures_.Clear();
    trouble_told_ = true;
    report_(QStringLiteral("%1: the sound did not start within %2 s (the sound system does not "
                           "answer); skipped")
                .arg(waiting_path_)
                .arg(static_cast<double>(start_timeout_.count()) / 1000.0));
}

void SoundPlayer::ReportFailure(const QString& message) {
    if (failures_.IsNews(message.toStdString())) {
        report_(message);
    }
}

}  // namespace gameclock::sound

#include "soundplayer.moc"
