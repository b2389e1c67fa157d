#!/usr/bin/env bash
# Packages a finished build (default: build) as a Debian package and, where
# this machine allows installing packages (root or passwordless sudo, and
# apt), installs it, runs the installed programs and removes it again.
# Elsewhere it says why that part is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >/dev/null
deb=$(ls "$PWD/$build"/package/zrp417e_*.deb)
echo "Built $deb"

sudo=""
why=""
if ! command -v apt-get >/dev/null 2>&1; then
  why="apt-get is not available"
elif [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo="sudo -n"
  else
    why="installing a package needs root or passwordless sudo"
  fi
fi
if [ -z "$why" ] && dpkg-query -W -f='${Status}' zrp417e 2>/dev/null | grep -q 'install ok installed'; then
  why="a zrp417e package is installed already and is left as it is"
fi
if [ -n "$why" ]; then
  echo "Installing the package is skipped: $why."
  exit 0
fi

home=$(mktemp -d)
cleanup() {
  DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq zrp417e >/dev/null 2>&1 || true
  rm -rf "$home"
}
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" >/dev/null
# The installed programs, started as from a login: nothing of the build
# around them.
run() { (cd "$home" && env -i PATH=/usr/bin:/bin HOME="$home" LC_ALL=C "$@"); }
for program in zrp417e zrp417e-cli; do
  version=$(run "/usr/bin/$program" --version)
  case $version in
    *"Version "*) echo "$program: $version" ;;
    *) echo "$program --version printed: $version" >&2; exit 1 ;;
  esac
done
saved=$(run /usr/bin/zrp417e-cli new --model XR-4160:K -o radio.dat 2>&1)
[ "$saved" = "Saved radio.dat." ] || { echo "zrp417e-cli new printed: $saved" >&2; exit 1; }
for part in /usr/share/zrp417e/zrp417e.lng /usr/lib/udev/rules.d/60-zrp417e-cables.rules \
  /usr/share/applications/zrp417e.desktop /usr/share/man/man1/zrp417e-cli.1; do
  [ -f "$part" ] || { echo "The package did not install $part" >&2; exit 1; }
done
echo "The package installs, its programs start and find their files, and it is removed again."
