#!/usr/bin/env bash
# The idle game's cost: lays out the sample game folder, runs CV5 with the boot box answered and
# nothing else to do for a while (10 s), headless and under a virtual X display (Xvfb), and prints the
# CPU time it used as a share of one core (and the X server's), with the peak memory, as medians of
# interleaved runs. Usage: bench/idle_cpu.sh [build dir (build)] [seconds (10)] [runs (3)]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
SECONDS_RUN="${2:-10}"
RUNS="${3:-3}"
[ -x "$BUILD/CV5" ] && [ -x "$BUILD/cvtool" ] || {
  echo "no $BUILD/CV5 or $BUILD/cvtool: build Release first" >&2
  exit 1
}
TICK=$(getconf CLK_TCK)
WORK=$(mktemp -d)
XPID=""
cleanup() {
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
GAME="$WORK/game"
mkdir -p "$GAME"
cp -f "$BUILD/CV5" "$GAME/CV5"
"$BUILD/cvtool" sample sample "$GAME" >/dev/null

# CPU ticks (user + system) of a process so far.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Runs the game once; prints "cpu% peak_kB" of the game (and appends the X server's cpu% when given).
run_once() {
  local mode=$1 xserver=${2:-}
  local x0=0
  [ -n "$xserver" ] && x0=$(ticks "$xserver")
  (
    cd "$GAME"
    if [ "$mode" = headless ]; then export CV5_HEADLESS=1; else unset CV5_HEADLESS; fi
    export CV5_MSGBOX=ok XDG_CONFIG_HOME="$WORK/config"
    exec ./CV5 2>/dev/null
  ) &
  local pid=$!
  local t0
  t0=$(date +%s%N)
  sleep "$SECONDS_RUN"
  local used peak t1
  # A game that ended early found another instance under the same title (non-headless instances of
  # the machine share it): that run does not count.
  local state
  state=$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null || true)
  if [ -z "$state" ] || [ "$state" = Z ]; then
    wait "$pid" 2>/dev/null || true
    echo "the $mode run ended early (another instance running?): not counted" >&2
    return 0
  fi
  used=$(ticks "$pid")
  t1=$(date +%s%N)
  peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  local wall_ms=$(((t1 - t0) / 1000000))
  local out
  out=$(awk -v u="$used" -v hz="$TICK" -v ms="$wall_ms" 'BEGIN { printf "%.1f", 100 * u / hz / (ms / 1000) }')
  if [ -n "$xserver" ]; then
    local x1
    x1=$(ticks "$xserver")
    out="$out $(awk -v u=$((x1 - x0)) -v hz="$TICK" -v ms="$wall_ms" 'BEGIN { printf "%.1f", 100 * u / hz / (ms / 1000) }')"
  fi
  echo "$out $peak"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

HAVE_X=0
if command -v Xvfb >/dev/null; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    XPID=$!
    sleep 1
    if kill -0 "$XPID" 2>/dev/null; then
      export DISPLAY=":$n"
      HAVE_X=1
      break
    fi
    XPID=""
  done
fi
[ "$HAVE_X" = 1 ] || echo "no Xvfb: only the headless runs" >&2

: >"$WORK/headless"
: >"$WORK/x"
for _ in $(seq "$RUNS"); do
  run_once headless >>"$WORK/headless"
  [ "$HAVE_X" = 1 ] && run_once x "$XPID" >>"$WORK/x"
done
echo "idle game, ${SECONDS_RUN} s a run, medians of $RUNS runs:"
echo "  headless: $(cut -d' ' -f1 "$WORK/headless" | median) % of a core, peak $(cut -d' ' -f2 "$WORK/headless" | median) kB"
if [ "$HAVE_X" = 1 ]; then
  echo "  Xvfb:     $(cut -d' ' -f1 "$WORK/x" | median) % of a core (X server $(cut -d' ' -f2 "$WORK/x" | median) %)," \
    "peak $(cut -d' ' -f3 "$WORK/x" | median) kB"
fi
