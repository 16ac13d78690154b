#!/usr/bin/env bash
# The game binary as a shell sees it: SIGTERM and SIGINT end a running game within a
# second with the usual status, and a scene number too long for an int is refused.
set -uo pipefail
game="$1"
fail() { echo "FAIL: $*"; exit 1; }

out=$("$game" --headless --scene 99999999999999999999 2>&1); code=$?
[ "$code" = 2 ] || fail "--scene 99999999999999999999 exited $code, not 2: $out"
grep -q "no scene number" <<<"$out" || fail "no message for the long scene number: $out"

for sig in TERM INT; do
    "$game" --headless --scene mainmenu --seconds 100000 >/dev/null 2>&1 &
    pid=$!
    sleep 1.5
    kill -0 "$pid" 2>/dev/null || fail "the game ended before SIG$sig was sent"
    start=$(date +%s%N)
    kill -"$sig" "$pid"
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; wait "$pid"; fail "SIG$sig did not end the game"; fi
    wait "$pid"; code=$?
    took=$(( ($(date +%s%N) - start) / 1000000 ))
    want=$(( 128 + $(kill -l "$sig") ))
    [ "$code" = "$want" ] || fail "SIG$sig: exit status $code, not $want"
    [ "$took" -lt 1500 ] || fail "SIG$sig: took $took ms to end"
    echo "SIG$sig: ended in $took ms with status $code"
done
echo ok
