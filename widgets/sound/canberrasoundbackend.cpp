// The sound module: wave files played with libcanberra, the freedesktop
// event-sound library, on PulseAudio, PipeWire or ALSA. The programs load it
// with the first sound, so that a clock that never plays one never maps the
// sound system's libraries.
//
// libcanberra owns every object the sound server calls back and frees them
// under its own lock, so a server that stalls and answers late cannot reach
// a freed one; and it registers nothing that runs at the end of the process.
#include <canberra.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include "widgets/sound/soundbackend.h"

namespace gameclock::sound {

namespace {

/// The one sound of a context: a new one cancels it by this id.
constexpr uint32_t kAlarmSound = 1;

struct ContextDeleter {
    void operator()(ca_context* context) const { ca_context_destroy(context); }
};
struct PropertiesDeleter {
    void operator()(ca_proplist* properties) const { ca_proplist_destroy(properties); }
};

/// The line for the user when libcanberra cannot play `path`. A server that
/// does not answer gives CA_ERROR_IO after libpulse's 30 s, which the player
/// has long given up on.
QString FailureText(const QString& path, int error) {
    switch (error) {
        case CA_ERROR_CORRUPT:
        case CA_ERROR_NOTSUPPORTED:
        case CA_ERROR_NOTFOUND:
            return QStringLiteral("%1: not a playable wave file").arg(path);
        case CA_ERROR_NODRIVER:
        case CA_ERROR_NOTAVAILABLE:
        case CA_ERROR_DISCONNECTED:
        case CA_ERROR_ACCESS:
            return QStringLiteral("no audio output; the sound is not played");
        default:
            return QStringLiteral("%1: the sound is not played (%2)")
                .arg(path, QString::fromUtf8(ca_strerror(error)));
    }
}

class CanberraSoundBackend final : public SoundBackend {
  public:
    void Play(const QString& path, Started started) override {
        if (!context_ && !MakeContext()) {
            started(FailureText(path, CA_ERROR_NODRIVER));
            return;
        }
        Stop();
        ca_proplist* raw = nullptr;
        if (ca_proplist_create(&raw) != CA_SUCCESS) {
            started(FailureText(path, CA_ERROR_OOM));
            return;
        }
        const std::unique_ptr<ca_proplist, PropertiesDeleter> properties(raw);
        ca_proplist_sets(properties.get(), CA_PROP_MEDIA_FILENAME,
                         QFile::encodeName(path).constData());
        // Streamed from the file each time, never kept in the server's cache:
        // a wave replaced while the program runs is the one heard.
        ca_proplist_sets(properties.get(), CA_PROP_CANBERRA_CACHE_CONTROL, "never");
        // Waits until the server has made the stream, or for libpulse's own
        // time-out when it does not answer: the player's thread is there for it.
        const int result =
            ca_context_play_full(context_.get(), kAlarmSound, properties.get(), nullptr, nullptr);
        started(result == CA_SUCCESS ? QString() : FailureText(path, result));
    }

    void Stop() override {
        if (context_) {
            ca_context_cancel(context_.get(), kAlarmSound);
        }
    }

  private:
    bool MakeContext() {
        ca_context* raw = nullptr;
        if (ca_context_create(&raw) != CA_SUCCESS) {
            return false;
        }
        context_.reset(raw);
        const QByteArray name =
            QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
        if (!name.isEmpty()) {
            ca_context_change_props(raw, CA_PROP_APPLICATION_NAME, name.constData(), nullptr);
        }
        return true;
    }

    std::unique_ptr<ca_context, ContextDeleter> context_;
};

}  // namespace

extern "C" Q_DECL_EXPORT SoundBackend* gameclock_new_sound_backend() {
    return new CanberraSoundBackend;
}

}  // namespace gameclock::sound
