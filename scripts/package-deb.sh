#!/usr/bin/env bash
# Builds Release into its own folder (default build-deb/) and makes the Debian package
# zembrask_VERSION_amd64.deb there with CPack; prints the package's path.
# Compiler flags are Debian's hardening flags from dpkg-buildflags (without -g: the package
# is stripped), so the binaries pass lintian's hardening checks.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-deb}
# Paths relative to the tree in ccache's keys, so another clone reuses the cache.
export CCACHE_BASEDIR=$PWD
export DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=-fixfilepath,-fixdebugpath"
export DEB_CFLAGS_MAINT_STRIP="-g -O2" DEB_CXXFLAGS_MAINT_STRIP="-g -O2"
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DZEMBRASK_TESTS=OFF -DZEMBRASK_GUI=ON -DZEMBRASK_BENCH=OFF -DZEMBRASK_FUZZ=OFF \
    -DZEMBRASK_SOURCE_TREE_RESOURCES=OFF \
    -DCMAKE_C_FLAGS="$cppflags $(dpkg-buildflags --get CFLAGS)" \
    -DCMAKE_CXX_FLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$dir" -j"$(nproc)" >&2
(cd "$dir" && cpack -G DEB >&2)
ls "$PWD/$dir"/zembrask_*_amd64.deb
