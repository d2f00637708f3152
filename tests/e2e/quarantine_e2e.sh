#!/usr/bin/env bash
# The Quarantine Manager as a user meets it: norvane.exe on a virtual display of
# its own, run from a program folder of its own whose quarantine holds two files
# of the prefix (one from a folder removed since). Opens the window from the main
# window's "Quarantine" button, clicks "Restore selected tasks", answers Yes,
# checks that both files are back byte for byte and keeps a screenshot under
# <build>/e2e.
#   quarantine_e2e.sh <build folder>
set -u
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$build/e2e
mkdir -p "$out"
GUI_LOG=$out/quarantine-e2e.log
: >"$GUI_LOG"
# shellcheck source=../../scripts/gui-session.sh
. "$top/scripts/gui-session.sh"
# shellcheck source=e2e_checks.sh
. "$top/tests/e2e/e2e_checks.sh"
programs="norvane.exe nvui_driver.exe nvquarantine_fill.exe files.dat"
# shellcheck disable=SC2086
e2e_require "$build/bin" $programs
# shellcheck disable=SC2086 # the list of programs is split on purpose
e2e_program_folder "$out/quarantine-program" $programs

trap e2e_stop_session EXIT

unset DISPLAY
gui_start_xvfb || exit 1
gui_prefix "$build/e2e-quarantine-wineprefix"
drive=$WINEPREFIX/drive_c

# Two files, quarantined as an earlier run would have done it; then the
# originals go, one of them with its whole folder chain.
files=$drive/e2e-quarantine
expected=$out/quarantine-expected
rm -rf "$files" "$expected"
mkdir -p "$files/kept" "$files/gone/deeper" "$expected"
head -c 10000 /dev/urandom >"$files/kept/sample.exe"
head -c 13 /dev/urandom >"$files/gone/deeper/other.dll"
cp "$files/kept/sample.exe" "$files/gone/deeper/other.dll" "$expected/"
program_folder="Z:$(printf '%s' "$GUI_BIN" | tr / '\\')\\"
check "the quarantine is filled" gui_wine "$GUI_BIN/nvquarantine_fill.exe" "$program_folder" "Trojan.E2E" \
  'C:\e2e-quarantine\kept\sample.exe' 'C:\e2e-quarantine\gone\deeper\other.dll'
check "Quarantine.info lists both files" grep -q 'other.dll' "$GUI_BIN/Quarantine.info"
rm -f "$files/kept/sample.exe"
rm -rf "$files/gone"

gui_start_program
check "main window appears" gui_driver wait TForm1 "Norvane Pro - SE" 60000
check "a click on Quarantine" gui_driver click TForm1 "Quarantine"
check "the Quarantine Manager appears" gui_driver wait TForm9 "Quarantine Manager" 30000
check "its restore button shows" gui_driver visible TForm9 "Restore selected tasks" 10000
sleep 1
gui_screenshot "$out/quarantine-manager-listed.png"
check "a click on Restore selected tasks" gui_driver click TForm9 "Restore selected tasks"
check "the question box appears" gui_driver wait "#32770" "Question" 10000
check "a click on Yes" gui_driver click "#32770" "&Yes"
check "the summary box appears" gui_driver wait "#32770" "Information" 30000
sleep 1
gui_screenshot "$out/quarantine-manager.png"
check "answer the summary box" gui_driver answer "Information" 5000
check "the first file is back byte for byte" cmp "$expected/sample.exe" "$files/kept/sample.exe"
check "the second file is back in its re-created folder" cmp "$expected/other.dll" "$files/gone/deeper/other.dll"
check "Quarantine.info lists nothing" test ! -s "$GUI_BIN/Quarantine.info"
check "no coded copy is left" test -z "$(ls -A "$GUI_BIN/Quarantine")"
check "close the main window" gui_driver close TForm1
gui_wait_program 60
check "norvane.exe ends with exit code 0 (was $GUI_EXIT_CODE)" test "$GUI_EXIT_CODE" = 0

echo "screenshots: $out"
e2e_summary
