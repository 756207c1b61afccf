#!/usr/bin/env bash
# Builds GnuCOBOL's run-time library libcob and GMP as static libraries for 64-bit Windows,
# once per build folder, from Debian's source packages (gnucobol3 3.1.2, gmp 6.2.1), so that
# COBOL programs translated with the host's cobc can be linked for Windows.
#
#   build-libcob.sh <build-dir>
#
# Everything lives in <build-dir>/cobol-toolchain: apt's private source list and state (the
# machine's apt configuration is left as it is), the unpacked sources, and prefix/ with
# include/ and lib/ (libcob.a, libgmp.a). A finished toolchain is not built again.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 <build-dir>" >&2; exit 2; }
mkdir -p "$1"
build=$(cd "$1" && pwd)
top="$build/cobol-toolchain"
prefix="$top/prefix"
host=x86_64-w64-mingw32
cc=$host-gcc-posix
jobs=$(nproc)
gnucobol_version=3.1.2
gmp_version=6.2.1

mkdir -p "$top"
exec 9>"$top/.lock"
flock 9

if [ -f "$top/complete" ] && [ -f "$prefix/lib/libcob.a" ] && [ -f "$prefix/lib/libgmp.a" ]; then
  exit 0
fi

for tool in cobc dpkg-source m4 make "$cc"; do
  command -v "$tool" >/dev/null || {
    echo "build-libcob: $tool is missing (tools/testbench.sh install brings it)" >&2
    exit 1
  }
done
# The generated C must match the run-time library it is linked with.
host_cobc=$(cobc --version | sed -n '1s/.* \([0-9][0-9.]*\)$/\1/p')
case "$host_cobc" in
  "$gnucobol_version" | "$gnucobol_version".*) ;;
  *) echo "build-libcob: host cobc is $host_cobc, libcob here is $gnucobol_version" >&2; exit 1 ;;
esac

step() { printf 'build-libcob: %s (%ss)\n' "$1" "$SECONDS"; }
SECONDS=0

# --- Debian's sources through a private apt state --------------------------------------
apt_dir="$top/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
  >"$apt_dir/sources.list"
apt_options=(
  -q
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=-"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::Cache::pkgcache="
  -o "Dir::Cache::srcpkgcache="
  -o "APT::Sandbox::User=root"
)

src="$top/src"
if [ ! -f "$src/fetched" ]; then
  step "fetching gnucobol3 and gmp sources from Debian"
  rm -rf "$src"
  mkdir -p "$src"
  apt-get "${apt_options[@]}" update >"$top/apt-update.log" 2>&1 \
    || { cat "$top/apt-update.log" >&2; exit 1; }
  (cd "$src" && apt-get "${apt_options[@]}" source gnucobol3 gmp) >"$top/apt-source.log" 2>&1 \
    || { cat "$top/apt-source.log" >&2; exit 1; }
  touch "$src/fetched"
fi

gnucobol_src=$(find "$src" -maxdepth 1 -type d -name "gnucobol3-$gnucobol_version" | head -n 1)
gmp_src=$(find "$src" -maxdepth 1 -type d -name "gmp-$gmp_version*" | head -n 1)
[ -n "$gnucobol_src" ] && [ -n "$gmp_src" ] || {
  echo "build-libcob: Debian did not serve gnucobol3 $gnucobol_version and gmp $gmp_version:" >&2
  ls "$src" >&2
  exit 1
}

# Debian's patches touch configure.ac and Makefile.am; the shipped configure and Makefile.in
# are what is used, so the autotools inputs are dated back to keep make from regenerating them.
age_autotools_inputs() {
  find "$1" \( -name configure.ac -o -name Makefile.am -o -name '*.m4' -o -name '*.at' \) \
    -exec touch -d @0 {} +
}

build_host=$(gcc -dumpmachine)

# --- GMP ----------------------------------------------------------------------------------
if [ ! -f "$top/gmp.done" ] || [ ! -f "$prefix/lib/libgmp.a" ]; then
  step "building GMP $gmp_version for $host"
  cd "$gmp_src"
  # Debian's .orig tarball has no doc/ folder.
  if grep -q 'doc/Makefile' configure; then
    sed -i -e 's| doc/Makefile||' -e '/"doc\/Makefile")/d' configure
  fi
  sed -i 's|^\(SUBDIRS = .*\) doc$|\1|' Makefile.in
  age_autotools_inputs .
  [ -f Makefile ] && make distclean >/dev/null 2>&1 || true
  ./configure --host=$host --build="$build_host" --prefix="$prefix" CC="$cc" \
    --enable-static --disable-shared >"$top/gmp-configure.log" 2>&1 \
    || { tail -n 40 "$top/gmp-configure.log" >&2; exit 1; }
  make -j"$jobs" >"$top/gmp-make.log" 2>&1 || { tail -n 40 "$top/gmp-make.log" >&2; exit 1; }
  make install >"$top/gmp-install.log" 2>&1 || { tail -n 40 "$top/gmp-install.log" >&2; exit 1; }
  touch "$top/gmp.done"
fi

# --- libcob -------------------------------------------------------------------------------
if [ ! -f "$top/libcob.done" ] || [ ! -f "$prefix/lib/libcob.a" ]; then
  step "building libcob $gnucobol_version for $host"
  cd "$gnucobol_src"
  age_autotools_inputs .
  [ -f Makefile ] && make distclean >/dev/null 2>&1 || true
  ./configure --host=$host --build="$build_host" --prefix="$prefix" CC="$cc" \
    CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" \
    --enable-static --disable-shared --disable-nls --with-math=gmp \
    --without-db --without-curses --without-xml2 --without-json \
    >"$top/libcob-configure.log" 2>&1 \
    || { tail -n 40 "$top/libcob-configure.log" >&2; exit 1; }
  # Cross-compiling, configure cannot run its size probes and guesses: it takes long for long
  # long (on 64-bit Windows long has 32 bits, and with that define every result above 2^31
  # comes out silently wrong), and writes the other two answers garbled. Set all three.
  sed -i -e '/#define COB_LI_IS_LL/d' \
    -e 's|^#define COB_32_BIT_LONG .*|#define COB_32_BIT_LONG 1|' \
    -e 's|^#define COB_64_BIT_POINTER .*|#define COB_64_BIT_POINTER 1|' config.h
  if grep -q '^#define COB_LI_IS_LL' config.h || ! grep -q '^#define COB_32_BIT_LONG 1$' config.h \
    || ! grep -q '^#define COB_64_BIT_POINTER 1$' config.h; then
    echo "build-libcob: config.h does not describe 64-bit Windows" >&2
    exit 1
  fi
  make -j"$jobs" -C libcob >"$top/libcob-make.log" 2>&1 \
    || { tail -n 40 "$top/libcob-make.log" >&2; exit 1; }
  { make -C libcob install && make install-includeHEADERS; } >"$top/libcob-install.log" 2>&1 \
    || { tail -n 40 "$top/libcob-install.log" >&2; exit 1; }
  touch "$top/libcob.done"
fi

cat >"$top/complete" <<EOF
gnucobol $gnucobol_version ($(basename "$gnucobol_src")), gmp $gmp_version ($(basename "$gmp_src")), $cc
EOF
step "toolchain ready in $prefix"
