#!/usr/bin/env bash
# Installs what is missing, builds, starts a virtual radio on a
# pseudo-terminal and the desktop program connected to it. Without a display
# it reads the virtual radio with the command-line program instead.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)"

radio=/tmp/zrp417e-radio
state=build/radio-state
mkdir -p "$state"
# A link left behind by a run that was killed.
if [ -L "$radio" ] && [ ! -e "$radio" ]; then rm -f "$radio"; fi

build/bin/zrp417e-sim --link "$radio" --state "$state" --programmed >build/radio.log 2>&1 &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -e "$radio" ] && break
  kill -0 "$sim" 2>/dev/null || break
  sleep 0.05
done
if [ ! -e "$radio" ]; then
  echo "The virtual radio did not start (see build/radio.log)." >&2
  exit 1
fi
echo "Virtual radio XR-4160:K on $radio (its memory is kept in $state)."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: DISPLAY and WAYLAND_DISPLAY are empty, so the desktop program cannot open its window."
  echo "Reading the virtual radio with the command-line program instead:"
  echo
  build/bin/zrp417e-cli read --port "$radio" -o build/radio-read.dat --yes
  build/bin/zrp417e-cli dump build/radio-read.dat
  exit 0
fi

build/bin/zrp417e --port "$radio"
