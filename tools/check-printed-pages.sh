#!/usr/bin/env bash
# Runs a printing test program under Wine (tools/wine-run.sh), then checks every page it names
# on its output ("printed-page: <file> <width> <height> <rrggbb>") in the bench's PDF folder.
#   check-printed-pages.sh <build-dir> <test program> [arguments]
set -euo pipefail
build=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$build/testbench.env" ] || { echo "check-printed-pages: the test bench is not running" >&2; exit 125; }
# shellcheck disable=SC1091
. "$build/testbench.env"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
"$here/wine-run.sh" "$build" "$@" 2>&1 | tee "$log" || status=$?
[ "$status" -eq 0 ] || exit "$status"
pages=0
while read -r _ file width height colour; do
  pages=$((pages + 1))
  python3 "$here/check-printed-page.py" "$WDX_TEST_PRINTED/$file" "$width" "$height" "$colour" || status=1
done < <(grep '^printed-page: ' "$log" | tr -d '\r')
echo "check-printed-pages: $pages page(s) checked"
exit "$status"
