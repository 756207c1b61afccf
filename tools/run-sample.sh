#!/usr/bin/env bash
# Builds the runtime and the sample application and runs it under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/testbench.sh install
cmake --preset windows >/dev/null
cmake --build --preset windows --target wdx first_calls
build=build/windows
tools/testbench.sh start "$build"
trap 'tools/testbench.sh stop "$build"' EXIT
tools/wine-run.sh "$build" "$build/bin/first_calls.exe"
