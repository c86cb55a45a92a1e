#!/usr/bin/env bash
# Fetches and unpacks Debian's source packages of the browser build's
# libraries into a cache folder:
#
#   tools/web/sources.sh CACHE PACKAGE...
#
# apt-get source needs deb-src entries. They are derived from this machine's
# own apt sources (same hosts, suites and components) and kept, with their
# own package lists, in a private apt state under CACHE/apt, so /etc/apt is
# left as it is. Each package is unpacked into CACHE/src/PACKAGE-VERSION (as
# dpkg-source names it); an unpacked one is not fetched again.
set -euo pipefail
cache=${1:?usage: tools/web/sources.sh CACHE PACKAGE...}
shift
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources.list.d" "$cache/src"

# The deb-src twin of every deb entry in the machine's sources, in both
# formats (one-line .list files and deb822 .sources files).
derive() {
  local out=$apt_dir/sources.list.d
  rm -f "$out"/*
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$f" >>"$out/derived.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # Stanzas are separated by blank lines; only those whose Types name deb
    # get a deb-src twin, and an Enabled: no stanza stays off.
    awk 'BEGIN { RS = ""; FS = "\n" }
         {
           deb = 0; off = 0; body = ""
           for (i = 1; i <= NF; i++) {
             if ($i ~ /^#/) continue
             if ($i ~ /^Types:/) { if ($i ~ /[[:space:]]deb([[:space:]]|$)/) deb = 1; continue }
             if ($i ~ /^Enabled:[[:space:]]*no/) off = 1
             body = body $i "\n"
           }
           if (deb && !off) printf "Types: deb-src\n%s\n", body
         }' "$f" >>"$out/derived.sources"
  done
}

apt_options=(
  -o "Dir::State=$apt_dir"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::State::status=/var/lib/dpkg/status"
  -o "Dir::Cache=$apt_dir"
  -o "Dir::Cache::Archives=$apt_dir/archives"
  -o "Dir::Etc::SourceList=/dev/null"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "APT::Sandbox::User=$(id -un)"
)

needed=()
for package in "$@"; do
  compgen -G "$cache/src/$package-[0-9]*/.unpacked" >/dev/null || needed+=("$package")
done
[ ${#needed[@]} -eq 0 ] && exit 0

derive
echo "web: reading the source package lists" >&2
apt-get "${apt_options[@]}" update -q >"$apt_dir/update.log" 2>&1 || {
  cat "$apt_dir/update.log" >&2
  echo "web: apt-get update of the derived deb-src entries failed" >&2
  exit 1
}
for package in "${needed[@]}"; do
  work=$cache/src/.fetch-$package
  rm -rf "$work"
  mkdir -p "$work"
  echo "web: fetching the source of $package" >&2
  (cd "$work" && apt-get "${apt_options[@]}" source -q "$package" >fetch.log 2>&1) || {
    cat "$work/fetch.log" >&2
    echo "web: apt-get source $package failed" >&2
    exit 1
  }
  dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  [ -n "$dir" ] || { echo "web: apt-get source $package unpacked nothing" >&2; exit 1; }
  target=$cache/src/$(basename "$dir")
  rm -rf "$target"
  mv "$dir" "$target"
  touch "$target/.unpacked"
  rm -rf "$work"
done
