// The sound module: wave files played with libcanberra, the freedesktop
// event-sound library, on PulseAudio, PipeWire or ALSA. The programs load it
// with the first sound, so that a clock that never plays one never maps the
// sound system's libraries.
//
// libcanberra owns every object the sound server calls back and frees them
// under its own lock, so a server that stalls and answers late cannot reach
// a freed one; and it registers nothing that runs at the end of the process.
//
// Three of its ways are worked around here: a context whose server went away
// may never play again (it waits for the server to come back at the same
// place, and may wait for ever), so a failure of the output ends the context
// and the next sound opens a new one; its driver order settles on the first
// driver it can load, PulseAudio, and never tries ALSA when no server
// answers, so the drivers are tried here one by one; and a file its reader
// refuses leaves a descriptor open on it, so each file is checked first.
#include <canberra.h>
#include <dlfcn.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>

#include "widgets/sound/soundbackend.h"
#include "widgets/sound/wavefile.h"

namespace gameclock::sound {

namespace {

// ALSA's own lines ("ALSA lib pcm.c:...: Unknown PCM default"), off unless a
// logging rule asks for them: QT_LOGGING_RULES="gameclock.sound.alsa=true".
Q_LOGGING_CATEGORY(lcAlsa, "gameclock.sound.alsa", QtCriticalMsg)

/// The one sound of a context: a new one cancels it by this id.
constexpr uint32_t kAlarmSound = 1;

/// The drivers tried, in order, while none plays: a sound server (PulseAudio
/// or PipeWire), then the sound card straight.
constexpr std::array<const char*, 2> kDrivers = {"pulse", "alsa"};

using Failure = SoundOutcome::Failure;

struct ContextDeleter {
    void operator()(ca_context* context) const { ca_context_destroy(context); }
};
using Context = std::unique_ptr<ca_context, ContextDeleter>;
struct PropertiesDeleter {
    void operator()(ca_proplist* properties) const { ca_proplist_destroy(properties); }
};

// The signature of ALSA's error handler, snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);

void LogAlsaLine(const char* file, int line, const char* function, int error, const char* format,
                 ...) {
    if (!lcAlsa().isWarningEnabled()) {
        return;
    }
    std::array<char, 512> text{};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    const QString where = QStringLiteral("%1:%2:(%3)")
                              .arg(QString::fromUtf8(file))
                              .arg(line)
                              .arg(QString::fromUtf8(function));
    QString message = QString::fromUtf8(text.data());
    if (error != 0) {
        message += QStringLiteral(" (error %1)").arg(error);
    }
    qCWarning(lcAlsa).noquote() << "ALSA lib" << where << message;
}

/// Routes ALSA's lines to the logging category, once ALSA is loaded (by
/// libcanberra's ALSA driver). Looked up, not linked: the module would
/// otherwise map ALSA for every sound, and need its headers to build. The
/// reference taken here is kept, so that ALSA, and its handler with it, stays
/// when libcanberra lets go of it with a context.
void RouteAlsaLines() {
    static std::mutex mutex;
    static void* alsa = nullptr;
    const std::lock_guard lock(mutex);
    if (alsa != nullptr) {
        return;
    }
    alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (alsa == nullptr) {
        return;
    }
    using SetHandler = int (*)(AlsaErrorHandler);
    const auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) {
        set(LogAlsaLine);
    }
}

/// Failures of the file itself, as libcanberra's reader gives them.
bool IsFileFailure(int error) {
    return error == CA_ERROR_CORRUPT || error == CA_ERROR_NOTSUPPORTED || error == CA_ERROR_TOOBIG;
}

/// The file's size and time: a refused file is tried again once it changes.
struct FileVersion {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

FileVersion VersionOf(const QString& path) {
    const QFileInfo info(path);
    return {path, info.size(), info.lastModified()};
}

QString NotPlayed(const QString& path, const QString& why) {
    return QStringLiteral("%1: %2; not played").arg(path, why);
}

class CanberraSoundBackend final : public SoundBackend {
  public:
    void Play(const QString& path, Started started) override {
        Stop();
        if (auto refused = CheckFile(path)) {
            started(*refused);
            return;
        }
        // Only a server can go away; a card that goes is just no output.
        const bool had_server = context_ != nullptr && context_on_server_;
        if (context_) {
            const int result = PlayOn(context_.get(), path);
            if (result == CA_SUCCESS) {
                started(SoundOutcome());
                return;
            }
            if (IsFileFailure(result)) {
                started(FileRefused(path, result));
                return;
            }
            // Whatever else failed, the context is of no more use: the next
            // try opens a new one, and finds the server if it is back.
            context_.reset();
        }
        started(PlayOnNewContext(path, had_server));
    }

    void Stop() override {
        if (context_) {
            ca_context_cancel(context_.get(), kAlarmSound);
        }
    }

