#!/usr/bin/env bash
# Installs, from Debian's packages, what this machine lacks to build and play the game
# ("play", the default), to build and play it in a browser ("web"), or to build and run
# every test as well ("test": the browser build's tests too).
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  fonts-dejavu-core fonts-noto-color-emoji nlohmann-json3-dev libspdlog-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  gnuplot-nox # the balance simulator's --plot
  parallel    # tools/sweep.sh: a sweep's shards on many cores or machines
)
mode="${1:-play}"
if [ "$mode" = "web" ] || [ "$mode" = "test" ]; then
  # The browser build: emscripten (its optimizer needs acorn), the icons drawn from the
  # desktop's, and Node for the local server.
  packages+=(emscripten node-acorn librsvg2-bin)
  command -v node >/dev/null || packages+=(nodejs)
fi
if [ "$mode" = "test" ]; then
  # The save-format peer (Mono's BinaryFormatter), the sanitizer and fuzzing compiler, the formatter the style check runs;
  # the browser the browser tests drive, and npm for their driver (playwright-core).
  packages+=(mono-devel clang-14 libclang-rt-14-dev clang-format-14 chromium)
  command -v npm >/dev/null || packages+=(npm)
  # The window played under a virtual display, for the recorded games the tests replay.
  packages+=(xvfb xauth xdotool)
  # The reminder on a desktop session made for the test: a session bus, the user's service
  # manager that keeps the timer (systemd --user, systemd-run, busctl), and the notification
  # server's stand-in built on libdbus.
  packages+=(dbus systemd libdbus-1-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
