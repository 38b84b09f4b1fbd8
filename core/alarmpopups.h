#pragma once

#include <chrono>
#include <cstdint>

#include "alarms.h"
#include "popupcascade.h"

/// The clocks' alarm popups in numbers: size, place, slide and the colour of
/// each kind. The desktop popups are built from them, and `gameclock simulate`
/// prints and places popups by them.
namespace gameclock {

/// 195 x 110 px, 16 px from the work area's side edge, 2 px from its top or
/// bottom edge, 2 px between cascaded popups.
inline constexpr PopupLayout kAlarmPopupLayout{{195, 110}, 16, 2, 2};

/// 9 px per step every 25 ms, fully shown for 15 s.
inline constexpr PopupTiming kAlarmPopupTiming{9, std::chrono::milliseconds(25),
                                               std::chrono::milliseconds(15000)};

/// The top gradient colour of a popup of `kind`, a Windows colour value
/// $00BBGGRR; 0 for a number that is no kind (such alarms never fire).
constexpr std::uint32_t AlarmPopupColor(AlarmKind kind) {
    switch (kind) {
        case AlarmKind::kRealTime:
            return 10092441;  // $0099FF99, light green
        case AlarmKind::kGameTime:
            return 7326463;  // $006FCAFF, light orange
        case AlarmKind::kGroupTime:
            return 16764057;  // $00FFCC99, light blue
        default:
            return 0;
    }
}

}  // namespace gameclock
