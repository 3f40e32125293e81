#!/usr/bin/env bash
# Builds the Debian package of tramrok and trbdat (tramrok_<version>_<arch>.deb)
# from this tree in a build directory of its own (build-deb, or
# TRB_DEB_BUILD_DIR), with Debian's hardening flags, and checks it with the
# tools of the system: lintian on the package, desktop-file-validate on the
# menu entry, appstreamcli on the metadata, man on the manual pages. Install
# it with: sudo apt install ./build-deb/tramrok_<version>_<arch>.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TRB_DEB_BUILD_DIR:-$root/build-deb}

# What the build needs, and the tools that make and check the package.
"$root/scripts/setup-debian.sh" dpkg-dev lintian desktop-file-utils appstream man-db

# Debian's flags for packaged programs: fortified functions, stack
# protection, read-only relocations, immediate binding, position-independent
# code.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $CPPFLAGS"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DTRB_BUILD_TESTS=OFF -DTRB_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build "$build"
rm -f "$build"/tramrok_*.deb
(cd "$build" && cpack -G DEB)
package=$(ls "$build"/tramrok_*.deb)

# The checks. lintian shows its errors, warnings and notes; what its
# pedantic level adds is explained in the README.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dpkg-deb -x "$package" "$stage"
desktop-file-validate "$stage/usr/share/applications/pl.vostan.tramrok.desktop"
appstreamcli validate --no-net "$stage/usr/share/metainfo/pl.vostan.tramrok.metainfo.xml"
for page in "$stage"/usr/share/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        echo "$page: $warnings" >&2
        exit 1
    fi
done
lintian --info "$package"
echo "$package"
