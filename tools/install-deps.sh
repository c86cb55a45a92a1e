#!/usr/bin/env bash
# Installs every Debian package the project builds, tests or runs with.
# Does nothing when all of them are already present; uses sudo when not root.
#
#   tools/install-deps.sh         the desktop game, its tests and benchmarks
#   tools/install-deps.sh web     and the browser build with its test
#                                 (tools/web/build.sh, tools/web/test.sh)
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libasound2-dev libepoxy-dev libgl-dev libfontconfig-dev libfreetype-dev
  libbullet-dev libglm-dev nlohmann-json3-dev libstb-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  python3-pil  # tools/level_sheet.py: the sheet of the levels' pictures
  xvfb xauth libgl1-mesa-dri
  clang-14 libclang-rt-14-dev llvm-14  # the fuzzers (tools/fuzz.sh): clang, libFuzzer, llvm-symbolizer
)
if [ "${1:-}" = web ]; then
  # emscripten builds, dpkg-dev unpacks the libraries' source packages,
  # chromium and node (with npm, for puppeteer-core) run the page's test;
  # vorbis-tools, pngquant and fontTools make the page's content smaller
  # (tools/web/pack.py), python3-brotli precompresses it (tools/web/site.py).
  packages+=(emscripten dpkg-dev chromium nodejs vorbis-tools pngquant python3-fonttools python3-brotli)
  # Some node packages bring their own npm; Debian's would conflict with them.
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
