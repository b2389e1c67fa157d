#!/usr/bin/env bash
# Builds the Debian package build-package/zrp417e_<version>_<arch>.deb in a
# release build of its own, made for /usr. Install it with
#   sudo apt-get install ./build-package/zrp417e_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DZRP_BUILD_TESTS=OFF >/dev/null
cmake --build build-package --parallel "$(nproc)"
rm -f build-package/zrp417e_*.deb
cpack --config build-package/CPackConfig.cmake -B build-package
ls build-package/zrp417e_*.deb
