#!/bin/sh
# The Wine stage's steps, each a test of its own:
#   wine-stage.sh prefix DIR              a fresh Wine prefix in DIR
#   wine-stage.sh run DIR PROGRAM ARGS... a Windows program in it (its exit status is the test's)
#   wine-stage.sh run-display DIR PROGRAM ARGS...
#                                         the same for a program that opens a window: on the
#                                         X display DISPLAY names, which must be set
#   wine-stage.sh stop DIR                ends the prefix's wineserver and removes the prefix
# Wine's desktop process, which owns every window of the prefix, starts with the first program
# that needs it and keeps the display of that program's environment. So the prefix is made
# without a display and its wineserver is let end, and every program then gets the same
# DISPLAY, the console programs too (they open no window).
set -eu
step=$1
prefix=$2
shift 2
# No Mono or Gecko: the programs need neither, and asking for them would wait on a dialog.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HOME="${HOME:-$(dirname "$prefix")}"
display="${DISPLAY:-}"
unset WAYLAND_DISPLAY

case "$step" in
prefix)
  wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
  # A fresh prefix now and then fails on its first try (kernel32.dll not loaded): try once more.
  for try in 1 2; do
    if env -u DISPLAY wineboot -i >"$prefix.log" 2>&1; then
      # Its desktop process has no display: the programs start their own once it is gone.
      wineserver -w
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
run-display)
  if [ -z "$display" ]; then
    echo "FAILED  no DISPLAY: run the Wine stage under an X server (scripts/run-tests.sh starts Xvfb)"
    exit 1
  fi
  DISPLAY="$display" exec wine "$@"
  ;;
stop)
  wineserver -k 2>/dev/null || true
  rm -rf "$prefix" "$prefix.log"
  ;;
*)
  echo "usage: $0 prefix|run|run-display|stop DIR [PROGRAM ARGS...]" >&2
  exit 2
  ;;
esac
