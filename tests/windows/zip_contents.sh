#!/usr/bin/env bash
# The Windows zip against what its programs load: every DLL that a program or
# plugin imports is in the zip or is Windows' own, every DLL in the zip is
# imported or is a plugin, and under Wine the programs start from the
# unpacked folder and load exactly the zip's DLLs and plugins from it.
# Usage: zip_contents.sh <zip> <work dir>. Exit 77: skipped.
set -uo pipefail
zip=$1
source "$(dirname "$0")/../xvfb_lib.sh"
source "$(dirname "$0")/wine_lib.sh"
xvfb_require Xvfb xdotool unzip x86_64-w64-mingw32-objdump wrestool iconv
xvfb_start "$2" 1024x768
wine_start "$xvfb_work"
app=$xvfb_work/app
unpack_zip "$zip" "$app"

for file in hourglow.exe quizglow.exe gameclock.exe lunexa.gogo lunexa.quiz lunexa00.wav \
  README.txt LICENSE.txt LGPL-3.txt GPL-3.txt platforms/qwindows.dll; do
  check "the zip holds $file" test -f "$app/$file"
done
# The Windows style: qwindowsvistastyle up to Qt 6.6, qmodernwindowsstyle after.
check "the zip holds the Windows style" \
  test -f "$app/styles/qwindowsvistastyle.dll" -o -f "$app/styles/qmodernwindowsstyle.dll"

# Each program's icon and version information, and its subsystem: the clocks
# open no console, gameclock.exe is a console program.
version=$(basename "$zip" | sed -n 's/^gameclock-\(.*\)-windows-x64\.zip$/\1/p')
version_text() {  # program
  wrestool -x --raw --type=16 "$app/$1" | iconv -f UTF-16LE -t UTF-8 -c | tr -c '[:print:]' '\n'
}
has_line() {  # line text
  grep -qx "$1" <<<"$2"
}
for program in hourglow.exe:GUI quizglow.exe:GUI gameclock.exe:CUI; do
  name=${program%:*}
  check "$name has an icon" has_line '.*type=group_icon.*' "$(wrestool -l "$app/$name")"
  check "$name's version information says $version" has_line "$version" "$(version_text "$name")"
  check_eq "$name's subsystem" \
    "$(x86_64-w64-mingw32-objdump -p "$app/$name" | sed -n 's/^Subsystem.*(Windows \(.*\))$/\1/p')" "${program#*:}"
done
check "README.txt has Windows line ends, for Notepad" grep -q $'\r$' "$app/README.txt"

# Names in lower case, as Windows compares them.
lower() { tr '[:upper:]' '[:lower:]'; }
imports() {  # PE files...
  local f
  for f in "$@"; do
    x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^[[:space:]]*DLL Name: //p'
  done | lower | sort -u
}
system32=$WINEPREFIX/drive_c/windows/system32
mapfile -t pe_files < <(find "$app" -iname '*.exe' -o -iname '*.dll')
zip_dlls=$(find "$app" -maxdepth 1 -iname '*.dll' -printf '%f\n' | lower | sort -u)
plugins=$(cd "$app" && find platforms styles -iname '*.dll' | lower | sort)

missing=""
for name in $(imports "${pe_files[@]}"); do
  grep -qx "$name" <<<"$zip_dlls" && continue
  # API sets, which Windows' loader maps to its own DLLs.
  [[ $name == api-ms-win-* || $name == ext-ms-* ]] && continue
  [ -n "$(find "$system32" -maxdepth 1 -iname "$name" -print -quit)" ] && continue
  missing+=" $name"
done
check_eq "every imported DLL is in the zip or is Windows' own" "$missing" ""
# The sound module is loaded, not imported, as the plugins are.
unused=$(comm -23 <(echo "$zip_dlls") <(imports "${pe_files[@]}") | grep -vx gameclock-sound.dll | paste -sd' ')
check_eq "every DLL of the zip but the sound module is imported" "$unused" ""

# The DLLs Wine loads from the unpacked folder, as +loaddll reports them, in the
# folder's own names ("platforms/qwindows.dll"), lower case.
loaded_from_app() {  # log
  local dir path
  dir=$(winepath -w "$app" | tr '\\' '/' | lower)/
  sed -n 's/.*Loaded L"\([^"]*\)".*/\1/p' "$1" | sed 's|\\\\|/|g' | lower |
    while read -r path; do
      [[ $path == "$dir"*.dll ]] && echo "${path#"$dir"}"
    done | sort -u
}

# The sound module comes with the first sound: 켜기 in the sound submenu (the
# menu's second line), then 일림체크 (its third), which shows the due alarms
# again with their sound.
sound_on_and_check() {  # pid window
  local X Y WIDTH HEIGHT SCREEN item before menu submenu
  eval "$(xdotool getwindowgeometry --shell "$2")"
  for item in 1 3; do
    before=$(program_windows "$1")
    xdotool mousemove $((X + 60)) $((Y + 33)) click 3
    menu=$(wait_until 5 "the menu" new_window "$1" "$before") || return
    screenshot menu
    before=$(program_windows "$1")
    click_menu_item menu "$menu" 2
    submenu=$(wait_until 5 "the sound submenu" new_window "$1" "$before") || return
    screenshot sound
    click_menu_item sound "$submenu" "$item"
  done
  wait_until 10 "the sound module to load" grep -qi 'gameclock-sound.dll' "$xvfb_work/hourglow.log"
}

(cd "$app" && WINEDEBUG=+loaddll wine ./gameclock.exe at 00:10:00 >"$xvfb_work/gameclock.out" 2>"$xvfb_work/gameclock.log")
check "gameclock.exe runs from the unpacked folder" test -s "$xvfb_work/gameclock.out"

for program in hourglow quizglow; do
  (cd "$app" && WINEDEBUG=+loaddll exec wine "./$program.exe") >/dev/null 2>"$xvfb_work/$program.log" &
  pid=$!
  xvfb_children+=("$pid")
  # The windows' titles are the applications' titles.
  case $program in
    hourglow) title='^하운검협록-시간$' ;;
    quizglow) title='^포롱벨\+문답족보-하운검협록$' ;;
  esac
  if window=$(xvfb_wait_window "$title" 600); then
    check "$program.exe shows its window" true
    [ "$program" = hourglow ] && sound_on_and_check "$pid" "$window"
  else
    check "$program.exe shows its window ($(grep -m3 'err:' "$xvfb_work/$program.log"))" false
  fi
  stop_tree "$pid"
  wait "$pid" 2>/dev/null
done

check_eq "no program lacks a DLL" "$(grep -h 'err:module' "$xvfb_work"/*.log | head -n 3)" ""
loaded=$(for log in "$xvfb_work"/{gameclock,hourglow,quizglow}.log; do loaded_from_app "$log"; done | sort -u)
check_eq "the programs load the zip's DLLs and plugins, and only those" \
  "$(echo "$loaded" | paste -sd' ')" "$(printf '%s\n' $zip_dlls $plugins | sort -u | paste -sd' ')"
echo "loaded from the zip: $(echo "$loaded" | paste -sd' ')"
