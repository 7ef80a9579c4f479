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

# The real-HAPI stage: H3DUtil and HAPI built from the sources in VELTRA_HAPI_SOURCE_DIR
# (its H3DUtil/ and HAPI/ trees), Tarnwell built on them with the simulated Falcon as a
# HAPI device (the preset real-hapi), and the suites that drive the Falcon run there, in
# build/real-hapi.
real_hapi_tests='^(falcon_tarnwell|falcon_removed_elements|falcon_force_steps|robustness|demo_tour|bad_input_forces|falcon_closest_point_unit|falcon_scene_machines_unit|falcon_nearest_point)$'
if [ -n "${VELTRA_HAPI_SOURCE_DIR:-}" ]; then
  real_hapi_dir=$build_dir/real-hapi
  configure_and_build real-hapi "$real_hapi_dir"
  (cd "$real_hapi_dir" && ctest --output-on-failure -j 2 -R "$real_hapi_tests")
else
  echo "Real-HAPI stage skipped: VELTRA_HAPI_SOURCE_DIR is not set (no HAPI and H3DUtil sources to build)."
fi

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
