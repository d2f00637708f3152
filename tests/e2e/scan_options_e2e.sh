#!/usr/bin/env bash
# The Scan with Options window as a user meets it: norvane.exe on a virtual
# display of its own. Opens the window from the main window's system menu,
# checks that it lists the 21 special folders with this prefix's folders and
# keeps a screenshot under <build>/e2e.
#   scan_options_e2e.sh <build folder>
set -u
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$build/e2e
mkdir -p "$out"
GUI_LOG=$out/scan-options-e2e.log
: >"$GUI_LOG"
# shellcheck source=../../scripts/gui-session.sh
. "$top/scripts/gui-session.sh"
# shellcheck source=e2e_checks.sh
. "$top/tests/e2e/e2e_checks.sh"
e2e_require "$build/bin" norvane.exe nvui_driver.exe files.dat
e2e_program_folder "$out/scan-options-program" norvane.exe nvui_driver.exe files.dat

trap e2e_stop_session EXIT

unset DISPLAY
gui_start_xvfb || exit 1
gui_prefix "$build/e2e-scan-options-wineprefix"
# "Scan with Options": the third item the main window adds to its system menu
# (system menu ids start at 0x110, in steps of 0x10).
scan_options=0x130

gui_start_program
check "main window appears" gui_driver wait TForm1 "Norvane Pro - SE" 60000
check "Scan with Options from the system menu" gui_driver syscommand TForm1 "$scan_options"
check "the Scan with Options window appears" gui_driver wait Toptscan "Scan with Options" 10000
sleep 1
rows=$out/scan-options-rows.txt
rows_win="Z:$(printf '%s' "$rows" | tr / '\\')"
check "its folder list can be read" gui_driver rows Toptscan "$rows_win"
row_count() { [ "$(tr -d '\r' <"$rows" | grep -c .)" -eq 21 ]; }
check "it lists 21 folders" row_count
# Each row: the placeholder, a tab, the folder as this prefix has it.
has_row() { tr -d '\r' <"$rows" | grep -qE -- "$1"; }
check "the temporary folder, without its trailing backslash" has_row '^%%WinTemp%%	C:\\users\\[^\\]+\\Temp$'
check "the system drive alone" has_row '^%%root%%	C:$'
check "the Local AppData drive alone" has_row '^%%LocalAppdataFolder%%	C:$'
gui_screenshot "$out/scan-options.png"
check "close the main window" gui_driver close TForm1
gui_wait_program 60

echo "screenshot: $out/scan-options.png"
e2e_summary
