#!/usr/bin/env bash
# Fails, listing the files, when a C++ file of ours differs from what clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
unformatted=()
while IFS= read -r file; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files '*.cpp' '*.h')
if [ ${#unformatted[@]} -gt 0 ]; then
  printf 'not formatted (run clang-format -i on them):\n'
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi
echo "format: ${#unformatted[@]} files to change"
