#!/usr/bin/env bash
# The full scan as a user meets it: norvane.exe on a virtual display of its own
# with the sample database, a demo dropper in the temporary folder and copies of
# it under other names, one on C: and one on D:, a throwaway folder mapped as a
# second fixed drive. The quick scan finds the dropper; Yes to the offer opens
# the full scan window, where the host's root Z: is unticked; the full scan
# lists both copies in the scan log and counts them. Screenshots of the full
# scan window and of the main window afterwards are kept under <build>/e2e.
#   full_scan_e2e.sh <build folder>
set -u
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$build/e2e
mkdir -p "$out"
GUI_LOG=$out/full-scan-e2e.log
: >"$GUI_LOG"
# shellcheck source=../../scripts/gui-session.sh
. "$top/scripts/gui-session.sh"
# shellcheck source=e2e_checks.sh
. "$top/tests/e2e/e2e_checks.sh"
e2e_require "$build/bin" norvane.exe nvui_driver.exe files.dat
e2e_program_folder "$out/full-scan-program" norvane.exe nvui_driver.exe files.dat

drive_d=$out/full-scan-drive-d
cleanup() {
  e2e_stop_session
  rm -f "$WINEPREFIX/dosdevices/d:"
  rm -rf "$drive_d"
}
trap cleanup EXIT

unset DISPLAY
gui_start_xvfb || exit 1
gui_prefix "$build/e2e-full-scan-wineprefix"

# The dropper the sample database names, and its copies under other names.
temp=$(ls -d "$WINEPREFIX"/drive_c/users/*/Temp | grep -v /Public/ | head -1)
content='Harmless demo file named like a dropper, copied for the full scan.\r\n'
printf "$content" >"$temp/nvdemo_dropper.exe"
rm -rf "$WINEPREFIX/drive_c/nvdemo_archive" "$drive_d"
mkdir -p "$WINEPREFIX/drive_c/nvdemo_archive" "$drive_d/downloads/old"
printf "$content" >"$WINEPREFIX/drive_c/nvdemo_archive/invoice.exe"
printf "$content" >"$drive_d/downloads/old/setup_helper.exe"
# D: is a folder of the build tree (not /tmp, which Wine may call a RAM disk).
# The mount manager reads the drives when the prefix starts, so nothing of it runs now.
/usr/bin/wineserver -k 2>/dev/null || true
/usr/bin/wineserver -w 2>/dev/null || true
ln -sfn "$drive_d" "$WINEPREFIX/dosdevices/d:"

gui_start_program
check "main window appears" gui_driver wait TForm1 "Norvane Pro - SE" 60000
sleep 1
check "a click on Scan for viruses" gui_driver click TForm1 "Scan for viruses"
check "the scan question" gui_driver wait "#32770" "Question" 30000
check "Yes to scanning" gui_driver click "#32770" "&Yes"
check "the quick scan ends with its Alert box" gui_driver answer Alert 120000
for _ in $(seq 50); do gui_driver wait "#32770" Alert 0 || break; sleep 0.2; done
check "the offer of the full scan" gui_driver wait "#32770" "Question" 30000
check "Yes to the offer" gui_driver click "#32770" "&Yes"
check "the full scan window appears" gui_driver wait TForm3 "Full scan process!" 10000
check "drive D: is listed" gui_driver visible TForm3 "Scan drives C:\\;D:\\;Z:\\;" 10000
check "untick Z:, the host's root" gui_driver check TForm3 'Z:\' 0
check "the drive list follows the ticks" gui_driver visible TForm3 "Scan drives C:\\;D:\\;" 10000
sleep 1
gui_screenshot "$out/full-scan-window.png"
check "a click on Scan" gui_driver click TForm3 "Scan"
check "the full scan ends with its Alert box" gui_driver wait "#32770" Alert 300000
sleep 1
gui_screenshot "$out/full-scan-end-box.png"
check "close the box" gui_driver answer Alert 5000
for _ in $(seq 50); do gui_driver wait "#32770" Alert 0 || break; sleep 0.2; done
sleep 2   # let the scan page repaint
gui_screenshot "$out/main-window-after-full-scan.png"

log=$out/full-scan-log.txt
log_win="Z:$(printf '%s' "$log" | tr / '\\')"
check "the scan log can be read" gui_driver memo TForm1 "$log_win"
has_line() { tr -d '\r' <"$log" | grep -qiF -- "$1"; }
check "the copy on C: is in the log" has_line 'Infected file (Demo.Dropper.A) C:\nvdemo_archive\invoice.exe'
check "the copy on D: is in the log" has_line 'Infected file (Demo.Dropper.A) D:\downloads\old\setup_helper.exe'
check "the count grew by the two copies" has_line ': 3 Dangerous files have been found on your computer.'
check "close the main window" gui_driver close TForm1
gui_wait_program 60
check "norvane.exe ends with exit code 0 (was $GUI_EXIT_CODE)" test "$GUI_EXIT_CODE" = 0

echo "screenshots: $out/full-scan-window.png $out/main-window-after-full-scan.png"
e2e_summary
