#!/usr/bin/env bash
# bench-effects.sh REV VARIANT JAVA ARGS...: builds the baseline REV (scripts/build-baseline.sh
# REV VARIANT) and runs JAVA ARGS with -Dveltra.baseline set to its build directory.
set -euo pipefail
rev=$1 variant=$2 java=$3
shift 3
baseline=$("$(dirname "$0")/../../scripts/build-baseline.sh" "$rev" "$variant")
exec "$java" -Dveltra.baseline="$baseline" "$@"
