#!/usr/bin/env bash
# Installs the Debian packages Quillet needs, when they are missing, and says which ones and what
# for: scripts/setup.sh run for building and running the program, scripts/setup.sh (or test) for
# the tests and the fuzz targets as well.
set -euo pipefail
# Each package, and what Quillet needs it for.
packages=(
  "g++:the C++ compiler"
  "cmake:the build"
  "ninja-build:the build"
  "pkg-config:the build"
  "libncurses-dev:the terminal screens (ncursesw)"
  "libgtest-dev:the tests"
  "libgmock-dev:the tests"
)
if [ "${1:-test}" != run ]; then
  packages+=(
    "tmux:the tests in a real terminal"
    "locales:UTF-8 in the terminal tests"
    "clang:the fuzz targets"
    "libclang-rt-dev:the fuzz targets (libFuzzer and the sanitizers for clang)"
    "libgedcom-perl:the GEDCOM test of a real family-tree file (its examples/royal.ged)"
    "dpkg-dev:the test of the Debian package (dpkg-shlibdeps)"
    "lintian:the test of the Debian package"
  )
fi
missing=()
for entry in "${packages[@]}"; do
  p="${entry%%:*}"
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$entry")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing the Debian packages Quillet needs (this can take a few minutes):"
  names=()
  for entry in "${missing[@]}"; do
    echo "  ${entry%%:*}  (for ${entry#*:})"
    names+=("${entry%%:*}")
  done
  echo "Updating the package lists..."
  $sudo apt-get update -qq
  echo "Installing ${names[*]}..."
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${names[@]}" >/dev/null
  echo "Installed."
fi
