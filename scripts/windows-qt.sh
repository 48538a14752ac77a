#!/usr/bin/env bash
# Builds Qt 6 for mingw-w64 (qtbase: Core, Gui, Widgets, Test and the windows platform plugin;
# no network, SQL, D-Bus, OpenGL or printing, which the tool does not use) from the
# distribution's own source package, into a cache folder the window's Windows build reads:
#   scripts/windows-qt.sh [PREFIX]   (default ~/.cache/tarnwick/qt6-mingw, or TARNWICK_QT_MINGW)
# The host's Qt of the same version supplies moc, rcc and uic. The Chinese translation of
# Qt's own texts is the distribution's qt6-translations-l10n catalogue. Takes 30 to 40 minutes on
# two cores; run scripts/setup.sh --windows first. Safe to run again: a finished prefix is kept.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
prefix="${1:-${TARNWICK_QT_MINGW:-$HOME/.cache/tarnwick/qt6-mingw}}"
jobs="${TARNWICK_JOBS:-2}"
triple=x86_64-w64-mingw32
started=$SECONDS
mkdir -p "$prefix"
prefix="$(cd "$prefix" && pwd)"
work="$prefix.src"
mkdir -p "$work"

if [ -f "$prefix/.complete" ]; then
  echo "Qt for mingw already in $prefix"
  exit 0
fi

# The deb-src entries and the unpacking are the dependencies script's; it adds the entries
# when the machine has none.
# shellcheck source=windows-deps.sh
source <(sed -n '/^sudo_cmd=/,/^have()/p' "$here/scripts/windows-deps.sh")
ensure_deb_src

qtbase="$(fetch_source qt6-base-dev)"
host_version="$(sed -nE 's/.*PACKAGE_VERSION "([0-9.]+)".*/\1/p' \
  /usr/lib/x86_64-linux-gnu/cmake/Qt6Core/Qt6CoreConfigVersionImpl.cmake 2>/dev/null | head -1)"
echo "qtbase source: $qtbase (host Qt ${host_version:-unknown})"

# Debian's source leaves out Wintab's headers (their licence allows no changes), which the
# windows plugin's tablet support needs: the plugin is built without tablet input, which the
# tool does not use. The rest of Qt keeps its tablet events, so nothing else changes.
plugin="$qtbase/src/plugins/platforms/windows"
if [ ! -f "$qtbase/src/3rdparty/wintab/wintab.h" ] &&
  grep -q 'CONDITION QT_FEATURE_tabletevent' "$plugin/CMakeLists.txt"; then
  sed -i 's/CONDITION QT_FEATURE_tabletevent/CONDITION FALSE/' "$plugin/CMakeLists.txt"
  sed -i 's/QT_CONFIG(tabletevent)/0/g' "$plugin"/*.cpp "$plugin"/*.h
fi
# With OpenGL off, Qt 6.4 still marks "dynamic OpenGL" on, and the plugin's window code then
# names an OpenGL class it never included: there is no OpenGL to choose between.
sed -i 's/#if QT_CONFIG(dynamicgl)$/#if 0 \/\/ no OpenGL in this build/' "$plugin/qwindowswindow.cpp"
# Likewise the DirectWrite font database, which Qt builds only with Direct2D (off): the plugin
# keeps its default GDI font database.
sed -i 's/#if QT_CONFIG(directwrite3)$/#if 0 \/\/ no Direct2D in this build/' \
  "$plugin/qwindowsintegration.cpp"

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DQT_USE_CCACHE=ON)
fi

cmake -S "$qtbase" -B "$work/build-qtbase" -G Ninja \
  -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
  -DCMAKE_C_COMPILER="$triple-gcc-posix" -DCMAKE_CXX_COMPILER="$triple-g++-posix" \
  -DCMAKE_RC_COMPILER="$triple-windres" \
  -DCMAKE_FIND_ROOT_PATH="/usr/$triple" \
  -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
  -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF -DFEATURE_opengl=OFF \
  -DFEATURE_opengles2=OFF -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF \
  -DFEATURE_openssl=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_jpeg=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_doubleconversion=OFF \
  -DFEATURE_sql_sqlite=OFF -DFEATURE_testlib=ON -DFEATURE_widgets=ON -DFEATURE_gui=ON \
  "${launcher[@]}" >"$work/configure.log" 2>&1 || {
  tail -40 "$work/configure.log"
  exit 1
}
echo "configured ($((SECONDS - started)) s)"
cmake --build "$work/build-qtbase" -j"$jobs" >"$work/build.log" 2>&1 || {
  tail -40 "$work/build.log"
  exit 1
}
cmake --install "$work/build-qtbase" >/dev/null
echo "built and installed ($((SECONDS - started)) s)"

# Qt's own dialog and shortcut texts in Chinese: the distribution's compiled catalogue (a .qm
# is the same on every system; the registry holds no source of qttranslations to compile).
mkdir -p "$prefix/translations"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$prefix/translations/"

touch "$prefix/.complete"
echo "Qt for mingw in $prefix ($((SECONDS - started)) s)"
