# Shared by the demo and test commands: dependencies, build, display.
# Sourced, not run.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELTRA_BUILD_DIR:-$repo_root/build}
# Parallel build jobs: VELTRA_JOBS, or one per core.
build_jobs=${VELTRA_JOBS:-$(nproc)}
if ! [[ "$build_jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "VELTRA_JOBS must be a positive whole number of build jobs, not \"$build_jobs\"." >&2
  exit 2
fi

install_dependencies() {
  "$repo_root/scripts/install-deps.sh"
}

# configure_and_build <preset> <dir>: the CMake preset (CMakePresets.json) into <dir>.
# "dev" is everything: the libraries, simulators and jar, the tests, the benchmarks and
# the Windows DLLs. The configure log stays in the build directory, with everything
# else the build makes.
configure_and_build() {
  local preset=$1 dir=$2
  mkdir -p "$dir"
  (cd "$repo_root" && cmake --preset "$preset" -B "$dir") >"$dir/configure.log" 2>&1 \
    || { cat "$dir/configure.log"; echo "Configuring ($preset) failed." >&2; return 1; }
  cmake --build "$dir" -j "$build_jobs"
}

# Without a display, start a private Xvfb for as long as this shell lives, through the
# same starter as the tour and the test kit (veltra.demo.PrivateDisplay): it takes the
# first free number and checks that the server that came up there is its own. Needs the
# built jar. The starter ends its Xvfb when this shell's end closes its input.
ensure_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local name=""
  coproc display_starter { exec java -cp "$build_dir/java/veltra.jar" veltra.demo.PrivateDisplay 91 140 2>&1; }
  display_starter_pid=$display_starter_PID
  read -r name <&"${display_starter[0]}" || true
  if [[ "$name" == :* ]]; then
    export DISPLAY=$name
    trap 'kill "$display_starter_pid" 2>/dev/null' EXIT
    echo "No display: started Xvfb on $DISPLAY."
    return 0
  fi
  echo "Could not start Xvfb${name:+: $name}" >&2
  return 1
}
