#pragma once

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#endif
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/alarms.h"
#include "core/textfile.h"

// Alarm lists (and quiz files) that users can get wrong in every way, made
// once per test program, and what the programs must do with each. Shared by
// the core and the command-line tests.
namespace gameclock::testing {

/// Longest message a bad file may give: a path and a short reason.
inline constexpr std::size_t kShortMessage = 400;

/// A reader that blocks (a FIFO opened without O_NONBLOCK, say) must fail the
/// test instead of hanging it: SIGALRM ends the program after `seconds`.
/// Windows has no FIFO in its file system, and ctest's time-out stands in.
class Watchdog {
  public:
    explicit Watchdog([[maybe_unused]] unsigned seconds) {
#ifndef _WIN32
        ::alarm(seconds);
#endif
    }
    ~Watchdog() {
#ifndef _WIN32
        ::alarm(0);
#endif
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
};

/// What reading a bad alarm list comes to.
enum class BadOutcome {
    kLoads,       // loads; `alarms` alarms, each due all day on every day
    kNoAlarms,    // reads as fewer than two lines: nothing loads, no message
    kUnreadable,  // a FileError naming the file, with `reason` in it
    kBadLine,     // an AlarmLoadError naming the file and line `line`, `reason` in it
    kAnyOf,       // random bytes: loads, no alarms or a bad line, but never a hang
};

struct BadFile {
    std::string name;  // the case, for failure messages
    std::string path;
    BadOutcome outcome = BadOutcome::kLoads;
    std::string reason = {};
    int alarms = 0;  // kLoads
    int line = 0;    // kBadLine: line of the file, counted from 1
    // As a quiz file: the reason a pick fails, empty when it shows a line.
    std::string quiz_error = {};
};

/// One alarm line due all day on every day, on the real clock.
inline std::string AllDayAlarm(const std::string& title = "t", const std::string& message = "m") {
    return "1|7|00:00|23:59|0|" + title + "|" + message + "|";
}

/// Deterministic bytes without a zero byte (a zero ends the text).
inline std::string Garbage(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    for (auto& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<char>((seed >> 24) | 1u);
    }
    return bytes;
}

/// The bad alarm lists, written into a folder of their own that lives as long
/// as this object. The 50 MB file is the slow one to write (a tenth of a
/// second), so make this once per test program.
class BadAlarmLists {
  public:
    BadAlarmLists() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("gameclock-badfiles-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Make();
    }
    ~BadAlarmLists() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BadAlarmLists(const BadAlarmLists&) = delete;
    BadAlarmLists& operator=(const BadAlarmLists&) = delete;

    const std::vector<BadFile>& Cases() const { return cases_; }
    const BadFile& Case(const std::string& name) const {
        for (const auto& c : cases_) {
            if (c.name == name) {
                return c;
            }
        }
        throw std::logic_error("no bad file " + name);
    }
    std::filesystem::path Folder() const { return folder_; }

  private:
    std::string Write(const std::string& file, const std::string& bytes) {
        auto path = (folder_ / file).string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }

    void Add(BadFile c) {
        if (c.outcome == BadOutcome::kUnreadable) {
            c.quiz_error = c.reason;
        }
        cases_.push_back(std::move(c));
    }

