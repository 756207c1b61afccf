#!/usr/bin/env bash
# Builds the runtime, the COBOL toolchain (libcob and GMP from Debian's sources, once per build
# folder) and the newest COBOL sample application, and runs it under Wine: it prints each call
# to wdx.dll and its result, and exits non-zero when a result is not what it should be.
# Its last window is a real one: shown on the user's display when DISPLAY is set, else on the
# bench's private Xvfb, where a screenshot of it is written to docs/panel_sample.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
user_display=${DISPLAY:-}
build=$root/build/windows
tools/testbench.sh install
# ImageMagick takes the screenshot (its /usr/bin programs: a stand-in may shadow convert).
if [ -z "$user_display" ] && [ ! -x /usr/bin/import ]; then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends imagemagick >/dev/null
fi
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
if [ -n "$user_display" ]; then
  # The bench's Wine prefix and server, the user's display.
  # shellcheck disable=SC1091
  . "$build/testbench.env"
  if [ -x /usr/lib/wine/wine64 ]; then wine=/usr/lib/wine/wine64; else wine=$(command -v wine64 || command -v wine); fi
  DISPLAY="$user_display" PANEL_SAMPLE_HOLD=${PANEL_SAMPLE_HOLD:-5} COB_LIBRARY_PATH="$runtime_folder" \
    "$wine" "$build/bin/panel_sample.exe"
  exit
fi
# Without a window manager on the bench's display Wine draws the window frames itself.
"$root/tools/wine-run.sh" "$build" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1 || true
rm -f "$run/sample.log"
(
  set -o pipefail
  PANEL_SAMPLE_HOLD=${PANEL_SAMPLE_HOLD:-4} COB_LIBRARY_PATH="$runtime_folder" \
    "$root/tools/wine-run.sh" "$build" "$build/bin/panel_sample.exe" | tee "$run/sample.log"
) &
sample=$!
mkdir -p "$root/docs"
# The window is up a second after the sample shows it; the screen is black around it.
shot=$run/screen.png
(
  # shellcheck disable=SC1091
  . "$build/testbench.env"
  for _ in $(seq 1 40); do
    sleep 0.25
    grep -q "display-panel CUSTOMER" "$run/sample.log" 2>/dev/null && break
  done
  sleep 1
  /usr/bin/import -display "$DISPLAY" -window root "$shot" &&
    /usr/bin/convert "$shot" -trim +repage -strip "$root/docs/panel_sample.png"
) &
shooter=$!
status=0
wait "$sample" || status=$?
wait "$shooter" || echo "run-sample: no screenshot was taken" >&2
[ -f "$root/docs/panel_sample.png" ] && echo "run-sample: screenshot in docs/panel_sample.png"
exit "$status"
