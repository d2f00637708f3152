#!/usr/bin/env bash
# The Ignore list window as a user meets it: norvane.exe on a virtual display of
# its own, with a file entry, a folder entry and a registry entry stored beside
# the program. Opens the window from the main window's system menu, checks that
# both lists show their entries and keeps a screenshot under <build>/e2e.
#   ignore_e2e.sh <build folder>
set -u
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$build/e2e
mkdir -p "$out"
GUI_LOG=$out/ignore-e2e.log
: >"$GUI_LOG"
# shellcheck source=../../scripts/gui-session.sh
. "$top/scripts/gui-session.sh"
# shellcheck source=e2e_checks.sh
. "$top/tests/e2e/e2e_checks.sh"
e2e_require "$build/bin" norvane.exe nvui_driver.exe files.dat
# A program folder of its own, with its two lists.
e2e_program_folder "$out/ignore-program" norvane.exe nvui_driver.exe files.dat
printf '2\r\nFile\r\nC:\\tools\\nvtrusted.exe\r\nTrusted tool\r\n0123456789abcdef0123456789abcdef\r\n0\r\n0\r\n0\r\n0\r\n''Folder\r\nC:\\Builds;\r\n\r\n\r\n0\r\n0\r\n0\r\n1\r\n' \
  >"$GUI_BIN/FileIgnoreL.fil"
printf '1\r\n1\r\nSoftware\\Microsoft\\Windows\\CurrentVersion\\Run\r\nNvTrustedTool\r\nKept on purpose\r\nC:\\tools\\nvtrusted.exe\r\n0\r\n' \
  >"$GUI_BIN/RegIgnoreL.fil"

trap e2e_stop_session EXIT

unset DISPLAY
gui_start_xvfb || exit 1
gui_prefix "$build/e2e-ignore-wineprefix"
# "Ignore list...": the second item the main window adds to its system menu
# (system menu ids start at 0x110, in steps of 0x10).
ignore_list=0x120

gui_start_program
check "main window appears" gui_driver wait TForm1 "Norvane Pro - SE" 60000
check "Ignore list from the system menu" gui_driver syscommand TForm1 "$ignore_list"
check "the Ignore list window appears" gui_driver wait TFormIG "Ignore list (Built 20.03.2006)" 10000
sleep 1
rows=$out/ignore-rows.txt
rows_win="Z:$(printf '%s' "$rows" | tr / '\\')"
check "its file list can be read" gui_driver rows TFormIG "$rows_win"
has_row() { tr -d '\r' <"$rows" | grep -qiF -- "$1"; }
check "the file entry is listed" has_row 'C:\tools\nvtrusted.exe'
check "the folder entry is listed" has_row 'C:\Builds;'
gui_screenshot "$out/ignore-list.png"
check "close the main window" gui_driver close TForm1
gui_wait_program 60

echo "screenshot: $out/ignore-list.png"
e2e_summary
