#!/usr/bin/env bash
# Runs a Windows test program against an update server of ours on loopback. Makes a
# maker key pair for this run (and a stranger's, and one too short), publishes the
# fixture trees with the host build of nvdb, serves them with update_server.py and
# hands the test their addresses through the environment:
#   NORVANE_UPDATE_SERVER  http://127.0.0.1:PORT; a tree T is served under /T
#   NORVANE_UPDATE_WORK    the run's folder (keys, trees/, uploads/), as a Windows path
#   with_update_server.sh BUILD_DIR PROGRAM [ARGS...]
set -euo pipefail
build=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
nvdb=$build/host-tools/bin/nvdb
[ -x "$nvdb" ] || { echo "not built: $nvdb"; exit 1; }
work=$(mktemp -d /tmp/nvupdate.XXXXXX)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

key() { # key NAME BITS: NAME.pem (private) and NAME.der (public, DER)
  openssl genpkey -algorithm RSA -pkeyopt "rsa_keygen_bits:$2" -out "$work/$1.pem" 2>/dev/null
  openssl pkey -in "$work/$1.pem" -pubout -outform DER -out "$work/$1.der"
}
key maker 2048
key stranger 2048
key weak 1024
sign() { openssl dgst -sha256 -sign "$work/$1.pem" -out "$3" "$2"; }   # sign KEY FILE SIGNATURE

fixtures=$here/fixtures
trees=$work/trees
publish() { # publish TREE [nvdb publish options...]
  local tree=$1
  shift
  "$nvdb" publish "$trees/$tree" --key "$work/maker.pem" "$@"
}
parts=(--updates 13..15 --parts "$fixtures/parts")
publish current --db "$fixtures/local.txt"
publish sendlog --db "$fixtures/local.txt" --send-log
publish partial --db "$fixtures/new.txt" --oldest 10 "${parts[@]}"
publish full --db "$fixtures/new.txt" --oldest 13 "${parts[@]}"
publish older --db "$fixtures/older.txt" --oldest 10
publish upgrade_and_db --db "$fixtures/new.txt" --version "Norvane Pro v8"
mkdir -p "$trees/invalid/updr2"
printf '<html>Welcome to the hotel network</html>\r\n' >"$trees/invalid/updr2/list.htm"
mkdir -p "$trees/empty/updr2"
: >"$trees/empty/updr2/list.htm"
if [ -f "$build/bin/norvane.exe" ]; then
  publish upgrade --db "$fixtures/local.txt" --version "Norvane Pro v8" --exe "$build/bin/norvane.exe"
  cp -r "$trees/upgrade" "$trees/tampered"
  printf 'x' >>"$trees/tampered/updr2/remxt.htm"
fi

variant() { cp -r "$trees/$1" "$trees/$2"; }   # variant FROM TO
# A part missing on the server, and one signed by a stranger: the series stops.
variant partial gap
rm "$trees/gap/updr2/upd/14.htm"
variant partial badpart
sign stranger "$trees/badpart/updr2/upd/14.htm" "$trees/badpart/updr2/upd/14.sig"
# Full downloads the program must refuse, and one too small to be used.
variant full badsig
sign stranger "$trees/badsig/updr2/files2.htm" "$trees/badsig/updr2/files2.sig"
variant full unsigned
rm "$trees/unsigned/updr2/files2.sig"
variant full cut
head -c 120 "$trees/full/updr2/files2.htm" >"$trees/cut/updr2/files2.htm"
sign maker "$trees/cut/updr2/files2.htm" "$trees/cut/updr2/files2.sig"
variant full portal
printf '<html><body>%0200d Please log in to use this network.</body></html>' 0 >"$trees/portal/updr2/files2.htm"
sign maker "$trees/portal/updr2/files2.htm" "$trees/portal/updr2/files2.sig"
variant full tiny
head -c 99 "$trees/full/updr2/files2.htm" >"$trees/tiny/updr2/files2.htm"
sign maker "$trees/tiny/updr2/files2.htm" "$trees/tiny/updr2/files2.sig"
# Signatures for the checks of the verifier itself.
sign weak "$trees/full/updr2/files2.htm" "$work/weak.sig"

python3 "$here/update_server.py" "$trees" "$work/uploads" "$work/port" &
server=$!
for _ in $(seq 100); do [ -f "$work/port" ] && break; sleep 0.05; done
[ -f "$work/port" ] || { echo "the update server did not start"; exit 1; }

windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
export NORVANE_UPDATE_SERVER="http://127.0.0.1:$(cat "$work/port")"
export NORVANE_UPDATE_WORK
NORVANE_UPDATE_WORK=$(windows_path "$work")
"$top/scripts/wine-run" "$@"
