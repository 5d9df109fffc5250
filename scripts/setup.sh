#!/usr/bin/env bash
# Installs the Debian packages Quillet needs to build and test, when they are missing.
set -euo pipefail
# clang and its compiler runtime (libFuzzer and the sanitizers) build the fuzz targets.
packages=(g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev libgmock-dev tmux locales
          clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
