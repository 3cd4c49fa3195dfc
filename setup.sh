#!/usr/bin/env bash
# Sets up a Debian 12 machine for Inkstra and builds everything; when the build has made
# the editor program (build/PRESET/bin/inkstra), starts it.
#   ./setup.sh                      install what is missing, build (release), run what was built
#   ./setup.sh --preset=asan --no-run   the same for the test build, without running
set -euo pipefail
cd "$(dirname "$0")"

preset=release
run=1
args=()
for a in "$@"; do
  case "$a" in
    --preset=*) preset="${a#*=}" ;;
    --no-run) run=0 ;;
    *) args+=("$a") ;;
  esac
done

packages=(
  build-essential cmake ninja-build pkg-config ccache mold clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev libpng-dev libjpeg-dev
  libx11-dev libxext-dev xvfb x11-apps x11-utils xdotool xclip
  fonts-dejavu-core fonts-liberation fonts-urw-base35
  libwmf-bin librsvg2-bin librsvg2-dev ghostscript libcairo2-dev
  hunspell-en-us hunspell-tools wamerican libhunspell-dev
  python3-numpy python3-fonttools zlib1g-dev imagemagick lhasa
  hunspell-fr hunspell-it hunspell-es hunspell-pt-pt hunspell-nl hunspell-de-de libnuspell-dev
  libhyphen-dev hyphen-en-us hyphen-de hyphen-fr hyphen-it libpango1.0-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libsndfile1-dev libasound2-dev
  libfluidsynth-dev sox ffmpeg
  crudini
  libreoffice-draw-nogui libreoffice-impress-nogui libreoffice-writer-nogui libreoffice-calc-nogui
  epstool
  libgif-dev libtiff-dev libtiff-tools giflib-tools libjpeg-turbo-progs
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake --preset "$preset"
cmake --build --preset "$preset"

if ((run)); then
  if [ -x "build/$preset/bin/inkstra" ]; then
    exec "build/$preset/bin/inkstra" "${args[@]}"
  fi
  echo "Built everything in build/$preset."
fi
