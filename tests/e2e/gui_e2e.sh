#!/usr/bin/env bash
# norvane.exe on a virtual display of its own: waits for the main window, moves to
# the task page and back with mouse clicks, keeps screenshots under <build>/e2e,
# closes the program and checks its exit code; then pretends to be Windows 2000,
# where the program refuses to run and ends with exit code 1.
#   gui_e2e.sh <build folder>
set -u
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$build/e2e
mkdir -p "$out"
GUI_BIN=$build/bin
GUI_LOG=$out/e2e.log
: >"$GUI_LOG"
# shellcheck source=../../scripts/gui-session.sh
. "$top/scripts/gui-session.sh"
# shellcheck source=e2e_checks.sh
. "$top/tests/e2e/e2e_checks.sh"
e2e_require "$GUI_BIN" norvane.exe nvui_driver.exe files.dat

trap e2e_stop_session EXIT

unset DISPLAY
gui_start_xvfb || exit 1
gui_prefix "$build/e2e-wineprefix"

gui_start_program
check "main window appears by its caption" gui_driver wait TForm1 "Norvane Pro - SE" 60000
check "welcome page shows the navigation column" gui_driver visible TForm1 "Scan for viruses" 10000
sleep 1   # let the window paint
gui_screenshot "$out/main-window-page0.png"
check "a click on Task Manager" gui_driver click TForm1 "Task Manager"
check "the task page shows" gui_driver visible TForm1 "End Task" 10000
gui_screenshot "$out/main-window-tasks.png"
check "a click on Back" gui_driver click TForm1 "Back"
check "the welcome page shows again" gui_driver visible TForm1 "Scan for viruses" 10000
check "close the main window" gui_driver close TForm1
gui_wait_program 60
check "norvane.exe ends with exit code 0 (was $GUI_EXIT_CODE)" test "$GUI_EXIT_CODE" = 0

# The same prefix as Windows 2000.
gui_wine reg add 'HKCU\Software\Wine' /v Version /d win2k /f
gui_start_program
check "the unsupported-system box appears" gui_driver wait "#32770" "Norvane Pro" 60000
gui_screenshot "$out/unsupported-system.png"
check "answer the box" gui_driver answer "Norvane Pro" 5000
gui_wait_program 60
check "norvane.exe ends with exit code 1 on Windows 2000 (was $GUI_EXIT_CODE)" test "$GUI_EXIT_CODE" = 1
gui_wine reg delete 'HKCU\Software\Wine' /v Version /f

echo "screenshots: $out"
e2e_summary
