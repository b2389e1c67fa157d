#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Works as root or through sudo; quick when everything is already there.
set -euo pipefail

PACKAGES=(
  # tool chain and tests
  cmake ninja-build g++ pkg-config binutils
  libgtest-dev libgmock-dev
  # fuzzing and sanitizers (libFuzzer comes with clang's runtime)
  clang libclang-rt-14-dev
  # settings documents of the command line
  libyaml-cpp-dev nlohmann-json3-dev
  # desktop program
  qt6-base-dev qt6-serialport-dev qt6-multimedia-dev qt6-qpa-plugins
  # installation: the icon's rendering, manual pages, the checks of the
  # desktop entry and MIME type, the Debian package
  qt6-svg-dev help2man desktop-file-utils libxml2-utils shared-mime-info dpkg-dev
  # GUI tests and screenshots without a display
  xvfb xauth fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "These packages are missing: ${missing[*]}" >&2
    echo "Run this script as root, or install sudo." >&2
    exit 1
  fi
fi

echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