    void Make() {
        using O = BadOutcome;
        const std::string header = "no|kind|start|end|weekday|title|message|\n";

        // Random bytes decode as code page 949 junk; line 2 is junk too.
        Add({"binary garbage", Write("garbage", Garbage(std::size_t{64} * 1024, 7)), O::kBadLine,
             "field 1 (kind)", 0, 2});
        Add({"zero byte ends the text",
             Write("zero", header + AllDayAlarm() + "\n" + AllDayAlarm() + "\n" +
                               std::string(1, '\0') + Garbage(4096, 8)),
             O::kLoads, "", 2});

        {
            // 50 MB of good alarm lines: far past both size limits.
            const std::string path = (folder_ / "50mb").string();
            std::ofstream out(path, std::ios::binary);
            std::string block = header;
            while (block.size() < std::size_t{1024} * 1024) {
                block += AllDayAlarm() + "\r\n";
            }
            for (int i = 0; i < 50; ++i) {
                out << block;
            }
            Add({"50 MB", path, O::kUnreadable, "is larger than 1 MiB"});
            cases_.back().quiz_error = "is larger than 16 MiB";
        }
        std::string hundred = header;
        for (int i = 0; i < kAlarmSlots; ++i) {
            hundred += AllDayAlarm() + "\n";
        }
        {
            // 10^6 lines, a megabyte: 100 alarms and empty lines, all ignored.
            std::string bytes = hundred;
            bytes.append(1'000'000 - 1 - kAlarmSlots, '\n');
            Add({"10^6 lines", Write("million", bytes), O::kLoads, "", 100});
        }
        {
            // One byte more than an alarm list may hold; a quiz file may.
            std::string bytes = hundred;
            bytes.append(kMaxAlarmListBytes + 1 - bytes.size(), '\n');
            Add({"1 MiB and a byte", Write("mibplus", bytes), O::kUnreadable,
                 "is larger than 1 MiB"});
            cases_.back().quiz_error.clear();
        }

        const std::string megabyte(1'000'000, 'x');
        Add({"1 MB line without fields", Write("mbline", header + megabyte + "\n"), O::kBadLine,
             "field 1 (kind): missing", 0, 2});
        Add({"1 MB kind",
             Write("mbkind", header + "1|" + std::string(1'000'000, '7') + "|" +
                                 AllDayAlarm().substr(4) + "\n"),
             O::kBadLine, "field 1 (kind): \"7777", 0, 2});
        const std::string half(500'000, 'x');
        Add({"1 MB title and message", Write("mbtitle", header + AllDayAlarm(half, half) + "\n"),
             O::kLoads, "", 1});
        Add({"1 MB of separators",
             Write("mbbars", header + AllDayAlarm() + std::string(1'000'000, '|') + "\n"),
             O::kLoads, "", 1});

        // 0xFF and 0x80 lead nothing, 0xC9 before "|" is a cut pair; 가 is no number.
        Add({"not code page 949",
             Write("bad949", header + AllDayAlarm("\xFF\x80\xC9", "\x81") + "\r\n"), O::kLoads, "",
             1});
        Add({"code page 949 where a number belongs",
             Write("hangulkind", header + "1|\xB0\xA1|00:00|23:59|0|t|m|\r\n"), O::kBadLine,
             "field 1 (kind): \"가\" is not a number", 0, 2});
        Add({"UTF-8 without byte-order mark",
             Write("utf8", header + AllDayAlarm("현실시간", "알림//둘째 줄") + "\n"), O::kLoads, "",
             1});
        Add({"UTF-8 with byte-order mark",
             Write("utf8bom", "\xEF\xBB\xBF" + header + AllDayAlarm("현실시간", "알림") + "\n"),
             O::kLoads, "", 1});
        Add({"byte-order mark alone", Write("bomonly", "\xEF\xBB\xBF"), O::kNoAlarms});
        Add({"CR, LF and CR LF mixed",
             Write("mixed", "header\r" + AllDayAlarm() + "\n" + AllDayAlarm() + "\r\n" +
                                AllDayAlarm() + "\r"),
             O::kLoads, "", 3});

        const auto dir = folder_ / "directory";
        std::filesystem::create_directory(dir);
        Add({"directory", dir.string(), O::kUnreadable, "is a directory"});

#ifndef _WIN32
        // What only POSIX has in its file system: a FIFO and devices.
        const auto fifo = (folder_ / "fifo").string();
        if (::mkfifo(fifo.c_str(), 0600) != 0) {
            throw std::runtime_error("mkfifo failed");
        }
        Add({"FIFO", fifo, O::kUnreadable, "is not a regular file"});

        const auto zero = folder_ / "devzero";
        std::filesystem::create_symlink("/dev/zero", zero);
        Add({"symbolic link to /dev/zero", zero.string(), O::kNoAlarms});
        const auto urandom = folder_ / "devurandom";
        std::filesystem::create_symlink("/dev/urandom", urandom);
        Add({"symbolic link to /dev/urandom", urandom.string(), O::kAnyOf});
#endif
    }

    std::filesystem::path folder_;
    std::vector<BadFile> cases_;
};

#ifndef _WIN32
/// Runs `work` in a child process as the user nobody and returns what it
/// returned; nullopt, with `why` set, when that cannot be done (not root, or
/// no right to change the user). A file of mode 0 cannot be read by nobody,
/// while root reads it anyway.
inline std::optional<std::string> RunAsNobody(const std::function<std::string()>& work,
                                              std::string& why) {
    if (::geteuid() != 0) {
        why = "not running as root";
        return std::nullopt;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        why = "no pipe";
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string result;
        constexpr gid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            result = "\x01no right to become nobody";
        } else {
            result = work();
        }
        const char* p = result.data();
        std::size_t left = result.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0) {
                break;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        result.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!result.empty() && result[0] == '\x01') {
        why = result.substr(1);
        return std::nullopt;
    }
    return result;
}

/// Runs `work` where a file of mode 0 cannot be read: in this process unless
/// it is root, else in a child as nobody. nullopt, with `why` set, when root
/// cannot become nobody: the caller skips what it checks.
inline std::optional<std::string> RunUnprivileged(const std::function<std::string()>& work,
                                                  std::string& why) {
    if (::geteuid() != 0) {
        return work();
    }
    auto result = RunAsNobody(work, why);
    if (!result) {
        why = "running as root, which reads any file, and cannot run as nobody: " + why;
    }
    return result;
}
#endif

/// The base of the test suites that run every bad list: the lists are
/// written once per suite, for all its tests.
class BadAlarmListsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { lists_ = new BadAlarmLists; }
    static void TearDownTestSuite() {
        delete lists_;
        lists_ = nullptr;
    }

    static inline BadAlarmLists* lists_ = nullptr;
};

}  // namespace gameclock::testing
