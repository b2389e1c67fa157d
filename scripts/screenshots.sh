#!/usr/bin/env bash
# Builds the desktop program and saves pictures of its main window and main
# dialogs into build/screenshots/, rendered without a display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target zrp417e-screenshots zrp_language
QT_QPA_PLATFORM=offscreen build/bin/zrp417e-screenshots build/screenshots
