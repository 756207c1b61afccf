#!/usr/bin/env bash
# The bench for the Windows tests.
#   testbench.sh install            installs the Debian packages that are missing
#   testbench.sh start <build-dir>  Wine prefix in the build folder, private Xvfb display,
#                                   persistent wineserver; writes <build-dir>/testbench.env
#   testbench.sh printer <build-dir>
#                                   a private CUPS server with a cups-pdf queue as the default
#                                   printer, printing into <build-dir>/printed; adds its
#                                   queue to testbench.env (only the printing tests ask)
#   testbench.sh stop <build-dir>   stops exactly the processes that start and printer started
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
  # The bench has no window manager: Wine would wait two seconds for one to withdraw each
  # managed top-level window it hides or destroys.
  "$(wine_binary)" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
    </dev/null >>"$state/wineboot.log" 2>&1 || true
  # Wine's own services start with the first program and keep its output open; starting them
  # here, with the bench's log as their output, keeps them off the tests' pipes.
  "$(wine_binary)" cmd /c exit 0 </dev/null >>"$state/wineboot.log" 2>&1 || true
  prefix_processes "$WINEPREFIX" >"$state/services.pids"
  # Every Wine program asks the bench's printer server, also before it runs (none answers then):
  # one that asked another server would take the bench's printer out of the prefix's printers.
  cat >"$build/testbench.env" <<ENV
export DISPLAY=":$display"
export WINEPREFIX="$build/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export CUPS_SERVER="$(printer_folder "$build")/cups.sock"
ENV
}

# The printer of the bench: a cupsd of its own (own configuration folder, a local socket, no
# port), with one cups-pdf queue as its default printer. Wine's winspool asks the
# server that CUPS_SERVER names. cups-pdf reads its configuration only from /etc/cups and its
# backend may only be run by root; without root the queue keeps the cups-pdf driver but prints
# through a backend of the bench that makes the PDF with Ghostscript the same way.
printer_queue=wdx-pdf

printer_instance() { echo "wdx$(printf '%s' "$1" | cksum | cut -d' ' -f1)"; }

