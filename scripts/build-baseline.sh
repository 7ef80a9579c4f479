#!/usr/bin/env bash
# build-baseline.sh REV [VARIANT]: builds the libraries, simulators and jar of an older
# commit of this repository (a plain configure, or the real-HAPI libraries with
# VARIANT=real-hapi) from a checkout of its own, so that a benchmark can run the same
# case on the old and the current build in one run and print the ratio.
# VARIANT=current-platform builds the old libraries on this tree's simulated platforms
# (native/platform and the Java simulator controls, java/src/veltra/sim, copied over the
# checkout), for a benchmark that needs what the simulators measure today;
# VARIANT=real-hapi-current-platform does both. VARIANT=probed adds the tests' build
# (VELTRA_BUILD_TESTS), for a benchmark that reads the observation points of Pellmoor's
# probe build (build/probe-lib). Prints the
# baseline's build directory (its lib/ and java/veltra.jar are what a benchmark needs).
# The checkout and build stay in build/baseline/<commit>[-<variant>]/; a second call
# for the same commit only brings the build up to date.
set -euo pipefail
source "$(dirname "$0")/common.sh"
rev=${1:?usage: build-baseline.sh REV [VARIANT]}
variant=${2:-plain}
commit=$(git -C "$repo_root" rev-parse --short=10 "$rev^{commit}")
suffix=""; [ "$variant" = plain ] || suffix=-$variant
base=$build_dir/baseline/$commit$suffix
src=$base/src
if [ ! -d "$src" ]; then
  mkdir -p "$base"
  git -C "$repo_root" worktree prune
  git -C "$repo_root" worktree add --detach "$src" "$commit" >"$base/checkout.log" 2>&1 \
    || { cat "$base/checkout.log" >&2; exit 1; }
fi
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
case "$variant" in
  plain|probed|current-platform|real-hapi|real-hapi-current-platform) ;;
  *) echo "unknown variant \"$variant\" (plain, probed, current-platform, real-hapi or real-hapi-current-platform)" >&2; exit 2 ;;
esac
case "$variant" in
  probed) options+=(-DVELTRA_BUILD_TESTS=ON) ;;
  *current-platform)
    for part in native/platform java/src/veltra/sim; do
      rm -rf "${src:?}/$part"
      cp -r "$repo_root/$part" "$src/$part"
    done ;;
esac
case "$variant" in
  real-hapi*) options+=("-DVELTRA_HAPI_SOURCE_DIR=${VELTRA_HAPI_SOURCE_DIR:?VELTRA_HAPI_SOURCE_DIR must name the HAPI and H3DUtil sources}") ;;
esac
cmake -S "$src" -B "$base/build" "${options[@]}" >"$base/configure.log" 2>&1 \
  || { cat "$base/configure.log" >&2; exit 1; }
cmake --build "$base/build" -j "$build_jobs" >"$base/build.log" 2>&1 \
  || { tail -n 40 "$base/build.log" >&2; exit 1; }
echo "$base/build"
