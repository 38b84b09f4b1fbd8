#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/alarms.h"
#include "core/clock.h"

// Shared by the alarm, tick and command-line tests.
namespace gameclock::testing {

/// A local date and time.
inline LocalTime At(int year, int month, int day, int hour, int minute, int second) {
    LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

/// 2024-06-01 was a Saturday (weekday 6).
inline LocalTime Saturday(int hour, int minute, int second) {
    return At(2024, 6, 1, hour, minute, second);
}

/// Records every popup with the clock's time when it was shown, and every sound.
class RecordingNotifier : public AlarmNotifier {
  public:
    struct Shown {
        std::string at;  // "YYYY-MM-DD HH:MM:SS"
        AlarmPopup popup;
    };

    explicit RecordingNotifier(const Clock& clock) : clock_(clock) {}

    void ShowPopup(const AlarmPopup& popup) override {
        shown.push_back({clock_.Now().DateTimeText(), popup});
    }
    void PlaySound(const std::string& path) override { sounds.push_back(path); }

    /// The clock times ("HH:MM:SS") of the popups so far.
    std::vector<std::string> Times() const {
        std::vector<std::string> times;
        times.reserve(shown.size());
        for (const auto& s : shown) {
            times.push_back(s.at.substr(11));
        }
        return times;
    }

    std::vector<Shown> shown;
    std::vector<std::string> sounds;

  private:
    const Clock& clock_;
};

/// A fresh folder per test, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "gameclock-alarms-" + std::to_string(::getpid()) + "-" +
                           info->test_suite_name() + "-" + info->name();
        // One folder, not one per '/' of a parameterised test's name.
        std::replace(name.begin(), name.end(), '/', '-');
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// Writes `bytes` to `name` in the folder and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        auto path = Path(name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }
    /// `name` in the folder, '/' written as the system's separator.
    std::string Path(const std::string& name) const {
        return (path_ / std::filesystem::path(name).make_preferred()).string();
    }

  private:
    std::filesystem::path path_;
};

/// An alarm list: a header line, then `lines`, each ended by CR LF.
inline std::string AlarmList(const std::vector<std::string>& lines) {
    std::string text = "no|kind|start|end|weekday|title|message|\r\n";
    for (const auto& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

}  // namespace gameclock::testing
