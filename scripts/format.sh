#!/bin/sh
# Formats C++ sources with clang-format (.clang-format at the root):
#   scripts/format.sh FILE...             formats the files given
#   scripts/format.sh --check-last-commit fails naming the C++ files that the
#                                         last commit changed (against its
#                                         first parent) and that need formatting
set -eu
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--check-last-commit" ]; then
  [ $# -gt 0 ] || { echo "usage: $0 FILE... | --check-last-commit" >&2; exit 2; }
  exec clang-format -i "$@"
fi
files=$(git diff --name-only --diff-filter=AM HEAD^1 HEAD -- '*.cc' '*.h' 2>/dev/null || true)
[ -n "$files" ] || exit 0
# shellcheck disable=SC2086
if report=$(clang-format --dry-run -Werror $files 2>&1); then
  exit 0
fi
echo "not formatted (run scripts/format.sh on them):" >&2
printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/  \1/p' | sort -u >&2
exit 1
