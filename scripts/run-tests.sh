#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (unit and JVM).
set -euo pipefail
source "$(dirname "$0")/common.sh"
install_dependencies
mkdir -p "$build_dir"
configure_and_build
ensure_display
cd "$build_dir"
ctest --output-on-failure -j 2 "$@"
