#!/usr/bin/env bash
# Runs the committed clang-tidy checks (.clang-tidy) over the application and host sources
# (platform, framework, magazine, ads, host) as build/compile_commands.json compiles them;
# any finding fails the run. CI runs it once the normal build is configured (the compile
# database is all it needs), before any compiling. Usage: tools/tidy.sh
# [build folder]; JOBS sets the parallel runs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${JOBS:-$(nproc)}
if [[ ! -f "$build/compile_commands.json" ]]; then
  echo "tidy: no $build/compile_commands.json; configure first" >&2
  exit 1
fi
# Sources in the database under these folders (a regular expression on the path).
sources="^$PWD/(platform|framework|magazine|ads|host)/.*\.cpp$"
# -Wno-error: a CI build compiles with -Werror, which would make clang's own warnings (not
# GCC's, which the build already holds to) fail here; the checks alone decide.
if command -v run-clang-tidy >/dev/null 2>&1; then
  run-clang-tidy -p "$build" -j "$jobs" -quiet -extra-arg=-Wno-error "$sources"
else
  python3 -c 'import json, re, sys
for e in json.load(open(sys.argv[1])):
    if re.search(sys.argv[2], e["file"]): print(e["file"])' "$build/compile_commands.json" "$sources" |
    xargs -r -P "$jobs" -n 4 clang-tidy -p "$build" --quiet --extra-arg=-Wno-error
fi
