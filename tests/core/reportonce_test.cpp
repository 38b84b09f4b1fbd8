#include "core/reportonce.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gameclock {
namespace {

// A failure that repeats every second: reported once, again after a success,
// and at once when it changes.
TEST(ReportOnce, SameFailureOnceUntilSomethingSucceeds) {
    struct Step {
        const char* failure;  // nullptr: the step succeeds
        bool reported;
    };
    const std::vector<Step> steps = {
        {"a.gogo, line 2", true},
        {"a.gogo, line 2", false},
        {"a.gogo, line 2", false},
        {"a.gogo, line 3", true},
        {"a.gogo, line 2", true},
        {nullptr, false},
        {"a.gogo, line 2", true},
        {"a.gogo, line 2", false},
        {"", true},
        {"", false},
    };
    ReportOnce once;
    EXPECT_FALSE(once.Last().has_value());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (step.failure == nullptr) {
            once.Clear();
            EXPECT_FALSE(once.Last().has_value()) << "step " << i;
            continue;
        }
        EXPECT_EQ(once.IsNews(step.failure), step.reported) << "step " << i;
        EXPECT_EQ(once.Last(), std::string(step.failure)) << "step " << i;
    }
}

}  // namespace
}  // namespace gameclock
