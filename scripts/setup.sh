#!/usr/bin/env bash
# Installs every Debian package the project needs (compiler and CMake included). Idempotent: packages that are
# already installed are skipped. Runs as root, or through sudo when it is available.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git clang-format python3
  # engine libraries
  libsdl2-dev libepoxy-dev libimgui-dev libbullet-dev libglm-dev libsqlite3-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libstb-dev
  # the analytics collector and the remote configuration over HTTPS
  libcurl4-openssl-dev
  # tests and benchmarks (python3 makes damaged settings files for the command-line checks)
  libgtest-dev libgmock-dev libbenchmark-dev python3
  # fuzzing: Debian's clang with its libFuzzer runtime
  clang libclang-rt-14-dev
  # the window under a virtual display with Mesa's software renderer (the game's fonts ship in content/fonts/)
  xvfb xauth libgl1-mesa-dri libegl-mesa0
  # the level funnel report (tools/funnel.py)
  python3-matplotlib
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: every package is installed already"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "setup: need root (or sudo) to install: ${missing[*]}" >&2
    exit 1
  fi
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "setup: done"
