#!/usr/bin/env bash
# Builds the libFuzzer programs with clang into build-fuzz/, writes the seed corpus with cvtool and
# fuzzes each reader in turn: scripts/fuzz.sh [SECONDS_EACH] [NAME...] (default 300 s, every program).
# New inputs go to build-fuzz/corpus/NAME; a crash leaves its input in build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
if ! command -v clang++ >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then apt-get install -y clang; else sudo apt-get install -y clang; fi
fi
SECONDS_EACH="${1:-300}"
shift || true
NAMES=(table package picture bm animation wav settings unlock save script disc setup_picture)
[ $# -gt 0 ] && NAMES=("$@")
JOBS="${CV5_JOBS:-$(nproc)}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCV5_FUZZ=ON -DCV5_TESTS=OFF \
  -DCV5_BENCH=OFF >/dev/null
TARGETS=(cvtool)
for n in "${NAMES[@]}"; do TARGETS+=("fuzz_$n"); done
cmake --build build-fuzz -j "$JOBS" --target "${TARGETS[@]}"
build-fuzz/cvtool seeds build-fuzz/seeds
mkdir -p build-fuzz/crashes
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/lsan.supp"
export CV5_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for n in "${NAMES[@]}"; do
  mkdir -p "build-fuzz/corpus/$n"
  echo "== fuzz_$n for ${SECONDS_EACH}s"
  build-fuzz/fuzz_"$n" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=4096 -max_len=262144 \
    -artifact_prefix="build-fuzz/crashes/$n-" "build-fuzz/corpus/$n" "build-fuzz/seeds/$n"
done
