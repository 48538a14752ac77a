#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks what a user would install: the
# dependencies dpkg-shlibdeps found plus the fonts, programs that start and tell their version,
# a desktop entry and metainfo that validate, no test programs and no maintainer scripts.
# Everything happens in a scratch folder of its own; the build folder is only read.
#   package_test.sh BUILD_DIR VERSION [CPACK]
set -euo pipefail
build=$1
version=$2
cpack=${3:-cpack}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$scratch"/out/tarnwick_"$version"_*.deb)
[ -f "${debs[0]}" ] || fail "no tarnwick_${version}_*.deb in $(ls "$scratch/out")"
deb=${debs[0]}
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Package names alone, one a line.
names=$(sed 's/ ([^)]*)//g; s/, */\n/g' <<<"$depends")
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-arphic-ukai fonts-noto-cjk; do
  grep -Fxq "$needed" <<<"$names" || fail "Depends lacks $needed"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"

dpkg-deb -e "$deb" "$scratch/control"
for script in preinst postinst prerm postrm; do
  [ ! -e "$scratch/control/$script" ] || fail "the package has a $script script"
done

dpkg-deb -x "$deb" "$scratch/root"
root=$scratch/root
programs=$(cd "$root/usr/bin" && ls | sort | tr '\n' ' ')
for program in $programs; do
  case $program in
    tarnwick | tarnwick-sim | tarnwick-cli) ;;
    *) fail "unexpected program in usr/bin: $program" ;;
  esac
done
extra=$(cd "$root" && find . -type f ! -path './usr/bin/*' ! -path './usr/share/*')
[ -z "$extra" ] || fail "files outside usr/bin and usr/share: $extra"

# No display: --version is answered before any window exists.
for program in tarnwick tarnwick-sim; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$program" --version)
  [ "$out" = "$program $version" ] || fail "$program --version printed '$out'"
done

desktop=$root/usr/share/applications/io.tarnwick.Tarnwick.desktop
metainfo=$root/usr/share/metainfo/io.tarnwick.Tarnwick.metainfo.xml
[ -f "$root/usr/share/icons/hicolor/scalable/apps/tarnwick.svg" ] || fail "no icon"
desktop-file-validate "$desktop" | grep -v '^.*: hint: ' || true
desktop-file-validate "$desktop" >/dev/null || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
grep -q "version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
echo "package checks passed"