# The server's folder: in the build, unless root's filters (run as lp) cannot reach it there or
# its socket's path would be too long; then a folder of its own under /tmp, remembered in the
# build so that stop finds it.
printer_folder() {
  local build=$1 folder="$1/testbench/cups"
  if [ -f "$build/testbench/cups.folder" ]; then cat "$build/testbench/cups.folder"; return; fi
  if [ ${#folder} -gt 90 ] || { [ "$(id -u)" -eq 0 ] && ! setpriv --reuid=lp --regid=lp --clear-groups \
      test -x "$build/testbench" 2>/dev/null; }; then
    folder="/tmp/$(printer_instance "$build")-cups"
  fi
  echo "$folder"
}

start_printer() {
  local build
  build=$(cd "$1" && pwd)
  [ -f "$build/testbench.env" ] || { echo "testbench: start the bench first" >&2; exit 1; }
  local cups printed="$build/printed"
  cups=$(printer_folder "$build")
  local socket="$cups/cups.sock"
  if alive "$cups/cupsd.pid" && grep -q WDX_TEST_PRINTER "$build/testbench.env"; then return 0; fi
  stop_printer "$build" >/dev/null 2>&1 || true
  mkdir -p "$cups"/{spool,tmp,cache,state,log,pdfspool} "$printed"
  echo "$cups" >"$build/testbench/cups.folder"
  local instance server_bin=/usr/lib/cups user group
  instance=$(printer_instance "$build")
  user=$(id -un)
  group=$(id -gn)
  if [ "$(id -u)" -eq 0 ]; then
    # Root's cupsd runs filters as lp: the folders it hands them must be open to it.
    user=lp
    group=lp
    chmod 0755 "$cups" "$cups"/{tmp,cache,state,log}
    chmod 0777 "$printed" "$cups/pdfspool"
    cat >"/etc/cups/cups-pdf-$instance.conf" <<CONF
Out $printed
Spool $cups/pdfspool
AnonDirName $printed
Log $cups/log
Label 2
DecodeHexStrings 1
CONF
  else
    # The bench's own backend folder: the system's filters and a stand-in for cups-pdf.
    server_bin="$cups/serverbin"
    mkdir -p "$server_bin/backend"
    for d in filter driver daemon monitor notifier; do
      [ -e "/usr/lib/cups/$d" ] && ln -sfn "/usr/lib/cups/$d" "$server_bin/$d"
    done
    cat >"$server_bin/backend/cups-pdf" <<BACKEND
#!/bin/sh
# cups-pdf's part for a cupsd without root: the job's PostScript as a PDF in the bench folder.
[ \$# -eq 0 ] && { echo 'file cups-pdf:/ "Virtual PDF Printer" "CUPS-PDF"'; exit 0; }
title=\$(printf '%s' "\$3" | tr -c 'A-Za-z0-9_.-' '_')
out="$printed/\${title:-job}-job_\$1.pdf"
if [ -n "\$6" ]; then input=\$6; else input=-; fi
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile="\$out.part" "\$input" && mv "\$out.part" "\$out"
BACKEND
    chmod 0755 "$server_bin/backend/cups-pdf"
  fi
  cat >"$cups/cups-files.conf" <<CONF
ServerRoot $cups
RequestRoot $cups/spool
TempDir $cups/tmp
CacheDir $cups/cache
StateDir $cups/state
ServerBin $server_bin
DataDir /usr/share/cups
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
User $user
Group $group
SystemGroup $(id -gn)
Sandboxing Relaxed
CONF
  cat >"$cups/cupsd.conf" <<CONF
Listen $socket
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
MaxJobs 0
PreserveJobHistory No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
  /usr/sbin/cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" >"$cups/log/cupsd.out" 2>&1 &
  echo $! >"$cups/cupsd.pid"
  for _ in $(seq 1 100); do
    [ -S "$socket" ] && lpstat -h "$socket" -r >/dev/null 2>&1 && break
    sleep 0.1
  done
  lpstat -h "$socket" -r >/dev/null 2>&1 || { echo "testbench: cupsd did not start (see $cups/log)" >&2; exit 1; }
  lpadmin -h "$socket" -p "$printer_queue" -E -v "cups-pdf:/$instance" \
    -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  lpadmin -h "$socket" -d "$printer_queue"
  grep -qx "export CUPS_SERVER=\"$socket\"" "$build/testbench.env" ||
    { echo "testbench: the bench was started for another printer folder" >&2; exit 1; }
  # Wine takes the server's printers into the prefix in the first program that loads its
  # spooler, and a program that comes meanwhile waits for that one to end: a short program
  # does it here, before the tests (which wait for this step) start.
  local wine
  wine=$(wine_binary)
  (
    # shellcheck disable=SC1091
    . "$build/testbench.env"
    "$wine" rundll32 winspool.drv,ClosePrinter </dev/null >>"$cups/log/wine.log" 2>&1 || true
    "$wine" reg query "HKLM\\System\\CurrentControlSet\\Control\\Print\\Printers\\$printer_queue" \
      </dev/null >>"$cups/log/wine.log" 2>&1
  ) || { echo "testbench: Wine does not list the printer $printer_queue (see $cups/log)" >&2; exit 1; }
  cat >>"$build/testbench.env" <<ENV
export WDX_TEST_PRINTER="$printer_queue"
export WDX_TEST_PRINTED="$printed"
ENV
}

stop_printer() {
  local build
  build=$(cd "$1" && pwd)
  local cups
  cups=$(printer_folder "$build")
  if alive "$cups/cupsd.pid"; then
    local pid
    pid=$(cat "$cups/cupsd.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$cups/cupsd.pid" "$build/testbench/cups.folder"
  case "$cups" in /tmp/wdx*-cups) rm -rf "$cups" ;; esac
  [ "$(id -u)" -eq 0 ] && rm -f "/etc/cups/cups-pdf-$(printer_instance "$build").conf"
  if [ -f "$build/testbench.env" ]; then
    sed -i '/WDX_TEST_PRINTER\|WDX_TEST_PRINTED/d' "$build/testbench.env"
  fi
  return 0
}

stop_bench() {
  local build
  build=$(cd "$1" && pwd)
  local state="$build/testbench"
  stop_printer "$build"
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
  printer) start_printer "${2:?build folder}" ;;
  stop) stop_bench "${2:?build folder}" ;;
  *) echo "usage: $0 install | start <build-dir> | printer <build-dir> | stop <build-dir>" >&2; exit 2 ;;
esac
