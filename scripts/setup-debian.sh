#!/usr/bin/env bash
# Installs what the program, its tools and its tests need on Debian 12, using
# sudo when not run as root, and the packages named as arguments. Packages
# already installed are left alone.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-translations-l10n libgl-dev
    libcsv-dev libzip-dev libicu-dev libfontconfig-dev
    nlohmann-json3-dev libgtest-dev libbenchmark-dev
    poppler-utils fonts-liberation2 fonts-dejavu-core
    clang libclang-rt-14-dev clang-format
    xvfb xauth
    at-spi2-core python3-pyatspi dbus-bin dbus-daemon
)
# Further packages that a caller needs (the package script's tools).
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "These packages are missing and there is no sudo to install them: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
