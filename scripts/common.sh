# Shared by the demo and test commands: dependencies, build, display.
# Sourced, not run.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELTRA_BUILD_DIR:-$repo_root/build}

install_dependencies() {
  "$repo_root/scripts/install-deps.sh"
}

# The configure log stays in the build directory, with everything else the build makes.
configure_and_build() {
  mkdir -p "$build_dir"
  cmake -S "$repo_root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build_dir/configure.log" 2>&1 \
    || { cat "$build_dir/configure.log"; echo "Configuring failed." >&2; return 1; }
  cmake --build "$build_dir" -j "$(nproc)"
}

# Without a display, start a private Xvfb for as long as this shell lives.
ensure_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local n
  for n in $(seq 91 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    if kill -0 "$xvfb_pid" 2>/dev/null; then
      export DISPLAY=":$n"
      trap 'kill "$xvfb_pid" 2>/dev/null' EXIT
      echo "No display: started Xvfb on $DISPLAY."
      return 0
    fi
  done
  echo "Could not start Xvfb." >&2
  return 1
}
