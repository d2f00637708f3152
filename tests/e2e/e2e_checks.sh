# Shared by the end-to-end scripts, sourced after scripts/gui-session.sh: the
# check of what must be built, counted checks, the session's end and the summary.

# e2e_require <folder> <file...>: ends the script when a file was not built.
e2e_require() {
  local folder=$1
  shift
  for file in "$@"; do
    [ -f "$folder/$file" ] || { echo "not built: $folder/$file"; exit 1; }
  done
}

# e2e_program_folder <folder> <file...>: a program folder of the test's own with
# copies of the named build outputs and no update check; sets GUI_BIN to it.
# (The quarantine and the lists live beside the executable, so each test keeps
# its own away from the build's bin folder and the other tests.)
e2e_program_folder() {
  GUI_BIN=$1
  shift
  rm -rf "$GUI_BIN"
  mkdir -p "$GUI_BIN"
  for file in "$@"; do cp -r "$build/bin/$file" "$GUI_BIN/"; done
  printf '[Settings]\r\nUpdateServer=\r\n' >"$GUI_BIN/norvane.ini"
}

failures=0
passed=0
check() {   # check <what> <command...>
  local what=$1
  shift
  local status=0
  "$@" || status=$?
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
    echo "ok: $what"
  else
    failures=$((failures + 1))
    echo "FAILED: $what (exit status $status)"
  fi
}

# Ends the program if it still runs, everything in the prefix, and the display.
e2e_stop_session() {
  [ -n "${GUI_PID:-}" ] && kill "$GUI_PID" 2>/dev/null
  /usr/bin/wineserver -k 2>/dev/null
  gui_stop_xvfb
}

# The counts; the log follows a failure. Its status is the script's result.
e2e_summary() {
  echo "$passed passed, $failures failed"
  [ "$failures" -eq 0 ] || { echo "--- log"; cat "$GUI_LOG"; }
  [ "$failures" -eq 0 ]
}
