#!/usr/bin/env bash
# The cross-compiling emulator of the Windows tests: runs a Windows program under Wine in
# the bench that tools/testbench.sh started for this build folder.
set -euo pipefail
build=$1
shift
if [ ! -f "$build/testbench.env" ]; then
  echo "wine-run: the test bench is not running; start it with tools/testbench.sh start $build" >&2
  exit 125
fi
# shellcheck disable=SC1091
. "$build/testbench.env"
if [ -x /usr/lib/wine/wine64 ]; then wine=/usr/lib/wine/wine64; else wine=$(command -v wine64 || command -v wine); fi
exec "$wine" "$@"
