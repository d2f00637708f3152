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
