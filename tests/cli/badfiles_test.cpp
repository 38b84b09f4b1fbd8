// Bad alarm lists through `gameclock check` and `gameclock simulate`: a clear
// message naming the file and a defined exit status, never a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "cli/check.h"
#include "cli/simulate.h"
#include "core/text.h"
#include "core/textfile.h"
#include "tests/core/alarmtesting.h"
#include "tests/core/badfiles.h"
#include "tests/core/ostesting.h"

namespace gameclock::cli {
namespace {

using namespace gameclock::testing;

// What one run leaves behind: the exit status, the standard output cut into lines, and the error
// text as one piece. Check leaves `err` empty, because RunCheck is given a single stream and its
// errors arrive among the `out` lines.
struct CliRun {
    int status = 0;
    StringList out;
    std::string err;
};

CliRun Check(const std::string& path) {
    std::ostringstream out;
    CliRun run;
    run.status = RunCheck(path, out);
    run.out = SplitLines(out.str());
    return run;
}

/// Ten seconds on a Saturday evening: every all-day alarm fires once.
CliRun Simulate(const std::string& path) {
    // Two separate streams, so the tests can require that a failed simulation prints nothing to
    // `out` and that a good one leaves `err` empty.
    std::ostringstream out;
    std::ostringstream err;
    CliRun run;
    run.status = RunSimulate(path, Saturday(20, 0, 0), Saturday(20, 0, 10), out, err);
    run.out = SplitLines(out.str());
    run.err = err.str();
    return run;
}

// Adds nothing to its base; the tests reach the prepared files through `lists_`, walking them with
// Cases() or picking one by name with Case().
class BadFilesCliTest : public BadAlarmListsTest {};

TEST_F(BadFilesCliTest, CheckOutcomes) {
    // One watchdog spans the whole loop, so its limit is shared by all the files rather than
    // granted to each.
    Watchdog watchdog(60);
    for (const BadFile& c : lists_->Cases()) {
        SCOPED_TRACE(c.name);
        const CliRun run = Check(c.path);
        // Fatal, because the branches below call back() and index the first line, which is
        // undefined on an empty list.
        ASSERT_FALSE(run.out.empty());
        for (const auto& line : run.out) {
            // rfind with start position 0 can match only at the very beginning, which makes it a
            // prefix test.
            EXPECT_EQ(line.rfind(c.path, 0), 0u) << line;  // every line names the file
        }
        switch (c.outcome) {
            case BadOutcome::kLoads:
                EXPECT_EQ(run.status, 0);
                // The summary comes last, after any warnings. With one alarm it reads "<path>: 1
                // alarm: 1 real-time (kind 7)", so a case with this outcome may hold alarms of
                // kind 7 only.
                EXPECT_EQ(run.out.back(), c.path + ": " + std::to_string(c.alarms) +
                                              (c.alarms == 1 ? " alarm" : " alarms") + ": " +
                                              std::to_string(c.alarms) + " real-time (kind 7)");
                break;
            case BadOutcome::kNoAlarms:
                EXPECT_EQ(run.status, 0);
                EXPECT_EQ(run.out.back(), c.path + ": no alarms");
                // Looks at every line but the last, the summary just compared. Writing `i + 1 <`
                // rather than subtracting from the unsigned size keeps the bound from wrapping.
                for (std::size_t i = 0; i + 1 < run.out.size(); ++i) {
                    EXPECT_NE(run.out[i].find(": warning: "), std::string::npos) << run.out[i];
                }
                break;
            case BadOutcome::kUnreadable:
                EXPECT_EQ(run.status, 1);
                // A file that cannot be read yields a single line, without a line number after the
                // path and without a summary.
                ASSERT_EQ(run.out.size(), 1u);
                EXPECT_EQ(run.out[0].rfind(c.path + ": error: " + c.reason, 0), 0u) << run.out[0];
                break;
            case BadOutcome::kBadLine: {
                EXPECT_EQ(run.status, 1);
                // Warnings about the text itself (bytes that are no text) may
                // come first.
                const auto error = std::find_if(run.out.begin(), run.out.end(), [](const auto& l) {
                    return l.find(": error: ") != std::string::npos;
                });
                // Must hold before `error` is dereferenced below. Only the first error is
                // compared; later ones in the same file are not looked at.
                ASSERT_NE(error, run.out.end());
                EXPECT_EQ(error->rfind(c.path + ":" + std::to_string(c.line) + ": error: ", 0), 0u)
                    << *error;
                EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
                // The limit covers the whole output line, path included, so a message that quoted
                // a very long field in full would fail here.
                EXPECT_LT(error->size(), kShortMessage);
                break;
            }
            case BadOutcome::kAnyOf:
                EXPECT_TRUE(run.status == 0 || run.status == 1);
                break;
        }
    }
}

TEST_F(BadFilesCliTest, CheckWarnsOfIgnoredLines) {
    const CliRun run = Check(lists_->Case("10^6 lines").path);
    ASSERT_EQ(run.out.size(), 2u);
    EXPECT_EQ(run.out[0], lists_->Case("10^6 lines").path +
                              ":102: warning: only 100 alarms fit: this line and the 999898 "
                              "after it are ignored");
}

TEST_F(BadFilesCliTest, SimulateOutcomes) {
    Watchdog watchdog(60);
    for (const BadFile& c : lists_->Cases()) {
        SCOPED_TRACE(c.name);
        const CliRun run = Simulate(c.path);
        switch (c.outcome) {
            case BadOutcome::kLoads:
                EXPECT_EQ(run.status, 0);
                // One output line per alarm, since each fires once in the simulated ten seconds.
                EXPECT_EQ(run.out.size(), static_cast<std::size_t>(c.alarms));
                EXPECT_EQ(run.err, "");
                break;
            case BadOutcome::kNoAlarms:
                EXPECT_EQ(run.status, 0);
                // Simulating an empty list is silent, whereas the check still prints a summary and
                // perhaps warnings for the same file.
                EXPECT_TRUE(run.out.empty());
                EXPECT_EQ(run.err, "");
                break;
            case BadOutcome::kUnreadable:
            case BadOutcome::kBadLine:
                EXPECT_EQ(run.status, 1);
                EXPECT_TRUE(run.out.empty());
                // Unlike the check, the simulation puts the program's name before the path. The
                // reason may stand anywhere behind it, so both kinds of failure share this branch.
                EXPECT_EQ(run.err.rfind("gameclock: " + c.path, 0), 0u) << run.err;
                EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
                EXPECT_LT(run.err.size(), kShortMessage);
                break;
            case BadOutcome::kAnyOf:
                EXPECT_TRUE(run.status == 0 || run.status == 1);
                EXPECT_LT(run.err.size(), kShortMessage);
                break;
        }
    }
}

TEST(BadFilesCliPermission, UnreadableList) {
    TempFolder folder;
    // The list itself is valid, so a status of 1 can come only from the failure to open it.
    const auto path = folder.Write("lunexa.gogo", AlarmList({AllDayAlarm()}));
    const testing::UnreadableFile unreadable(path);
    // Folds both runs into one string, because RunWhereUnreadable hands back a single result. The
    // check's line needs its line end added again after the split, while the simulation's error
    // text still has its own.
    const auto run = [&]() -> std::string {
        const CliRun check = Check(path);
        const CliRun simulate = Simulate(path);
        return std::to_string(check.status) + " " + (check.out.empty() ? "" : check.out[0]) + "\n" +
               std::to_string(simulate.status) + " " + simulate.err;
    };
    std::string why;
    const auto result = testing::RunWhereUnreadable(run, why);
    // No result means the unreadable state could not be tried here; the test is then skipped with
    // the explanation in `why` instead of failing.
    if (!result) {
        GTEST_SKIP() << why;
    }
    const std::string reason = testing::UnreadableFile::Reason();
    EXPECT_EQ(*result, "1 " + path + ": error: cannot be opened: " + reason +
                           "\n1 gameclock: " + path + ": cannot be opened: " + reason + "\n");
}

}  // namespace
}  // namespace gameclock::cli
