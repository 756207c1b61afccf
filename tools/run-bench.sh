#!/usr/bin/env bash
# Builds the benchmarks of the Windows preset and runs them under Wine in the test bench.
# The bench is started here and stopped at exit, unless it was running already.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/windows
cmake --preset windows >/dev/null
cmake --build --preset windows --target panel_library_bench
running=0
[ -f "$build/testbench.env" ] && running=1
tools/testbench.sh start "$build"
if [ "$running" = 0 ]; then
  trap 'tools/testbench.sh stop "$build"' EXIT
fi
tools/wine-run.sh "$build" "$build/bin/panel_library_bench.exe" "$@"
