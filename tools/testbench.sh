#!/usr/bin/env bash
# The bench for the Windows tests.
#   testbench.sh install            installs the Debian packages that are missing
#   testbench.sh start <build-dir>  Wine prefix in the build folder, private Xvfb display,
#                                   persistent wineserver; writes <build-dir>/testbench.env
#   testbench.sh stop <build-dir>   stops exactly the processes that start started
set -euo pipefail

packages=(
  cmake make m4 python3 pkg-config
  clang libclang-rt-14-dev googletest
  mingw-w64 gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
  wine wine64 xvfb xauth x11-utils
  fonts-liberation fonts-dejavu-core fonts-wine
  cups printer-driver-cups-pdf ghostscript poppler-utils
  gnucobol3 dpkg-dev
)

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "testbench: installing ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

wine_binary() {
  if [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64; else command -v wine64 || command -v wine; fi
}

wineserver_binary() {
  if [ -x /usr/lib/wine/wineserver64 ]; then echo /usr/lib/wine/wineserver64; else command -v wineserver; fi
}

# The processes that run in a Wine prefix (its services), found by their environment.
prefix_processes() {
  local prefix=$1 pid
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$pid" = "$$" ] && continue
    if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$prefix"; then
      grep -q wineserver "/proc/$pid/cmdline" 2>/dev/null || echo "$pid"
    fi
  done
}

alive() { [ -f "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null; }

start_bench() {
  local build
  build=$(cd "$1" && pwd)
  local state="$build/testbench"
  mkdir -p "$state"
  if alive "$state/xvfb.pid" && alive "$state/wineserver.pid" && [ -f "$build/testbench.env" ]; then
    return 0
  fi
  stop_bench "$build" >/dev/null 2>&1 || true
  mkdir -p "$state"

  local display=""
  for n in $(seq 90 250); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
  done
  [ -n "$display" ] || { echo "testbench: no free X display" >&2; exit 1; }
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$state/xvfb.log" 2>&1 &
  echo $! >"$state/xvfb.pid"
  for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
  [ -e "/tmp/.X11-unix/X$display" ] || { echo "testbench: Xvfb did not start" >&2; exit 1; }

  export DISPLAY=":$display" WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win64
  "$(wineserver_binary)" -f -p >"$state/wineserver.log" 2>&1 &
  echo $! >"$state/wineserver.pid"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$(wine_binary)" wineboot -i </dev/null >"$state/wineboot.log" 2>&1 || true
  fi
  # A crashing test must fail with a backtrace, not wait in a crash dialog nobody answers.
  "$(wine_binary)" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    </dev/null >>"$state/wineboot.log" 2>&1 || true
  # Wine's own services start with the first program and keep its output open; starting them
  # here, with the bench's log as their output, keeps them off the tests' pipes.
  "$(wine_binary)" cmd /c exit 0 </dev/null >>"$state/wineboot.log" 2>&1 || true
  prefix_processes "$WINEPREFIX" >"$state/services.pids"
  cat >"$build/testbench.env" <<ENV
export DISPLAY=":$display"
export WINEPREFIX="$build/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
ENV
}

stop_bench() {
  local build
  build=$(cd "$1" && pwd)
  local state="$build/testbench"
  rm -f "$build/testbench.env"
  if [ -f "$state/services.pids" ]; then
    for pid in $(cat "$state/services.pids"); do kill "$pid" 2>/dev/null || true; done
    rm -f "$state/services.pids"
  fi
  for name in wineserver xvfb; do
    if alive "$state/$name.pid"; then
      local pid
      pid=$(cat "$state/$name.pid")
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$state/$name.pid"
  done
}

case "${1:-}" in
  install) install_packages ;;
  start) start_bench "${2:?build folder}" ;;
  stop) stop_bench "${2:?build folder}" ;;
  *) echo "usage: $0 install | start <build-dir> | stop <build-dir>" >&2; exit 2 ;;
esac
