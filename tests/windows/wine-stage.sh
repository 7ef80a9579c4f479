#!/bin/sh
# The Wine stage's steps, each a test of its own:
#   wine-stage.sh prefix DIR              a fresh Wine prefix in DIR
#   wine-stage.sh run DIR PROGRAM ARGS... a Windows program in it (its exit status is the test's)
#   wine-stage.sh stop DIR                ends the prefix's wineserver and removes the prefix
# The programs are console programs: no display is used, whatever DISPLAY says.
set -eu
step=$1
prefix=$2
shift 2
# No Mono or Gecko: the programs need neither, and asking for them would wait on a dialog.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HOME="${HOME:-$(dirname "$prefix")}"
unset DISPLAY WAYLAND_DISPLAY

case "$step" in
prefix)
  wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
  # A fresh prefix now and then fails on its first try (kernel32.dll not loaded): try once more.
  for try in 1 2; do
    if wineboot -i >"$prefix.log" 2>&1; then
      echo "Wine prefix $prefix created ($(wine --version))."
      exit 0
    fi
    echo "Creating the Wine prefix failed on try $try:"
    cat "$prefix.log"
    wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
  done
  exit 1
  ;;
run)
  exec wine "$@"
  ;;
stop)
  wineserver -k 2>/dev/null || true
  rm -rf "$prefix" "$prefix.log"
  ;;
*)
  echo "usage: $0 prefix|run|stop DIR [PROGRAM ARGS...]" >&2
  exit 2
  ;;
esac
