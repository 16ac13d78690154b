#!/usr/bin/env bash
# The game binary as a shell sees it: the exit code and message of each kind of mistake and
# of a run that misses its shot or dump; the game's own line first where there is no
# display or no sound card; an installed game stripped; SIGTERM and SIGINT end a running
# game within a second with the usual status.
set -uo pipefail
game="$1"
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*"; exit 1; }
tmp=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

# expect CODE TEXT ARGS...: the game exits with CODE and says TEXT (stdout and stderr).
expect() {
    local want=$1 text=$2
    shift 2
    local out code
    out=$("$game" "$@" 2>&1); code=$?
    [ "$code" = "$want" ] || fail "$* exited $code, not $want: $out"
    grep -qF -- "$text" <<<"$out" || fail "$* did not say \"$text\": $out"
}
quick=(--headless --scene mainmenu --seconds 1 --ad-network none)
expect 2 "--scene: no scene number 99999999999999999999; the scenes are 0 boot" --headless --scene 99999999999999999999
expect 2 "--scene: no scene number 99; the scenes are 0 boot, 1 loading" --headless --scene 99
expect 2 "6 mini1, 7 scene5" --headless --scene -1
expect 2 "--scene: no scene named \"Farm\"; the scenes are" --headless --scene Farm
expect 2 "--size: expected WxH from 160x90 to 8192x8192, got 0x0" --size 0x0
expect 0 "12 mainmenu, 13 intro" --help
expect 0 "" --headless --scene MainMenu --seconds 1 --ad-network none
expect 0 "" "${quick[@]}" --shot "$tmp/on-time.png@0.5" --dump "$tmp/on-time.json@0.5"
[ -s "$tmp/on-time.png" ] && [ -s "$tmp/on-time.json" ] || fail "the shot and dump on time were not written"
expect 1 "shot $tmp/late.png@5 was not taken: the run ended at" "${quick[@]}" --shot "$tmp/late.png@5"
expect 1 "dump $tmp/late.json@5 was not written: the run ended at" "${quick[@]}" --dump "$tmp/late.json@5"
[ -e "$tmp/late.png" ] || [ -e "$tmp/late.json" ] && fail "a shot or dump past the end was written"
expect 1 "cannot write the shot $tmp/no/a.png: no folder" "${quick[@]}" --shot "$tmp/no/a.png@0.5"
expect 1 "cannot write the dump $tmp/no/a.json: no folder" "${quick[@]}" --dump "$tmp/no/a.json"
echo "exit codes and messages: as the README says"

# No display: the game's own line is the first, and the folder lent to SDL meanwhile is gone.
mkdir "$tmp/t"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR TMPDIR="$tmp/t" \
      "$game" --scene mainmenu --seconds 1 --ad-network none 2>&1); code=$?
[ "$code" = 1 ] || fail "without a display the game exited $code, not 1: $out"
[[ "$(head -n 1 <<<"$out")" == "duckyard: cannot open a window: no display"* ]] || fail "without a display: $out"
[ -z "$(ls -A "$tmp/t")" ] || fail "left behind in TMPDIR: $(ls -A "$tmp/t")"

# A window on a virtual display with no sound card: nothing of alsa-lib's own, the game's
# line first. Xvfb finds a free display itself (-displayfd), so parallel runs do not clash.
if command -v Xvfb >/dev/null; then
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x720x24 3>"$tmp/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
    [ -s "$tmp/display" ] || fail "Xvfb did not start"
    # Under AddressSanitizer the window's close is leak-checked too: what the display's own
    # libraries keep is forgiven by their names, and nothing else (a driver unloaded before
    # the check leaves a leak in a module without a name, which fails this).
    out=$(DISPLAY=":$(head -n 1 "$tmp/display")" \
          LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$root/tools/lsan-system-libs.supp:print_suppressions=0" \
          TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS }suppressions=$root/tools/tsan-gl-driver.supp" \
          "$game" --scene mainmenu --seconds 1 --ad-network none 2>&1); code=$?
    [ "$code" = 0 ] || fail "the window run exited $code: $out"
    grep -q "^ALSA lib" <<<"$out" && fail "alsa-lib's own lines in a window run: $out"
    [ -z "$out" ] || [[ "$(head -n 1 <<<"$out")" == duckyard:* ]] || fail "a window run began with another's line: $out"
    kill "$xvfb"; wait "$xvfb" 2>/dev/null; xvfb=""
    echo "window without sound: ${out:-nothing said}"
else
    echo "window without sound: not checked (no Xvfb)"
fi

# An installed game is stripped and runs from anywhere.
build=$(dirname "$game")
if [ -f "$build/cmake_install.cmake" ]; then
    cmake --install "$build" --prefix "$tmp/prefix" >/dev/null || fail "cmake --install failed"
    readelf -S "$tmp/prefix/bin/duckyard" | grep -q '\.symtab' && fail "the installed game is not stripped"
    (cd / && "$tmp/prefix/bin/duckyard" "${quick[@]}" >/dev/null 2>&1) || fail "the installed game did not run"
    echo "installed: $(stat -c %s "$tmp/prefix/bin/duckyard") bytes, stripped"
fi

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
