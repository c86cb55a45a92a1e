#!/usr/bin/env bash
# The platform never includes game code, and only src/app includes SDL or GL.
set -u
root=${1:-.}
cd "$root" || exit 2
bad=0
game='persistence|session|controls|cards|garage|missions|settings|lighting|game|app'
if grep -rnE "#include *[<\"]($game)/" src/platform; then
  echo "src/platform includes game or app code"; bad=1
fi
if grep -rnE '#include *[<"](SDL|GL/|epoxy)' src --include='*.h' --include='*.cpp' | grep -v '^src/app/'; then
  echo "only src/app may include SDL or GL"; bad=1
fi
exit $bad
