# Safe under set -e. Sourced by scripts/demo and the end-to-end test: norvane.exe under Wine on an X
# display, driven by tests/e2e's nvui_driver.exe. Needs GUI_BIN (the build's bin
# folder) and GUI_LOG (a log file) set by the caller.
GUI_WINE=/usr/lib/wine/wine64
export WINELOADER=$GUI_WINE WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# Starts Xvfb on a display number it picks itself; sets DISPLAY and GUI_XVFB_PID.
gui_start_xvfb() {
  local numberFile
  numberFile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
  GUI_XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$numberFile" ] && break; sleep 0.1; done
  [ -s "$numberFile" ] || { rm -f "$numberFile"; echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$(tr -d '[:space:]' <"$numberFile")
  rm -f "$numberFile"
}

gui_stop_xvfb() {
  if [ -n "${GUI_XVFB_PID:-}" ]; then
    kill "$GUI_XVFB_PID" 2>/dev/null || true
    wait "$GUI_XVFB_PID" 2>/dev/null || true
    GUI_XVFB_PID=
  fi
}

# A Wine prefix with the X11 driver, made once; any program left from an earlier run ends.
gui_prefix() {
  export WINEPREFIX=$1
  if [ ! -f "$WINEPREFIX/.norvane-gui-ready" ]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    "$GUI_WINE" wineboot -i >>"$GUI_LOG" 2>&1 </dev/null || true
    /usr/bin/wineserver -w || true
    touch "$WINEPREFIX/.norvane-gui-ready"
  fi
  /usr/bin/wineserver -k 2>/dev/null || true
  /usr/bin/wineserver -w 2>/dev/null || true
}

# Output goes to the log file, never a pipe: Wine's helpers may keep a pipe open.
gui_wine() { "$GUI_WINE" "$@" >>"$GUI_LOG" 2>&1 </dev/null; }
# The driver reports its own failures with status 1. Any other failure is Wine's
# (the driver never ran to its end): that is logged and the command runs once more.
gui_driver() {
  local status=0
  gui_wine "$GUI_BIN/nvui_driver.exe" "$@" || status=$?
  if [ "$status" -gt 1 ]; then
    echo "nvui_driver $*: ended with status $status before it could answer; once more" >>"$GUI_LOG"
    status=0
    gui_wine "$GUI_BIN/nvui_driver.exe" "$@" || status=$?
  fi
  return "$status"
}

# Starts norvane.exe from its folder in the background; sets GUI_PID.
gui_start_program() {
  (cd "$GUI_BIN" && exec "$GUI_WINE" ./norvane.exe >>"$GUI_LOG" 2>&1 </dev/null) &
  GUI_PID=$!
}

# Waits up to $1 seconds for the program to end; sets GUI_EXIT_CODE to its exit
# code, or to "timeout". (No subshell: only this shell can wait for its child.)
gui_wait_program() {
  GUI_EXIT_CODE=timeout
  for _ in $(seq $(($1 * 10))); do
    if ! kill -0 "$GUI_PID" 2>/dev/null; then
      GUI_EXIT_CODE=0
      wait "$GUI_PID" || GUI_EXIT_CODE=$?
      GUI_PID=
      return 0
    fi
    sleep 0.1
  done
}

gui_screenshot() { import -window root "$1" >>"$GUI_LOG" 2>&1; }
