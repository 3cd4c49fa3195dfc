#!/bin/sh
# Fails, naming each file and line, when clang-format would change a C++ source of the
# product or its tests.   checkformat.sh ROOT [CLANG_FORMAT]
set -eu
root=$1
tool=${2:-clang-format}
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files -z -- '*.cpp' '*.h' '*.c'; }
else
  list() { find . -path ./build -prune -o -path ./.git -prune -o \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -type f -print0; }
fi
jobs=$(nproc 2>/dev/null || echo 4)
if ! list | xargs -0 -r -n 50 -P "$jobs" "$tool" --dry-run -Werror; then
  echo "clang-format would change the files above: run clang-format -i on them" >&2
  exit 1
fi
