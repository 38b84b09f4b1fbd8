// The command line's time and date parsing: whatever parses must be a real
// time of day or date and must read back exactly as written.
#include <cstdint>
#include <string_view>

#include "core/clock.h"
#include "fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gameclock;
    using fuzz::Require;
    const std::string_view text = fuzz::Bytes(data, size);

    if (const auto t = ParseClockText(text)) {
        Require(t->hour >= 0 && t->hour <= 23 && t->minute >= 0 && t->minute <= 59 &&
                t->second >= 0 && t->second <= 59);
        Require(t->ClockText() == text);
    }
    if (const auto t = ParseDateTimeText(text)) {
        Require(t->DateTimeText() == text);
        // A valid date survives the trip through the serial second count.
        Require(LocalTimeFromSerial(SerialSeconds(*t)) == *t);
        Require(t->Weekday() >= 1 && t->Weekday() <= 7);
    }
    return 0;
}
