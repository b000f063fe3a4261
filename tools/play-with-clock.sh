#!/usr/bin/env bash
# Plays the game in its window beside its own time server, as ./mub play does:
#   tools/play-with-clock.sh MUB_TIMED MUB [game options...]
# Starts MUB_TIMED on a free loopback port, hands its address to the game through
# MUB_NETTIME_URL (so the game finds it without any option), runs the game, and stops the
# server when the game ends, however it ends. Says on standard error where the clock is.
set -uo pipefail

timed="$1"
app="$2"
shift 2

announce="$(mktemp)"
"$timed" --host 127.0.0.1 --port 0 >"$announce" 2>&1 &
timed_pid=$!
stop_timed() {
  kill "$timed_pid" 2>/dev/null
  wait "$timed_pid" 2>/dev/null
  rm -f "$announce"
}
trap stop_timed EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

line=""
for _ in $(seq 100); do
  line="$(head -n 1 "$announce")"
  [ -n "$line" ] && break
  kill -0 "$timed_pid" 2>/dev/null || break
  sleep 0.05
done
if [[ "$line" == "listening on "* ]]; then
  export MUB_NETTIME_URL="http://${line#listening on }"
  echo "mub: the game clock is at $MUB_NETTIME_URL" >&2
else
  echo "mub: the game clock did not start (${line:-no answer}); time away will not be counted" >&2
fi

"$app" "$@"
