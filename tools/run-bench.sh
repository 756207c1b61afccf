#!/usr/bin/env bash
# Builds a benchmark of the Windows preset and runs it under Wine in the test bench.
# Usage: tools/run-bench.sh [panel_library_bench | panel_store_bench | panel_items_bench | panel_window_bench | panel_paint_bench | edit_mask_bench | converse_keys_bench | native_controls_bench | repeat_rows_bench | repeat_scroll_bench | picture_cache_bench] [args...]
# (default panel_library_bench); WDX_BENCH_BUILD names another build folder (default build/windows).
# The bench is started here and stopped at exit, unless it was running already.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${WDX_BENCH_BUILD:-build/windows}
bench=panel_library_bench
case "${1:-}" in
  panel_library_bench | panel_store_bench | panel_items_bench | panel_window_bench | panel_paint_bench | edit_mask_bench | converse_keys_bench | native_controls_bench | repeat_rows_bench | repeat_scroll_bench | picture_cache_bench) bench=$1; shift ;;
esac
cmake --preset windows -B "$build" >/dev/null
cmake --build "$build" --target "$bench"
running=0
[ -f "$build/testbench.env" ] && running=1
tools/testbench.sh start "$build"
if [ "$running" = 0 ]; then
  trap 'tools/testbench.sh stop "$build"' EXIT
fi
tools/wine-run.sh "$build" "$build/bin/$bench.exe" "$@"
