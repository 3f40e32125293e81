#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it on the bundled
# demo network of Tarnel.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TRB_BUILD_DIR:-$root/build}

"$root/scripts/setup-debian.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target tramrok demo

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<TXT
The program is built ($build/tramrok), but there is no display to show its
window on: neither DISPLAY nor WAYLAND_DISPLAY is set. Run this command from a
desktop session, or under a virtual display:
    xvfb-run -s "-screen 0 1280x800x24" $0
TXT
    exit 1
fi

# The program reads l.dat and p.dat from its working directory.
cd "$build/demo"
exec "$build/tramrok"
