#!/usr/bin/env bash
# Checks that each folder includes only from the layers below it:
#   core/ (plain C++)  <  widgets/ (our desktop layer on Qt)  <  timetable/
#   <  clockwindow/ (what both clock programs share)  <  hourglow/, quizglow/
# cli/ stands on core/ alone, plus the Qt-free clockwindow/alarmpopups.h
# (the popups' numbers that `gameclock simulate` uses). The plain GoogleTest
# tests and the fuzz targets include no Qt. Prints every include that breaks
# a rule, with the rule; exit status 1 if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
qt="${include}<(Q[A-Za-z]|q[a-z0-9_]*\\.h>)"
from() {  # an include of any of the given folders
    local IFS='|'
    echo "${include}[<\"]($*)/"
}

status=0
# rule <message> <pattern> <pathspec...>; an include matching $allowed passes.
allowed='^$'
rule() {
    local message=$1 pattern=$2 hits
    shift 2
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        hits=$(git grep -nE "$pattern" -- "$@" || true)
    else
        hits=$(grep -rnHE "$pattern" "$@" 2>/dev/null || true)
    fi
    hits=$(echo "$hits" | grep -vE "$allowed" || true)
    if [ -n "$hits" ]; then
        echo "layers: $message:"
        echo "$hits" | sed 's/^/  /'
        status=1
    fi
}

rule "core/ is plain C++ and includes no Qt" "$qt" core
rule "core/ includes nothing above it" \
    "$(from widgets timetable clockwindow hourglow quizglow cli)" core
rule "widgets/ includes nothing above it" "$(from timetable clockwindow hourglow quizglow cli)" widgets
rule "timetable/ includes nothing above it" "$(from clockwindow hourglow quizglow cli)" timetable
rule "clockwindow/ includes nothing from the programs or cli/" "$(from hourglow quizglow cli)" clockwindow
rule "clockwindow/alarmpopups.h is read by cli/ and includes no Qt" "$qt" clockwindow/alarmpopups.h
rule "clockwindow/alarmpopups.h includes nothing but core/" \
    "$(from widgets timetable clockwindow hourglow quizglow cli)" clockwindow/alarmpopups.h
rule "hourglow/ and quizglow/ do not include each other" "$(from quizglow)" hourglow
rule "hourglow/ and quizglow/ do not include each other" "$(from hourglow)" quizglow
rule "cli/ includes no Qt" "$qt" cli
rule "cli/ stands on core/ alone" "$(from widgets timetable hourglow quizglow)" cli
allowed='[<"]clockwindow/alarmpopups\.h[>"]'
rule "cli/ takes only the Qt-free clockwindow/alarmpopups.h from clockwindow/" "$(from clockwindow)" cli
allowed='^$'
rule "the plain GoogleTest tests and the fuzz targets include no Qt" "$qt" tests/core tests/cli tests/fuzz

[ "$status" -eq 0 ] && echo "layers: clean"
exit "$status"
