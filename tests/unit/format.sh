#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format makes of it, naming
# the lines; `clang-format -i FILE` mends it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z -- '*.cpp' '*.h'
else
  find src tests tools bench fuzz -name '*.cpp' -print0 -o -name '*.h' -print0
fi | xargs -0 clang-format --dry-run -Werror
