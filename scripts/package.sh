#!/usr/bin/env bash
# Builds the Debian package build-package/zrp417e_<version>_<arch>.deb in a
# build of its own, made for /usr (optimised like the normal build, so that
# ccache serves most of it; the package's programs are stripped). Install
# it with
#   sudo apt-get install ./build-package/zrp417e_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DZRP_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build build-package --parallel "$(nproc)"
rm -f build-package/zrp417e_*.deb
cpack --config build-package/CPackConfig.cmake -B build-package
ls build-package/zrp417e_*.deb
