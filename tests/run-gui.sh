#!/usr/bin/env bash
# Runs one GUI test program on an X server of its own, so that tests running
# in parallel never see each other's windows (screenshots stay clean).
set -u
tmp=$(mktemp -d)
trap 'kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; rm -rf "$tmp"' EXIT
mkfifo "$tmp/fd"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$tmp/fd" >"$tmp/xvfb.log" 2>&1 &
xpid=$!
read -r -t 30 display <"$tmp/fd" || { echo "Xvfb did not start"; cat "$tmp/xvfb.log"; exit 1; }
export DISPLAY=":$display"
unset WAYLAND_DISPLAY
"$@"
