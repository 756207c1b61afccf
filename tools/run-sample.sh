#!/usr/bin/env bash
# Builds the runtime, the COBOL toolchain (libcob and GMP from Debian's sources, once per build
# folder) and the newest COBOL sample application, and runs it under Wine: it prints each call
# to wdx.dll and its result, and exits non-zero when a result is not what it should be.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build/windows
tools/testbench.sh install
cmake --preset windows >/dev/null
cmake --build --preset windows --target wdx_cobol_toolchain
cmake --build --preset windows --target wdx panel_sample

# A bench that runs already (a test run in this build folder) is used and left running.
running() { [ -f "$build/testbench/$1.pid" ] && kill -0 "$(cat "$build/testbench/$1.pid")" 2>/dev/null; }
if ! { running xvfb && running wineserver && [ -f "$build/testbench.env" ]; }; then
  tools/testbench.sh start "$build"
  trap '"$root/tools/testbench.sh" stop "$build"' EXIT
fi

# The sample makes its panel library file in its own folder and finds wdx.dll along
# COB_LIBRARY_PATH: the build's bin folder as Wine's drive Z: shows it.
run=$build/samples/panel_sample.run
mkdir -p "$run"
runtime_folder="Z:$(printf '%s' "$build/bin" | tr / '\\')"
cd "$run"
COB_LIBRARY_PATH="$runtime_folder" "$root/tools/wine-run.sh" "$build" "$build/bin/panel_sample.exe"
