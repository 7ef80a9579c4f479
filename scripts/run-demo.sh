#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the tour of the system on
# the simulated devices. Extra arguments go to the tour (e.g. --falcon, --hands-on).
set -euo pipefail
source "$(dirname "$0")/common.sh"
# Hands on, a person needs the window on a display of their own.
if [[ " $* " == *" --hands-on "* && -z "${DISPLAY:-}" ]]; then
  echo "--hands-on needs a display to show the window on (DISPLAY is not set)." >&2
  exit 2
fi
install_dependencies
mkdir -p "$build_dir"
configure_and_build dev "$build_dir" >"$build_dir/build.log" 2>&1 || { tail -50 "$build_dir/build.log"; exit 1; }
# Without a display the tour starts an Xvfb of its own.
java -Xcheck:jni -Djava.library.path="$build_dir/lib" -cp "$build_dir/java/veltra.jar" \
  veltra.demo.Tour --out "$build_dir/tour" "$@"
