#!/usr/bin/env bash
# Checks that each folder includes only from the layers below it, and that
# each layer's code stands in its own namespace:
#   core/ (plain C++, namespace gameclock)
#   < widgets/desktop/ (the window-system glue), widgets/drawing/ (labels,
#     panes, fonts, colours), widgets/sound/ (the sound player)
#   < widgets/popups/ (the alarm popups, on drawing/ and desktop/)
#   < timetable/ (the table window)
#   < clockwindow/ (what both clock programs share)
#   < hourglow/, quizglow/
# cli/ stands on core/ alone. The plain GoogleTest tests and the fuzz targets
# include no Qt. The operating system's headers are included only in the
# platform folders (core/os/posix/, core/os/windows/), and the window
# systems' (xcb, Xlib, Wayland, Qt's private platform headers) with the OS's
# in the GUI only in widgets/desktop/x11/, widgets/desktop/windows/,
# widgets/sound/canberra/ and widgets/sound/windows/. Prints every include that breaks a rule, with the
# rule; exit status 1 if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
qt="${include}<(Q[A-Za-z]|q[a-z0-9_]*\\.h>)"
from() {  # an include of any of the given folders
    local IFS='|'
    echo "${include}[<\"]($*)/"
}
above_widgets=(timetable clockwindow hourglow quizglow cli)
# The headers of POSIX and of Windows, beyond the C and C++ standard ones.
os_header="${include}<(unistd|fcntl|dirent|dlfcn|grp|poll|pthread|pwd|spawn|termios|libgen|windows|winbase|windef|winnt|winuser|wincon|shellapi|shlobj|io|direct|process|sys/[a-z_]+)\\.h>"
# ...and of the window systems.
window_system_header="${include}<(xcb/[a-z_]+|X11/[A-Za-z_]+|wayland-[a-z-]+|qpa/[a-z_]+|mmsystem|dwmapi|uxtheme)\\.h>"

status=0
report() {  # message, hits
    if [ -n "$2" ]; then
        echo "layers: $1:"
        echo "$2" | sed 's/^/  /'
        status=1
    fi
}
files() {  # the tracked files under the given paths
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -- "$@"
    else
        find "$@" -type f
    fi
}
# rule <message> <pattern> <paths...>
rule() {
    local message=$1 pattern=$2
    shift 2
    report "$message" "$(files "$@" | xargs -r grep -nHE "$pattern" || true)"
}
# only_in <message> <pattern> <allowed folders> <paths...>: the rule for the
# files under the paths, save those in the allowed folders (a space-separated
# list: the platform folders that may break it)
only_in() {
    local message=$1 pattern=$2 allowed
    read -ra allowed <<<"$3"
    shift 3
    local IFS='|'
    report "$message" "$(files "$@" | grep -vE "^(${allowed[*]})/" | xargs -r grep -nHE "$pattern" || true)"
}
# namespace <namespace> <folder>: every source of the folder but a program's
# main() opens it
namespace() {
    report "the sources of $2/ stand in namespace $1" \
        "$(files "$2" | grep -E '\.(cpp|h)$' | xargs -r grep -L '^int main(' |
           xargs -r grep -LE "^namespace $1 \{" || true)"
}

rule "core/ is plain C++ and includes no Qt" "$qt" core
rule "core/ includes nothing above it" "$(from widgets "${above_widgets[@]}")" core
rule "widgets/desktop/ stands on core/ and Qt alone" \
    "$(from widgets/drawing widgets/popups widgets/sound "${above_widgets[@]}")" widgets/desktop
rule "widgets/drawing/ stands on Qt alone" \
    "$(from core widgets/desktop widgets/popups widgets/sound "${above_widgets[@]}")" widgets/drawing
rule "widgets/sound/ stands on core/ and Qt alone" \
    "$(from widgets/desktop widgets/drawing widgets/popups "${above_widgets[@]}")" widgets/sound
rule "widgets/popups/ stands on widgets/drawing/, widgets/desktop/ and core/" \
    "$(from widgets/sound "${above_widgets[@]}")" widgets/popups
rule "timetable/ includes nothing above it" "$(from clockwindow hourglow quizglow cli)" timetable
rule "clockwindow/ includes nothing from the programs or cli/" "$(from hourglow quizglow cli)" clockwindow
rule "hourglow/ and quizglow/ do not include each other" "$(from quizglow)" hourglow
rule "hourglow/ and quizglow/ do not include each other" "$(from hourglow)" quizglow
rule "cli/ includes no Qt" "$qt" cli
rule "cli/ stands on core/ alone" "$(from widgets timetable clockwindow hourglow quizglow)" cli
only_in "core/ and cli/ include the operating system's headers only in its platform folders" \
    "$os_header" "core/os/posix core/os/windows" core cli
only_in "the GUI includes the window systems' and the OS's headers only in its platform folders" \
    "$window_system_header|$os_header" "widgets/desktop/x11 widgets/desktop/windows widgets/sound/canberra widgets/sound/windows" \
    widgets timetable clockwindow hourglow quizglow
rule "the plain GoogleTest tests and the fuzz targets include no Qt" "$qt" tests/core tests/cli tests/fuzz

namespace "gameclock(::os)?" core  # the OS unit in gameclock::os
for room in desktop drawing popups sound; do
    namespace "gameclock::$room" "widgets/$room"
done
for folder in timetable clockwindow hourglow quizglow cli; do
    namespace "gameclock::$folder" "$folder"
done

[ "$status" -eq 0 ] && echo "layers: clean"
exit "$status"
