# Sourced by the Windows stages (windows-test.sh, windows-window.sh): the step clock, a private
# Wine prefix in a temporary folder that goes at exit, the tally of failures, and the set-up
# both share.
# shellcheck shell=bash
started=$SECONDS
failures=0
scratch=""
step() { echo "== $* ($((SECONDS - started)) s)"; }

# The packages and the mingw dependencies (in $1), and ccache for the builds where it is
# installed (the cmake options in ${launcher[@]}).
windows_setup() {
  step "setup"
  bash scripts/setup.sh --windows
  bash scripts/windows-deps.sh "$1"
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
}

# What the stage itself leaves running, stopped at exit before the prefix goes.
stage_cleanup() { :; }

wine_cleanup() {
  stage_cleanup
  if [ -n "$scratch" ]; then
    WINEPREFIX="$scratch/wine" wineserver -k 2>/dev/null || true
    rm -rf "$scratch"
  fi
}

# Makes $scratch and a fresh Wine prefix in it, without a display.
start_wine() {
  scratch="$(mktemp -d)"
  trap wine_cleanup EXIT
  export WINEPREFIX="$scratch/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  step "Wine prefix"
  wine wineboot --init >/dev/null 2>&1
  wineserver -w
}

# finish "<what failed>" "<all passed>": the stage's last words and its exit status.
finish() {
  step "done"
  if ((failures)); then
    echo "$failures $1 failed"
    exit 1
  fi
  echo "$2"
}
