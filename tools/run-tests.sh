#!/usr/bin/env bash
# Installs what is missing, builds both presets and runs every test. Needs root (or sudo) on
# a fresh Debian machine; needs no display: the Windows tests start their own.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/testbench.sh install
cmake --preset host
cmake --build --preset host
ctest --preset host
cmake --preset windows
cmake --build --preset windows
ctest --preset windows
