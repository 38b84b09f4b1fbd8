#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "widgets/sound/soundbackend.h"

using gameclock::sound::SoundBackend;
using gameclock::sound::SoundBackendFactory;
using gameclock::sound::SoundOutcome;

/// A sound backend that hangs in Play while told to, as libcanberra does
/// while the sound server is stopped, and records what it was asked.
class HangingSoundBackend final : public SoundBackend {
  public:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool hang = false;
        int entered = 0;      // Play calls begun
        QStringList started;  // sounds that came out of Play started
        int stops = 0;
        QString error;  // what Play answers; empty: the sound starts
        SoundOutcome::Failure failure = SoundOutcome::Failure::kOther;  // of a non-empty error

        void SetHang(bool on) {
            {
                const std::lock_guard lock(mutex);
                hang = on;
            }
            changed.notify_all();
        }
        int Entered() {
            const std::lock_guard lock(mutex);
            return entered;
        }
        int Stops() {
            const std::lock_guard lock(mutex);
            return stops;
        }
        QStringList StartedSounds() {
            const std::lock_guard lock(mutex);
            return started;
        }
        void SetError(const QString& text, SoundOutcome::Failure kind) {
            const std::lock_guard lock(mutex);
            error = text;
            failure = kind;
        }
    };

    explicit HangingSoundBackend(std::shared_ptr<State> state) : state_(std::move(state)) {}

    void Play(const QString& path, Started started) override {
        QString error;
        SoundOutcome::Failure failure = SoundOutcome::Failure::kOther;
        {
            std::unique_lock lock(state_->mutex);
            ++state_->entered;
            // Bounded, so that a player that waits for its backend fails its
            // test instead of hanging it.
            state_->changed.wait_for(lock, std::chrono::seconds(20),
                                     [this] { return !state_->hang; });
            error = state_->error;
            failure = state_->failure;
            if (error.isEmpty()) {
                state_->started.append(path);
            }
        }
        started(error.isEmpty() ? SoundOutcome() : SoundOutcome(failure, error));
    }

    void Stop() override {
        const std::lock_guard lock(state_->mutex);
        ++state_->stops;
    }

  private:
    std::shared_ptr<State> state_;
};

/// Makes HangingSoundBackends sharing `state`.
inline SoundBackendFactory HangingSoundFactory(
    const std::shared_ptr<HangingSoundBackend::State>& state) {
    return [state](QString&) { return std::make_unique<HangingSoundBackend>(state); };
}
