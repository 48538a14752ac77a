#!/usr/bin/env bash
# Builds the C/C++ libraries the core, tarnwick-cli and the tests need for mingw-w64 into a
# prefix (default ~/.cache/tarnwick/mingw-deps; or the first argument), from the distribution's
# own sources only: GoogleTest from /usr/src/googletest, SQLite, minizip, libxlsxwriter and inih
# from Debian source packages. zlib comes packaged (libz-mingw-w64-dev); CLI11 and nlohmann-json
# are header-only and used from the build machine. Run scripts/setup.sh --windows first.
# Safe to run again: a library already in the prefix is not built again.
set -euo pipefail
prefix="${1:-${TARNWICK_MINGW_DEPS:-$HOME/.cache/tarnwick/mingw-deps}}"
triple=x86_64-w64-mingw32
cc="$triple-gcc-posix"
cxx="$triple-g++-posix"
here="$(cd "$(dirname "$0")/.." && pwd)"
toolchain="$here/cmake/mingw-w64-x86_64.cmake"
mkdir -p "$prefix"/{include,lib/pkgconfig,src}
prefix="$(cd "$prefix" && pwd)"
work="$prefix/src"
jobs="${TARNWICK_JOBS:-2}"
started=$SECONDS

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

# apt-get source needs deb-src entries: the machine's own entries, copied with the type
# changed, so the sources come from wherever its binaries come from.
ensure_deb_src() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  local out=/etc/apt/sources.list.d/tarnwick-deb-src
  local scratch f
  scratch="$(mktemp -d)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f"
    echo
  done >"$scratch/sources"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    sed -nE 's/^deb (.*)/deb-src \1/p' "$f"
  done >"$scratch/list"
  [ -s "$scratch/sources" ] && $sudo_cmd cp "$scratch/sources" "$out.sources"
  [ -s "$scratch/list" ] && $sudo_cmd cp "$scratch/list" "$out.list"
  rm -rf "$scratch"
  $sudo_cmd apt-get update -qq
}

# Unpacks a source package (named by one of its binary packages) under $work; prints the folder.
fetch_source() {
  local pkg="$1"
  local src
  src="$(apt-cache showsrc "$pkg" | sed -n 's/^Package: //p' | head -1)"
  if ! ls -d "$work/$src"-*/ >/dev/null 2>&1; then
    (cd "$work" && apt-get source -qq "$src" >/dev/null 2>&1)
  fi
  ls -d "$work/$src"-*/ 2>/dev/null | head -1 | sed 's:/$::'
}

have() { [ -e "$prefix/$1" ]; }

ensure_deb_src

# GoogleTest and GoogleMock, static.
if ! have lib/libgtest.a; then
  cmake -S /usr/src/googletest -B "$work/build-googletest" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTARNWICK_MINGW_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$work/build-googletest" -j"$jobs" >/dev/null
  cmake --install "$work/build-googletest" >/dev/null
fi

# SQLite: the amalgamation the source package's own build makes, compiled as one file.
if ! have lib/libsqlite3.a; then
  dir="$(fetch_source libsqlite3-dev)"
  if [ ! -f "$dir/sqlite3.c" ]; then
    (cd "$dir" && { [ -f Makefile ] || ./configure >/dev/null; } && make sqlite3.c >/dev/null)
  fi
  version="$(cat "$dir/VERSION")"
  "$cc" -O2 -c "$dir/sqlite3.c" -o "$work/sqlite3.o" -DSQLITE_THREADSAFE=1 \
    -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_JSON1
  "$triple-ar" rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
  cp "$dir/sqlite3.h" "$dir/sqlite3ext.h" "$prefix/include/"
  cat >"$prefix/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$prefix
Name: SQLite
Description: SQL database engine
Version: $version
Libs: -L\${prefix}/lib -lsqlite3
Cflags: -I\${prefix}/include
PC
fi

# minizip: zip reading and writing on top of zlib.
if ! have lib/libminizip.a; then
  dir="$(fetch_source libminizip-dev)"
  mz="$dir/contrib/minizip"
  [ -d "$mz" ] || mz="$dir"
  mkdir -p "$work/build-minizip" "$prefix/include/minizip"
  objs=()
  for f in ioapi zip unzip iowin32; do
    [ -f "$mz/$f.c" ] || continue
    "$cc" -O2 -c "$mz/$f.c" -o "$work/build-minizip/$f.o"
    objs+=("$work/build-minizip/$f.o")
    cp "$mz/$f.h" "$prefix/include/minizip/"
  done
  "$triple-ar" rcs "$prefix/lib/libminizip.a" "${objs[@]}"
  cat >"$prefix/lib/pkgconfig/minizip.pc" <<PC
prefix=$prefix
Name: minizip
Description: zip file reading and writing
Version: 1.2
Requires: zlib
Libs: -L\${prefix}/lib -lminizip
Cflags: -I\${prefix}/include/minizip
PC
fi

# libxlsxwriter, with its own bundled minizip turned off in favour of the one above.
# Its minizip finder reads zlib's version from beside minizip's headers.
if ! have lib/libxlsxwriter.a; then
  dir="$(fetch_source libxlsxwriter-dev)"
  ln -sf "/usr/$triple/include/zlib.h" "/usr/$triple/include/zconf.h" "$prefix/include/"
  cmake -S "$dir" -B "$work/build-xlsxwriter" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTARNWICK_MINGW_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DUSE_SYSTEM_MINIZIP=ON -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
    -DCMAKE_C_FLAGS="-I$prefix/include/minizip" >/dev/null
  cmake --build "$work/build-xlsxwriter" -j"$jobs" >/dev/null
  cmake --install "$work/build-xlsxwriter" >/dev/null
fi

# inih: the INI reader, one C file. Where the registry does not hold its source (it did not
# when this was written), the build uses its own stand-in (src/core/platform/win32/inih).
if ! have lib/libinih.a; then
  if dir="$(fetch_source libinih-dev 2>/dev/null)" && [ -f "$dir/ini.c" ]; then
    version="$(sed -nE "s/^ *version *: *'([^']*)'.*/\1/p" "$dir/meson.build" | head -1)"
    "$cc" -O2 -c "$dir/ini.c" -o "$work/ini.o"
    "$triple-ar" rcs "$prefix/lib/libinih.a" "$work/ini.o"
    cp "$dir/ini.h" "$prefix/include/"
    cat >"$prefix/lib/pkgconfig/inih.pc" <<PC
prefix=$prefix
Name: inih
Description: simple INI file parser
Version: ${version:-0}
Libs: -L\${prefix}/lib -linih
Cflags: -I\${prefix}/include
PC
  else
    echo "inih: no source package in the registry; the build uses its own stand-in" >&2
  fi
fi

# Header-only CLI11 and nlohmann-json: the build machine's headers and CMake package files, made
# visible inside the prefix (the cross-build looks for packages there only).
for lib in nlohmann:nlohmann_json CLI:CLI11; do
  headers="${lib%%:*}"
  package="${lib##*:}"
  ln -sfn "/usr/include/$headers" "$prefix/include/$headers"
  mkdir -p "$prefix/share/cmake"
  rm -rf "$prefix/share/cmake/$package"
  cp -r "/usr/share/cmake/$package" "$prefix/share/cmake/$package"
done

echo "mingw dependencies in $prefix ($((SECONDS - started)) s)"
