#!/usr/bin/env bash
# The driving scene's frame time in the browser build (headless Chromium,
# software WebGL) against the desktop build (a window under Xvfb, Mesa's
# software GL), on this machine in one run, at 1920x1080; prints both
# reports and the ratio of their median frame times. With --phone instead:
# the browser's frame times at a phone's size (844x390 CSS pixels at 3
# pixels each) at the AUTO and LOW graphics qualities. Set up as
# tools/web/test.sh is (build the page first with tools/web/build.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
exec tools/web/test.sh --bench "$@"
