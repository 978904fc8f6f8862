#!/bin/sh
# Builds the program when needed and starts it: ./run.sh [FOLDER]
# The build shows its progress; a first build takes a few minutes.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/deps.sh" --program
build="$here/build-program"
log="$build/build.log"
mkdir -p "$build"
status="$build/build.status"
rm -f "$status"
{
  if [ ! -f "$build/tribolex" ]; then
    echo "Compilando TRIBOLEX (la primera vez tarda unos minutos)..."
  fi
  { cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIBOLEX_TESTS=OFF >/dev/null &&
    cmake --build "$build" -j"$(nproc)" --target tribolex; echo $? >"$status"; } 2>&1 |
    tee "$log" | grep --line-buffered -E '^\[ *[0-9]+%\]' || true
} >&2
if [ "$(cat "$status" 2>/dev/null || echo 1)" != 0 ]; then
  tail -n 40 "$log" >&2
  echo "run.sh: the build failed; the whole log is in $log" >&2
  exit 1
fi
exec "$build/tribolex" "$@"
