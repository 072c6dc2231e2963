#!/usr/bin/env bash
# Installs the Debian packages the build, the app and the tests need, and only those
# that are missing, so a second run costs a dpkg query. Root runs apt-get directly;
# anyone else goes through sudo. `--fuzz` adds clang and libFuzzer for `make fuzz` only.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git
  libsdl2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libfreetype-dev libharfbuzz-dev fonts-roboto
  libcurl4-openssl-dev nlohmann-json3-dev libzip-dev zipcmp zipmerge ziptool libssl-dev
  libtinyobjloader-dev libavcodec-dev libavformat-dev libswscale-dev libavutil-dev ffmpeg
  libstb-dev libpng-dev libjpeg62-turbo-dev libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev glslang-tools
  librsvg2-bin
  xvfb openssl clang-format clang-tidy
)
if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -q
"${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
