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

for program in norvane.exe nvui_driver.exe files.dat; do
  [ -f "$GUI_BIN/$program" ] || { echo "missing $GUI_BIN/$program: build the e2e_programs target first"; exit 1; }
done

failures=0
passed=0
check() {   # check <what> <command...>
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok: $what"
  else
    failures=$((failures + 1))
    echo "FAILED: $what"
  fi
}

cleanup() {
  [ -n "${GUI_PID:-}" ] && kill "$GUI_PID" 2>/dev/null
  /usr/bin/wineserver -k 2>/dev/null
  gui_stop_xvfb
}
trap cleanup EXIT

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
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ] || { echo "--- log"; cat "$GUI_LOG"; }
[ "$failures" -eq 0 ]
