#!/usr/bin/env bash
# Languages and the action window as a user meets them: norvane.exe on a virtual
# display of its own. Opens Select language from the system menu (the screenshot
# shows the German file of the build listed; the window tests check the list); starts again with German stored and keeps a
# screenshot of the German captions; shows the action window as an automatic
# update check arms it, closes it and checks that its choice was stored.
# Screenshots under <build>/e2e.
#   language_e2e.sh <build folder>
set -u
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$build/e2e
mkdir -p "$out"
GUI_LOG=$out/language-e2e.log
: >"$GUI_LOG"
# shellcheck source=../../scripts/gui-session.sh
. "$top/scripts/gui-session.sh"
# shellcheck source=e2e_checks.sh
. "$top/tests/e2e/e2e_checks.sh"
e2e_require "$build/bin" norvane.exe nvui_driver.exe nvshow_action_window.exe files.dat Languages/Deutsch.vlng
e2e_program_folder "$out/language-program" norvane.exe nvui_driver.exe nvshow_action_window.exe files.dat \
  Languages

trap e2e_stop_session EXIT

unset DISPLAY
gui_start_xvfb || exit 1
gui_prefix "$build/e2e-language-wineprefix"
language_key='HKCU\Software\Orvendel\Norvane Pro v4\Options'
action_key='HKCU\Software\Orvendel\Norvane Pro\Options'
# "Select language...": the first item the main window adds to its system menu
# (system menu ids start at 0x110, in steps of 0x10).
select_language=0x110
gui_wine reg delete "$language_key" /v Language /f
gui_wine reg delete "$action_key" /f

# English, and the German file in the list.
gui_start_program
check "main window appears" gui_driver wait TForm1 "Norvane Pro - SE" 60000
check "English captions without a stored language" gui_driver visible TForm1 "Full report log" 10000
check "Select language from the system menu" gui_driver syscommand TForm1 "$select_language"
check "the Select language window appears" gui_driver wait TFormL "Select language" 10000
check "its buttons show" gui_driver visible TFormL "Save default language" 5000
sleep 1
gui_screenshot "$out/select-language.png"
check "close the main window" gui_driver close TForm1
gui_wait_program 60

# German stored: applied at start.
gui_wine reg add "$language_key" /v Language /d Deutsch.vlng /f
gui_start_program
check "main window appears with German stored" gui_driver wait TForm1 "Norvane Pro - SE" 60000
check "German captions at start" gui_driver visible TForm1 "Gesamtbericht" 10000
sleep 1
gui_screenshot "$out/german-main-window.png"
check "Select language in German" gui_driver syscommand TForm1 "$select_language"
check "its buttons in German" gui_driver visible TFormL "Standard" 10000
sleep 1
gui_screenshot "$out/german-select-language.png"
check "close the German main window" gui_driver close TForm1
gui_wait_program 60
check "norvane.exe ends with exit code 0 (was $GUI_EXIT_CODE)" test "$GUI_EXIT_CODE" = 0
gui_wine reg delete "$language_key" /v Language /f

# The action window, armed as an update offer arms it.
(cd "$GUI_BIN" && exec "$GUI_WINE" ./nvshow_action_window.exe >>"$GUI_LOG" 2>&1 </dev/null) &
GUI_PID=$!
check "the action window shows itself" gui_driver wait TForm2 "Select your action" 60000
check "its buttons show" gui_driver visible TForm2 "Close action window" 5000
sleep 1
gui_screenshot "$out/action-window.png"
check "a click on Close action window" gui_driver click TForm2 "Close action window"
sleep 1
check "closing stored the choice" gui_wine reg query "$action_key" /v 0
check "close the main window" gui_driver close TForm1
gui_wait_program 60

echo "screenshots: $out"
e2e_summary
