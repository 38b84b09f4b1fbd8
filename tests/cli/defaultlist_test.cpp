/*
 * Checks which alarm list is picked when several places are searched, and how the choice is
 * reported. One temporary folder holds three candidate places; each case clears them, writes its
 * own lists, and then passes the same FileSearch to RunCheck and RunSimulate. When no list is
 * found, check fails while simulate only says so and succeeds with no alarms.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/check.h"
#include "cli/simulate.h"
#include "core/filesearch.h"
#include "tests/core/alarmtesting.h"

// `gameclock check` and `simulate` without a FILE: the list the programs
// would read, named in what they print.
namespace gameclock::cli {
namespace {

using namespace gameclock::testing;

TEST(DefaultAlarmList, CheckAndSimulateNameTheFileFound) {
    TempFolder folder;
    for (const char* sub : {"bin", "opt", "config"}) {
        std::filesystem::create_directories(folder.Path(sub));
    }
    // The order matters: the first place holding a list wins, which is why "bin" beats "config" in
    // the last case.
    const FileSearch list{folder.Path("bin/lunexa.gogo"), folder.Path("opt/lunexa.gogo"),
                          folder.Path("config/lunexa.gogo")};
    const std::string looked_at = folder.Path("bin/lunexa.gogo") + ", " +
                                  folder.Path("opt/lunexa.gogo") + " and " +
                                  folder.Path("config/lunexa.gogo");
    struct Case {
        const char* name;
        std::vector<std::string> lists;  // folders holding a list
        std::string found;               // empty: none
    };
    const Case cases[] = {
        {"nowhere", {}, ""},
        {"only in the config folder", {"config"}, "config"},
        {"beside the program and in the config folder", {"bin", "config"}, "bin"},
    };
    for (const Case& c : cases) {
        // Lists of the previous case would otherwise still be found. Removing a file that is not
        // there is no error.
        for (const char* sub : {"bin", "opt", "config"}) {
            std::filesystem::remove(folder.Path(std::string(sub) + "/lunexa.gogo"));
        }
        for (const auto& sub : c.lists) {
            // The folder's name becomes the alarm's title, so simulate's output shows which list
            // was really read.
            folder.Write(sub + "/lunexa.gogo", AlarmList({"1|7|20:00|20:30|0|" + sub + "|m|"}));
        }
        std::ostringstream check;
        const int check_status = RunCheck(list, check);
        std::ostringstream out;
        std::ostringstream err;
        // Start and end are the same second, and that second is still simulated, so the alarm
        // fires exactly once.
        const int simulate_status =
            RunSimulate(list, Saturday(20, 0, 0), Saturday(20, 0, 0), out, err);
        if (c.found.empty()) {
            EXPECT_EQ(check_status, 1) << c.name;
            EXPECT_EQ(check.str(), "lunexa.gogo: error: no such file (looked at " + looked_at +
                                       "; the programs would run with the alarms off)\n")
                << c.name;
            EXPECT_EQ(out.str(), "") << c.name;
            EXPECT_EQ(err.str(), "gameclock: no alarm list (looked at " + looked_at +
                                     "); the alarms stay off\n")
                << c.name;
        } else {
            const std::string path = folder.Path(c.found + "/lunexa.gogo");
            EXPECT_EQ(check_status, 0) << c.name;
            EXPECT_EQ(check.str(), path + ": 1 alarm: 1 real-time (kind 7)\n") << c.name;
            EXPECT_EQ(out.str(), "2024-06-01 20:00:00\t1\t7\t10092441\t" + c.found + " \tm\n")
                << c.name;
            EXPECT_EQ(err.str(), "gameclock: alarm list " + path + "\n") << c.name;
        }
        // Holds for every case, also without a list, where check returned 1.
        EXPECT_EQ(simulate_status, 0) << c.name;
    }
}

}  // namespace
}  // namespace gameclock::cli
