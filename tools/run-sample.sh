#!/usr/bin/env bash
# Builds the runtime, the COBOL toolchain (libcob and GMP from Debian's sources, once per build
# folder) and the COBOL sample applications, and runs them under Wine; each prints its calls to
# wdx.dll and their results, and the script exits non-zero when a sample did.
#   run-sample.sh [panel|converse]     (both when none is named)
# panel_sample shows its panel in a real window: on the user's display when DISPLAY is set,
# else on the bench's private Xvfb, where a screenshot of it is written to docs/panel_sample.png.
# converse_sample converses a customer form: on the user's display a person types into it and
# ends it with F3; on the bench's Xvfb sample_keys plays the scripted session of
# samples/keys/converse_session.keys into it, and a screenshot of each step is written to
# docs/converse_step_N.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
user_display=${DISPLAY:-}
build=$root/build/windows
samples=${1:-both}
case $samples in panel | converse | both) ;; *) echo "usage: run-sample.sh [panel|converse]" >&2; exit 2 ;; esac
tools/testbench.sh install
# ImageMagick takes the screenshots (its /usr/bin programs: a stand-in may shadow convert).
if [ -z "$user_display" ] && [ ! -x /usr/bin/import ]; then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends imagemagick >/dev/null
fi
cmake --preset windows >/dev/null
cmake --build --preset windows --target wdx_cobol_toolchain
cmake --build --preset windows --target wdx panel_sample converse_sample sample_keys

# A bench that runs already (a test run in this build folder) is used and left running.
running() { [ -f "$build/testbench/$1.pid" ] && kill -0 "$(cat "$build/testbench/$1.pid")" 2>/dev/null; }
if ! { running xvfb && running wineserver && [ -f "$build/testbench.env" ]; }; then
  tools/testbench.sh start "$build"
  trap '"$root/tools/testbench.sh" stop "$build"' EXIT
fi

# The samples make their panel library files in their own folders and find wdx.dll along
# COB_LIBRARY_PATH: the build's bin folder as Wine's drive Z: shows it.
runtime_folder="Z:$(printf '%s' "$build/bin" | tr / '\\')"
if [ -x /usr/lib/wine/wine64 ]; then wine=/usr/lib/wine/wine64; else wine=$(command -v wine64 || command -v wine); fi
if [ -z "$user_display" ]; then
  # Without a window manager on the bench's display Wine draws the window frames itself.
  tools/wine-run.sh "$build" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1 || true
  mkdir -p "$root/docs"
fi

# The bench's Wine prefix and server, the user's display.
on_user_display() {
  (
    # shellcheck disable=SC1091
    . "$build/testbench.env"
    DISPLAY="$user_display" COB_LIBRARY_PATH="$runtime_folder" "$@"
  )
}

# The whole screen of the bench's display, trimmed to the window on it.
screenshot() {
  (
    # shellcheck disable=SC1091
    . "$build/testbench.env"
    /usr/bin/import -display "$DISPLAY" -window root "$2" &&
      /usr/bin/convert "$2" -trim +repage -strip "$1"
  )
}

run_panel_sample() {
  local run=$build/samples/panel_sample.run
  mkdir -p "$run"
  cd "$run"
  if [ -n "$user_display" ]; then
    PANEL_SAMPLE_HOLD=${PANEL_SAMPLE_HOLD:-5} on_user_display "$wine" "$build/bin/panel_sample.exe"
    return
  fi
  rm -f "$run/sample.log" "$root/docs/panel_sample.png"
  (
    set -o pipefail
    PANEL_SAMPLE_HOLD=${PANEL_SAMPLE_HOLD:-4} COB_LIBRARY_PATH="$runtime_folder" \
      "$root/tools/wine-run.sh" "$build" "$build/bin/panel_sample.exe" | tee "$run/sample.log"
  ) &
  local sample=$!
  # The window is up a second after the sample shows it; the screen is black around it.
  (
    for _ in $(seq 1 40); do
      sleep 0.25
      grep -q "display-panel CUSTOMER" "$run/sample.log" 2>/dev/null && break
    done
    sleep 1
    screenshot "$root/docs/panel_sample.png" "$run/screen.png"
  ) &
  local shooter=$! status=0
  wait "$sample" || status=$?
  wait "$shooter" || echo "run-sample: no screenshot of panel_sample was taken" >&2
  [ -f "$root/docs/panel_sample.png" ] && echo "run-sample: screenshot in docs/panel_sample.png"
  return "$status"
}

run_converse_sample() {
  local run=$build/samples/converse_sample.run
  mkdir -p "$run"
  cd "$run"
  if [ -n "$user_display" ]; then
    echo "run-sample: type into the window \"Customer\"; Enter hands the customer to the program, F3 ends it"
    on_user_display "$wine" "$build/bin/converse_sample.exe"
    return
  fi
  local steps
  mapfile -t steps < <(grep -v '^#' "$root/samples/keys/converse_session.keys" | grep -v '^$')
  rm -f "$run/sample.log" "$root"/docs/converse_step_*.png
  (
    set -o pipefail
    COB_LIBRARY_PATH="$runtime_folder" \
      timeout 120 "$root/tools/wine-run.sh" "$build" "$build/bin/converse_sample.exe" | tee "$run/sample.log"
  ) &
  local sample=$! status=0 keys_status=0
  # A picture after each step that leaves the window up (the last one ends the program).
  local line number last=""
  while IFS= read -r line; do
    line=${line%$'\r'}
    last=$line
    echo "run-sample: sample_keys: $line"
    number=${line#step }
    number=${number%%:*}
    if [[ $number =~ ^[0-9]+$ ]] && [ "$number" -lt "${#steps[@]}" ]; then
      screenshot "$root/docs/converse_step_$number.png" "$run/screen.png" ||
        echo "run-sample: no screenshot of step $number was taken" >&2
    fi
  done < <("$root/tools/wine-run.sh" "$build" "$build/bin/sample_keys.exe" --wait 30 --pause 1000 \
             Customer "${steps[@]}" 2>&1; echo "exit $?")
  [ "$last" = "exit 0" ] || keys_status=1
  wait "$sample" || status=$?
  [ "$keys_status" = 0 ] || { echo "run-sample: sample_keys did not play the whole session ($last)" >&2; status=1; }
  ls "$root"/docs/converse_step_*.png >/dev/null 2>&1 &&
    echo "run-sample: screenshots in docs/converse_step_0.png to converse_step_$((${#steps[@]} - 1)).png"
  return "$status"
}

status=0
if [ "$samples" != converse ]; then run_panel_sample || status=$?; fi
if [ "$samples" != panel ]; then run_converse_sample || status=$?; fi
exit "$status"
