#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (unit and JVM),
# then runs them again on a build with AddressSanitizer and UBSan.
set -euo pipefail
source "$(dirname "$0")/common.sh"
install_dependencies
mkdir -p "$build_dir"
configure_and_build dev "$build_dir"
ensure_display
(cd "$build_dir" && ctest --output-on-failure -j 2 "$@")

# The sanitizer stage: its own build directory inside build/; tests that cannot
# run under a sanitizer carry the label no_sanitizer. Any report fails the run.
sanitize_dir=$build_dir/sanitize
reports=$sanitize_dir/sanitizer-reports
configure_and_build sanitize "$sanitize_dir"
rm -rf "$reports"
mkdir -p "$reports"
status=0
(cd "$sanitize_dir" && ctest --output-on-failure -j 2 -LE no_sanitizer "$@") || status=$?
if [ -n "$(ls -A "$reports")" ]; then
  echo "Sanitizer reports (in $reports):" >&2
  cat "$reports"/* >&2
  exit 1
fi
exit "$status"
