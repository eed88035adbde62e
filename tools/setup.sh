#!/usr/bin/env bash
# Installs what the build, the tests and the desktop host need, from Debian's
# archive. Idempotent: apt-get runs only when something is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang clang-format clang-tidy libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev rapidjson-dev nlohmann-json3-dev libsimdjson-dev
  libfreetype-dev libpng-dev libjpeg-dev libcairo2-dev libsdl2-dev
  openjdk-17-jdk-headless libxerial-sqlite-jdbc-java
  xvfb xauth fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
