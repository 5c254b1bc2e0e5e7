# Shared by ./play and ./test: make sure the Debian packages are present and
# configure + build one build folder. Sourced, not run.

GAME_PACKAGES="g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
libsdl2-dev libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0 \
libimgui-dev libstb-dev libbullet-dev libopenal-dev libsqlite3-dev nlohmann-json3-dev \
xvfb xauth fonts-dejavu-core python3"

# Only tools/fuzz.sh needs these (libFuzzer comes with clang's runtime).
GAME_FUZZ_PACKAGES="clang-14 libclang-rt-14-dev"

game_install_missing() { game_install_packages $GAME_PACKAGES; }

# game_install_packages <package...>: installs those that are missing.
game_install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local line="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    sh -c "$line" || { echo "Package installation failed." >&2; return 1; }
  else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run as root:" >&2
    echo "  sudo sh -c '$line'" >&2
    return 1
  fi
}

# game_build <build dir> <cmake args...>
game_build() {
  local dir="$1"; shift
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@" || return 1
  fi
  cmake --build "$dir" -j "$jobs"
}
