#!/usr/bin/env bash
# The driving scene's frame time in the browser build (headless Chromium,
# software WebGL) against the desktop build (a window under Xvfb, Mesa's
# software GL), on this machine in one run, at 1920x1080 and at a phone's
# 844x390 at 3 pixels a CSS pixel (drawn at 2 a CSS pixel: 1688x780); prints
# both reports (AUTO's last line says where it settled) and the ratio of
# their median frame times. With --phone instead: the browser alone at the
# phone's size, at the AUTO and LOW graphics qualities. Set up as
# tools/web/test.sh is (build the page first with tools/web/build.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
exec tools/web/test.sh --bench "$@"
