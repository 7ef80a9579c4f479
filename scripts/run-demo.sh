#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the tour of the system on
# the simulated devices. Extra arguments go to the tour (e.g. --falcon).
set -euo pipefail
source "$(dirname "$0")/common.sh"
install_dependencies
mkdir -p "$build_dir"
configure_and_build >"$build_dir/build.log" 2>&1 || { tail -50 "$build_dir/build.log"; exit 1; }
ensure_display
java -Xcheck:jni -Djava.library.path="$build_dir/lib" -cp "$build_dir/java/veltra.jar" \
  veltra.demo.Tour --out "$build_dir/tour" "$@"
