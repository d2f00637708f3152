#!/usr/bin/env bash
# The Runtime & Process Manager as a user meets it: norvane.exe on a virtual display
# of its own, with startup values, a Startup-folder entry, a keyboard filter, ini
# lines and a running service of our own put into the prefix first. Opens the
# window from the main window's service page, keeps a screenshot of each of its
# three pages under <build>/e2e, then ends the program with message 1033.
#   systools_e2e.sh <build folder>
set -u
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$build/e2e
mkdir -p "$out"
GUI_BIN=$build/bin
GUI_LOG=$out/systools-e2e.log
: >"$GUI_LOG"
# shellcheck source=../../scripts/gui-session.sh
. "$top/scripts/gui-session.sh"
# shellcheck source=e2e_checks.sh
. "$top/tests/e2e/e2e_checks.sh"
e2e_require "$GUI_BIN" norvane.exe nvui_driver.exe helper_service.exe

service=NorvaneDemoSvc
cleanup() {
  [ -n "${GUI_PID:-}" ] && kill "$GUI_PID" 2>/dev/null
  gui_wine sc stop "$service"
  gui_wine sc delete "$service"
  e2e_stop_session
}
trap cleanup EXIT

unset DISPLAY
gui_start_xvfb || exit 1
gui_prefix "$build/e2e-systools-wineprefix"
drive=$WINEPREFIX/drive_c

# What the three pages show.
run='Software\Microsoft\Windows\CurrentVersion'
gui_wine reg add "HKCU\\$run\\Run" /v DemoTray /d '"C:\Program Files\Demo\tray.exe" /min' /f
gui_wine reg add "HKCU\\$run\\Run_Bak" /v DemoUpdater /d 'C:\Program Files\Demo\update.exe -check' /f
gui_wine reg add "HKLM\\$run\\RunServices" /v DemoAgent /d 'rundll32.exe C:\Demo\agent.dll,Start' /f
mkdir -p "$drive/e2e/Startup"
printf 'start demo\r\n' >"$drive/e2e/Startup/demo.cmd"
for key in 'Shell Folders' 'User Shell Folders'; do
  gui_wine reg add "HKCU\\$run\\Explorer\\$key" /v Startup /d 'C:\e2e\Startup' /f
done
gui_wine reg add 'HKLM\SYSTEM\CurrentControlSet\Control\Class\{4D36E96B-E325-11CE-BFC1-08002BE10318}' \
  /v UpperFilters /t REG_MULTI_SZ /d 'kbdclass\0nvdemoflt' /f
printf 'driver\r\n' >"$drive/windows/system32/drivers/nvdemoflt.sys"
printf '[boot]\r\nshell=explorer.exe\r\n[386Enh]\r\ndevice=c:\\demo\\spy.386\r\n;device=c:\\demo\\old.386\r\n' \
  >"$drive/windows/system.ini"
printf '[windows]\r\nrun=c:\\demo\\tray.exe\r\nload=\r\n' >"$drive/windows/win.ini"
helper="Z:$(printf '%s' "$GUI_BIN/helper_service.exe" | tr / '\\')"
gui_wine sc create "$service" binpath= "$helper" displayname= "Norvane Demo Service"
gui_wine sc start "$service"

gui_start_program
check "main window appears" gui_driver wait TForm1 "Norvane Pro - SE" 60000
check "a click on Services" gui_driver click TForm1 "Services"
check "the service page shows" gui_driver visible TForm1 "Restart Service" 10000
check "a click on Details" gui_driver click TForm1 "Details"
check "the Runtime & Process Manager appears" gui_driver wait TfrmMain "Runtime & Process Manager" 30000
check "its startup page shows" gui_driver visible TfrmMain "Startup Folder:" 10000
sleep 1
gui_screenshot "$out/process-manager-startup.png"
check "a click on the services tab" gui_driver tab TfrmMain 1
check "the services page shows" gui_driver visible TfrmMain "= Non-Microsoft Service" 10000
sleep 1
gui_screenshot "$out/process-manager-services.png"
check "a click on the third tab" gui_driver tab TfrmMain 2
check "the keyboard filter and ini page shows" gui_driver visible TfrmMain "Keyboard Filter Driver:" 10000
sleep 1
gui_screenshot "$out/process-manager-drivers.png"
check "message 1033 to the Runtime & Process Manager" gui_driver post TfrmMain 1033
gui_wait_program 60
check "norvane.exe ends with exit code 0 (was $GUI_EXIT_CODE)" test "$GUI_EXIT_CODE" = 0

echo "screenshots: $out"
e2e_summary