  private:
    /// Why `path` is not given to libcanberra, if it is not: a file that is no
    /// playable wave, or one libcanberra refused before and that has not
    /// changed since.
    std::optional<SoundOutcome> CheckFile(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return SoundOutcome(
                Failure::kFile,
                NotPlayed(path, QStringLiteral("cannot be read (%1)").arg(file.errorString())));
        }
        const WaveCheck wave = CheckWave(file);
        if (wave.verdict != WaveVerdict::kPlayable) {
            return SoundOutcome(
                Failure::kFile,
                NotPlayed(path, QStringLiteral("%1 (only %2)")
                                    .arg(wave.reason, QLatin1String(kPlayableWaves))));
        }
        if (refused_ && *refused_ == VersionOf(path)) {
            return SoundOutcome(Failure::kFile, refused_message_);
        }
        return std::nullopt;
    }

    SoundOutcome FileRefused(const QString& path, int error) {
        refused_ = VersionOf(path);
        const QString why = error == CA_ERROR_NOTSUPPORTED ? QStringLiteral("of a format")
                                                           : QStringLiteral("damaged");
        refused_message_ =
            NotPlayed(path, QStringLiteral("a wave %1 that libcanberra does not read (only %2)")
                                .arg(why, QLatin1String(kPlayableWaves)));
        return {Failure::kFile, refused_message_};
    }

    /// Tries each driver on a new context until one plays `path`; keeps that
    /// context. `server_was_there`: a sound server played the sound before.
    SoundOutcome PlayOnNewContext(const QString& path, bool server_was_there) {
        bool server_answers = false;
        for (const char* driver : kDrivers) {
            Context context = Open(driver);
            if (!context) {
                continue;
            }
            const bool server = qstrcmp(driver, "pulse") == 0;
            server_answers = server_answers || server;
            if (!server) {
                RouteAlsaLines();
            }
            const int result = PlayOn(context.get(), path);
            if (result == CA_SUCCESS) {
                context_ = std::move(context);
                context_on_server_ = server;
                return {};
            }
            if (IsFileFailure(result)) {
                return FileRefused(path, result);
            }
            if (server && result == CA_ERROR_NOTFOUND) {
                // The server has no device to play on; ALSA's default device
                // would be that server again.
                return {Failure::kOutput,
                        NotPlayed(path, QStringLiteral("no sound output found (the sound server "
                                                       "has no output device)"))};
            }
        }
        if (server_was_there && !server_answers) {
            return {Failure::kOutput,
                    NotPlayed(path, QStringLiteral("the sound server has gone away, and no other "
                                                   "sound output is found (the next alarm tries "
                                                   "again)"))};
        }
        return {Failure::kOutput,
                NotPlayed(path, server_answers
                                    ? QStringLiteral("the sound server does not play it")
                                    : QStringLiteral("no sound output found (no sound server, "
                                                     "and no sound card for ALSA)"))};
    }

    /// A context on `driver`, opened; null when the driver is missing or
    /// finds no server or device.
    static Context Open(const char* driver) {
        ca_context* raw = nullptr;
        if (ca_context_create(&raw) != CA_SUCCESS) {
            return nullptr;
        }
        Context context(raw);
        const QByteArray name =
            QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
        if (!name.isEmpty()) {
            ca_context_change_props(raw, CA_PROP_APPLICATION_NAME, name.constData(), nullptr);
        }
        if (ca_context_set_driver(raw, driver) != CA_SUCCESS ||
            ca_context_open(raw) != CA_SUCCESS) {
            return nullptr;
        }
        return context;
    }

    /// Starts `path` on `context`; libcanberra's result.
    static int PlayOn(ca_context* context, const QString& path) {
        ca_proplist* raw = nullptr;
        if (ca_proplist_create(&raw) != CA_SUCCESS) {
            return CA_ERROR_OOM;
        }
        const std::unique_ptr<ca_proplist, PropertiesDeleter> properties(raw);
        ca_proplist_sets(properties.get(), CA_PROP_MEDIA_FILENAME,
                         QFile::encodeName(path).constData());
        // Streamed from the file each time, never kept in the server's cache:
        // a wave replaced while the program runs is the one heard.
        ca_proplist_sets(properties.get(), CA_PROP_CANBERRA_CACHE_CONTROL, "never");
        // Waits until the server has made the stream, or for libpulse's own
        // time-out when it does not answer: the player's thread is there for it.
        return ca_context_play_full(context, kAlarmSound, properties.get(), nullptr, nullptr);
    }

    Context context_;                     // the one that played last, or null
    bool context_on_server_ = false;      // it plays through a sound server
    std::optional<FileVersion> refused_;  // the file libcanberra refused last
    QString refused_message_;
};

}  // namespace

extern "C" Q_DECL_EXPORT SoundBackend* gameclock_new_sound_backend() {
    return new CanberraSoundBackend;
}

}  // namespace gameclock::sound
