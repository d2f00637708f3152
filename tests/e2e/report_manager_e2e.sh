#!/usr/bin/env bash
# The Report Manager as a user meets it: norvane.exe on a virtual display of its
# own, with a running helper program, Run values (one with arguments), a
# Startup-folder entry, a "System.ini" driver line and a running service of our
# own put into the prefix first. "Full report log" on the main window opens the
# Report Manager; its rows are read back and a screenshot is kept under
# <build>/e2e. Then "Save full report log", "Build log" and Yes write
# Information.txt, which opens in the text viewer; then the program is ended
# with message 1033.
#   report_manager_e2e.sh <build folder>
set -u
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$build/e2e
mkdir -p "$out"
GUI_BIN=$build/bin
GUI_LOG=$out/report-manager-e2e.log
: >"$GUI_LOG"
# shellcheck source=../../scripts/gui-session.sh
. "$top/scripts/gui-session.sh"
# shellcheck source=e2e_checks.sh
. "$top/tests/e2e/e2e_checks.sh"
e2e_require "$GUI_BIN" norvane.exe nvui_driver.exe helper_service.exe helper_sleeper.exe RegBase.rgk

service=NorvaneReportSvc
cleanup() {
  [ -n "${GUI_PID:-}" ] && kill "$GUI_PID" 2>/dev/null
  [ -n "${sleeper_pid:-}" ] && kill "$sleeper_pid" 2>/dev/null
  gui_wine sc stop "$service"
  gui_wine sc delete "$service"
  e2e_stop_session
}
trap cleanup EXIT

unset DISPLAY
gui_start_xvfb || exit 1
gui_prefix "$build/e2e-report-wineprefix"
drive=$WINEPREFIX/drive_c

# The rows to be shown.
mkdir -p "$drive/e2e/report" "$drive/e2e/Startup"
cp "$GUI_BIN/helper_sleeper.exe" "$drive/e2e/report/nvreport_tray.exe"
cp "$GUI_BIN/helper_service.exe" "$drive/e2e/report/nvreport_service.exe"
printf 'Harmless file the Startup folder names.\r\n' >"$drive/e2e/Startup/nvreport_notes.txt"
printf 'Harmless driver file.\r\n' >"$drive/e2e/report/nvreport.386"
run='Software\Microsoft\Windows\CurrentVersion'
gui_wine reg add "HKCU\\$run\\Run" /v NvReportTray /d '"C:\e2e\report\nvreport_tray.exe" /min' /f
gui_wine reg add "HKLM\\$run\\Run" /v NvReportMissing /d 'C:\e2e\report\missing.exe' /f
for key in 'Shell Folders' 'User Shell Folders'; do
  gui_wine reg add "HKCU\\$run\\Explorer\\$key" /v Startup /d 'C:\e2e\Startup' /f
done
printf '[boot]\r\nshell=explorer.exe\r\n[386Enh]\r\ndevice=c:\\e2e\\report\\nvreport.386\r\n' \
  >"$drive/windows/system.ini"
gui_wine sc create "$service" binpath= 'C:\e2e\report\nvreport_service.exe' displayname= "Norvane Report Service"
gui_wine sc start "$service"
("$GUI_WINE" 'C:\e2e\report\nvreport_tray.exe' 600 >>"$GUI_LOG" 2>&1 </dev/null) &
sleeper_pid=$!

# A 64-bit-only prefix lacks the ".txt" association that a desktop has, so the
# log would have no text viewer to open in.
gui_wine reg add 'HKCR\.txt' /ve /d txtfile /f

gui_start_program
check "main window appears" gui_driver wait TForm1 "Norvane Pro - SE" 60000
sleep 1
check "a click on Full report log" gui_driver click TForm1 "Full report log"
check "the Report Manager appears" gui_driver wait TFormR "Report Manager" 30000
check "its buttons show" gui_driver visible TFormR "Save full report log" 10000
sleep 1
rows=$out/report-manager-rows.txt
rows_win="Z:$(printf '%s' "$rows" | tr / '\\')"
check "its rows can be read" gui_driver rows TFormR "$rows_win"
has_row() { tr -d '\r' <"$rows" | grep -qiF -- "$1"; }
tab=$'\t'
check "the running helper is a Proc row" has_row "Proc${tab}c:\\e2e\\report\\nvreport_tray.exe"
check "the Run value with arguments shows size 0 and its key" \
  has_row "RegStartup${tab}\"C:\\e2e\\report\\nvreport_tray.exe\" /min${tab}0${tab}HKEY_CURRENT_USER\\$run\\Run\\"
check "the Run value of a missing file is listed" has_row "RegStartup${tab}C:\\e2e\\report\\missing.exe${tab}0"
check "the Startup-folder entry is a Startup row" has_row "Startup${tab}c:\\e2e\\startup\\nvreport_notes.txt"
check "the service's program is a Service row" has_row "Service${tab}c:\\e2e\\report\\nvreport_service.exe"
check "the System.ini driver is a System.ini row" has_row "System.ini${tab}c:\\e2e\\report\\nvreport.386"
gui_screenshot "$out/report-manager.png"

# "Save full report log" opens the Log Optimizer; "Build log", Yes: the log is
# written beside the program and opened in the text viewer.
log=$GUI_BIN/Information.txt
rm -f "$log"
check "a click on Save full report log" gui_driver click TFormR "Save full report log"
check "the Log Optimizer appears" gui_driver wait TForm12 "Log Optimizer" 30000
check "a click on Build log" gui_driver click TForm12 "Build log"
check "the build question" gui_driver wait "#32770" "Question" 30000
check "answered Yes" gui_driver click "#32770" "&Yes"
log_finished() { [ -f "$log" ] && tr -d '\r' <"$log" | tail -n 1 | grep -qx 'Finished\.\.\.'; }
for _ in $(seq 300); do log_finished && break; sleep 1; done
check "Information.txt ends with Finished..." log_finished
check "Information.txt has its title line" grep -q ' full information log file\.' "$log"
check "Information.txt has the detail report" grep -q '^Detail report: (' "$log"
check "Information.txt opens in the text viewer" gui_driver wait Notepad "Information.txt - Notepad" 60000
sleep 1
gui_screenshot "$out/report-log-opened.png"
gui_driver close Notepad >>"$GUI_LOG" 2>&1
check "message 1033 to the Runtime & Process Manager" gui_driver post TfrmMain 1033
gui_wait_program 60
check "norvane.exe ends with exit code 0 (was $GUI_EXIT_CODE)" test "$GUI_EXIT_CODE" = 0

echo "screenshots: $out/report-manager.png $out/report-log-opened.png"
e2e_summary
