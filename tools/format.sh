#!/usr/bin/env bash
# Formats the project's C++ sources with .clang-format, or with --check reports the files
# that differ (CI runs the check). Formatting is the tool's job, never a review's.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ "${1:-}" == "--check" ]]; then
  clang-format --dry-run --Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
