#!/usr/bin/env bash
# A power cut right after the replace must find the new bytes on the disk, so a
# data file's temporary copy is flushed before it takes the old file's place.
# What reaches the disk cannot be seen from a test; the calls a program makes
# can: each writer runs under Wine's call trace ("+relay"), and between the
# creation of its temporary file and the move that puts it in place there must
# be a FlushFileBuffers.
#   atomic_file_flush.sh <build folder>
set -u
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
bin=$build/bin
work=$(mktemp -d "$build/atomic-flush.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# flushed_before_replace <trace> <temporary file name>
flushed_before_replace() {
  awk -v name="$2" '
    !/:Call / { next }
    /CreateFile/ && index($0, name) { created = 1; flushed = 0; next }
    /\.FlushFileBuffers\(/ { flushed = 1; next }
    /\.MoveFileEx/ && index($0, name) { moved = 1; ok = created && flushed; exit }
    END { exit !(moved && ok) }
  ' "$1"
}

# traced <what> <temporary file name> <program> <arguments...>
traced() {
  local what=$1 name=$2 program=$3
  shift 3
  local trace=$work/trace.txt
  WINEDEBUG=+relay NORVANE_BUILD_DIR=$build "$top/scripts/wine-run" "$bin/$program" "$@" >"$trace" 2>&1
  if flushed_before_replace "$trace" "$name"; then
    echo "ok: $what"
  else
    echo "FAILED: $what: $name was not flushed before it replaced the file"
    grep -E ":Call .*(CreateFile|FlushFileBuffers|MoveFileEx)" "$trace" | grep -v "\\\\pipe\\\\" | tail -n 20
    failures=$((failures + 1))
  fi
}

windows_path() { echo "Z:${1//\//\\}"; }

echo "old content" >"$work/data.txt"
echo "a file to keep" >"$work/threat.exe"
mkdir -p "$work/program"
traced "a data file" data.txt.tmp helper_atomic_writer.exe "$(windows_path "$work/data.txt")" "new content"
[ "$(cat "$work/data.txt")" = "new content" ] || { echo "FAILED: the data file was not written"; failures=$((failures + 1)); }
traced "the quarantine's index" Quarantine.info.tmp nvquarantine_fill.exe \
  "$(windows_path "$work/program")" Trojan.X "$(windows_path "$work/threat.exe")"
[ "$failures" -eq 0 ]
