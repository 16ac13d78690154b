#!/usr/bin/env bash
# Rebuilds every sound of the game into data/sounds/ from nothing but
# espeak-ng (the voice cues) and sox's own synthesiser (everything else).
#
#   tools/gen-sounds.sh            run from the repository root (or anywhere)
#   KEEP_WORK=/tmp/snd tools/gen-sounds.sh   keep the intermediate files there
#   SOX_VERBOSE=2 tools/gen-sounds.sh        show sox's warnings (clipping etc.)
#
# The output is committed, so building the game never needs either program.
# Every run produces the same bytes for the same tool versions: sox runs in
# repeatable mode (-R, fixed noise seed) without dither (-D), and nothing
# here draws a random number of its own.
#
# All files: WAV, 22050 Hz, mono, 16-bit, peak about -1 dBFS. One-shot
# sounds get a few milliseconds of fade at each end so they never click;
# the loops are built so that their last sample runs straight into their
# first one instead.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$ROOT/data/sounds"
RATE=22050

for tool in sox espeak-ng awk; do
  command -v "$tool" >/dev/null || { echo "gen-sounds: $tool is missing (apt-get install sox espeak-ng)" >&2; exit 1; }
done

mkdir -p "$OUT"
W="${KEEP_WORK:-$(mktemp -d)}"; mkdir -p "$W"
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$W"' EXIT

# sox in repeatable mode, no dither, only real errors printed.
S() { sox -R -D -V"${SOX_VERBOSE:-1}" "$@"; }
# Working files are 32-bit float so that mixing never clips before the
# final normalisation.
FL=(-r "$RATE" -c 1 -e floating-point -b 32)
# synth from nothing into a working file:  gen OUT.wav synth ... [effects]
gen() { local o="$1"; shift; S -r "$RATE" -n "${FL[@]}" "$o" "$@"; }
# Arithmetic on decimals; bash only has integers.
calc() { awk "BEGIN { printf \"%.6f\", $* }"; }
# Seconds -> whole samples, so that concatenated pieces never drift.
smp() { awk -v s="$1" -v r="$RATE" 'BEGIN { printf "%d", s * r + 0.5 }'; }

# Mix working files at unity gain each (sox -m would otherwise divide by n).
mix() {
  local o="$1"; shift
  local args=() f
  for f in "$@"; do args+=(-v 1 "$f"); done
  if [ "$#" -eq 1 ]; then S "$1" "${FL[@]}" "$o"; else S -m "${args[@]}" "${FL[@]}" "$o"; fi
}

# Place a sound at a time offset inside a silent bed of a given length:
#   place OUT.wav IN.wav START_SECONDS TOTAL_SECONDS
place() {
  local o="$1" i="$2" start total rest
  start=$(smp "$3"); total=$(smp "$4")
  rest=$((total - start - $(soxi -s "$i")))
  if [ "$rest" -ge 0 ]; then
    S "$i" "${FL[@]}" "$o" pad "${start}s" "${rest}s"
  else
    S "$i" "${FL[@]}" "$o" pad "${start}s" 0 trim 0 "${total}s"
  fi
}
# The same, but anything that runs past the end is folded back onto the
# start, exactly as a looping player would sound it.
place_wrapped() {
  local o="$1" i="$2" start total over
  start=$(smp "$3"); total=$(smp "$4")
  over=$((start + $(soxi -s "$i") - total))
  if [ "$over" -le 0 ]; then
    place "$o" "$i" "$3" "$4"
    return
  fi
  S "$i" "${FL[@]}" "$W/pw_head.wav" pad "${start}s" 0 trim 0 "${total}s"
  S "$i" "${FL[@]}" "$W/pw_tail.wav" trim "$((total - start))s"
  mix "$o" "$W/pw_head.wav" "$W/pw_tail.wav"
}

# Final step for one-shot sounds: fades, -1 dBFS peak, 16-bit.
#   finish IN.wav NAME [FADE_IN [FADE_OUT]]
finish() {
  local i="$1" name="$2" fi="${3:-0.005}" fo="${4:-0.02}" len
  len=$(soxi -D "$i")
  S "$i" "${FL[@]}" "$W/fin.wav" fade h "$fi" "$len" "$fo"
  S "$W/fin.wav" -r "$RATE" -c 1 -e signed-integer -b 16 "$OUT/$name.wav" gain -n -1
}
# Final step for loops: no fades (they would dip at every repeat).
#   finish_loop IN.wav NAME [PEAK_DB]
finish_loop() {
  S "$1" -r "$RATE" -c 1 -e signed-integer -b 16 "$OUT/$2.wav" gain -n "${3:--1}"
}

# Turns a sound that is LEN seconds plus a little more into a seamless loop
# of exactly LEN seconds: the extra bit past the end is cross-faded into the
# opening, so the last sample leads into the first as if it went on.
#   seamless IN.wav OUT.wav LEN XFADE [fade type: t for tones, q for noise]
seamless() {
  local i="$1" o="$2" len="$3" xf="$4" shape="${5:-q}" n x
  n=$(smp "$len"); x=$(smp "$xf")
  S "$i" "${FL[@]}" "$W/sl_head.wav" trim 0 "${x}s" fade "$shape" "${x}s"
  S "$i" "${FL[@]}" "$W/sl_tail.wav" trim "${n}s" "${x}s" fade "$shape" 0 "${x}s" "${x}s"
  S "$i" "${FL[@]}" "$W/sl_mid.wav" trim "${x}s" "$((n - x))s"
  mix "$W/sl_join.wav" "$W/sl_head.wav" "$W/sl_tail.wav"
  S "$W/sl_join.wav" "$W/sl_mid.wav" "${FL[@]}" "$o"
}

# ---------------------------------------------------------------------------
# Voice cues
#
# espeak-ng's stock voices are adult; a child-friendly one is defined here
# as a voice variant: the smoother Klatt synthesiser, a high, lively pitch
# range and formants raised as in a small speaker's voice. espeak only looks
# for variants inside its data folder, so a private copy of that folder is
# put together from links to the installed one plus this file.
ESPEAK_SYS="$(espeak-ng --version | sed -n 's/.*Data at: *//p')"
[ -d "$ESPEAK_SYS" ] || { echo "gen-sounds: cannot find espeak-ng's data folder" >&2; exit 1; }
export ESPEAK_DATA_PATH="$W/espeak-data"
mkdir -p "$ESPEAK_DATA_PATH/voices/!v"
for f in "$ESPEAK_SYS"/*; do [ "${f##*/}" = voices ] || ln -s "$f" "$ESPEAK_DATA_PATH/"; done
for f in "$ESPEAK_SYS"/voices/*; do [ "${f##*/}" = '!v' ] || ln -s "$f" "$ESPEAK_DATA_PATH/voices/"; done
cat > "$ESPEAK_DATA_PATH/voices/!v/duckyard" <<'EOF_VOICE'
language variant
name duckyard
gender female
klatt 4
pitch 200 320
formant 0 110 100 100
formant 1 118 100 100
formant 2 122 100 100
formant 3 118 100 100
formant 4 118 100 100
formant 5 118 100 100
EOF_VOICE

# Trimmed to the word itself, played back a touch faster (which lifts the
# whole voice a little more), brightened, and faded at both ends.
#   voice NAME TEXT [PITCH 0-99] [WORDS PER MINUTE]
voice() {
  local name="$1" text="$2" pitch="${3:-70}" wpm="${4:-140}"
  espeak-ng -v en-us+duckyard -p "$pitch" -s "$wpm" -a 170 -w "$W/v_raw.wav" "$text"
  S "$W/v_raw.wav" "${FL[@]}" "$W/v_cut.wav" gain -n -10 \
    silence 1 0.005 -48d reverse silence 1 0.005 -48d reverse
  S "$W/v_cut.wav" "${FL[@]}" "$W/v.wav" \
    speed 1.05 rate -v "$RATE" \
    highpass 140 equalizer 3200 1.2q +3 equalizer 260 1q -2 \
    pad 0.02 0.04
  finish "$W/v.wav" "$name" 0.01 0.04
}

# Each task cue is a different short word, so that three taps in a row do
# not sound like a stuck record.
voice tasksound      "Yes!"
voice tasksound1     "Wow!"
voice tasksound2     "Hooray!"
voice wellsound      "Well done!"
voice nicesound      "Nice!"
voice goodsound      "Good job!"
voice yeee           "[[j'eI::]]" 80 120   # a long, sung-out "Yaaay!"
voice coolsound      "So cool!"
voice funtasticsound "Fantastic!"
voice bestsound      "You're the best!"
voice didsound       "You did it!"
voice goodworksound  "Good work!"
voice niceworksound  "Nice work!"
voice supersound     "Super!"
voice awesomesound   "Awesome!"

# ---------------------------------------------------------------------------
# Duck quacks
#
# A quack is a nasal buzz: a bright sawtooth whose pitch falls quickly,
# roughened by a fast amplitude flutter and pushed through two resonances
# around 1 and 2.5 kHz (the "nose" of the sound).
#   quack OUT.wav START_HZ END_HZ SECONDS
quack() {
  local o="$1" f1="$2" f2="$3" d="$4"
  gen "$W/q_saw.wav" synth "$d" sawtooth "$f1:$f2" gain -6
  gen "$W/q_sq.wav" synth "$d" square "$(calc "$f1*2"):$(calc "$f2*2")" gain -14
  mix "$W/q_a.wav" "$W/q_saw.wav" "$W/q_sq.wav"
  S "$W/q_a.wav" "${FL[@]}" "$o" \
    tremolo 65 45 overdrive 4 gain -18 \
    highpass 500 lowpass 4000 \
    equalizer 1200 1.2q +12 equalizer 2600 2q +6 \
    fade p 0.012 "$d" "$(calc "$d*0.55")"
}
quack "$W/quack1.wav" 560 360 0.20
quack "$W/quack2.wav" 640 430 0.16
quack "$W/quack3.wav" 470 300 0.24
# quack-quack: two quick ones, the second a little lower
quack "$W/qq_b.wav" 600 390 0.14
S "$W/quack2.wav" "${FL[@]}" "$W/qq_a.wav" pad 0 0.06
S "$W/qq_a.wav" "$W/qq_b.wav" "${FL[@]}" "$W/quackquack.wav"

finish "$W/quack1.wav" quack1
finish "$W/quack2.wav" quack2
finish "$W/quackquack.wav" quackquack

# ---------------------------------------------------------------------------
# UI click: a tiny wooden "tock", two damped partials and a breath of noise,
# soft enough to hear on every grab without becoming tiring.
gen "$W/c_a.wav" synth 0.05 sine 1750:1500 fade p 0 0.05 0.048 gain -8
gen "$W/c_b.wav" synth 0.03 sine 3100:2800 fade p 0 0.03 0.029 gain -16
gen "$W/c_n.wav" synth 0.008 pinknoise highpass 2000 fade h 0 0.008 0.007 gain -22
S "$W/c_b.wav" "${FL[@]}" "$W/c_b2.wav" pad 0 0.02
S "$W/c_n.wav" "${FL[@]}" "$W/c_n2.wav" pad 0 0.042
mix "$W/click.wav" "$W/c_a.wav" "$W/c_b2.wav" "$W/c_n2.wav"
S "$W/click.wav" "${FL[@]}" "$W/click2.wav" lowpass 5000 pad 0.002 0.01
finish "$W/click2.wav" click 0.001 0.01

# ---------------------------------------------------------------------------
# Ambient farm loop (8 s): a soft breeze that swells twice, a far-off bird,
# and a duck every couple of seconds, each quack a little different.
AMB=8
gen "$W/a_wind.wav" synth "$(calc "$AMB+0.5")" pinknoise \
  lowpass 700 highpass 90 tremolo 0.25 35 gain -24
seamless "$W/a_wind.wav" "$W/a_windl.wav" "$AMB" 0.5 q
S "$W/quack1.wav" "${FL[@]}" "$W/a_q1.wav" gain -2
S "$W/quackquack.wav" "${FL[@]}" "$W/a_q2.wav" gain -4
S "$W/quack3.wav" "${FL[@]}" "$W/a_q3.wav" gain -9 lowpass 2500   # further away
S "$W/quack2.wav" "${FL[@]}" "$W/a_q4.wav" gain -3
# a small bird far away: two quick falling chirps
gen "$W/a_b1.wav" synth 0.07 sine 4200:3100 fade h 0.005 0.07 0.04 gain -20
S "$W/a_b1.wav" "$W/a_b1.wav" "${FL[@]}" "$W/a_bird.wav" pad 0 0.05
place_wrapped "$W/a_p1.wav" "$W/a_q1.wav"  0.45 "$AMB"
place_wrapped "$W/a_p2.wav" "$W/a_q2.wav"  2.60 "$AMB"
place_wrapped "$W/a_p3.wav" "$W/a_q3.wav"  4.85 "$AMB"
place_wrapped "$W/a_p4.wav" "$W/a_q4.wav"  6.55 "$AMB"
place_wrapped "$W/a_p5.wav" "$W/a_bird.wav" 3.70 "$AMB"
mix "$W/amb.wav" "$W/a_windl.wav" "$W/a_p1.wav" "$W/a_p2.wav" "$W/a_p3.wav" "$W/a_p4.wav" "$W/a_p5.wav"
finish_loop "$W/amb.wav" ducksound

# ---------------------------------------------------------------------------
# Shower (loop, 2.5 s): a hiss of falling water with a slow shimmer, plus
# fixed little splashes so it sounds wet rather than like radio static.
SHW=2.5
gen "$W/w_hiss.wav" synth "$(calc "$SHW+0.3")" pinknoise gain -12 \
  highpass 500 lowpass 6000 equalizer 2500 1q +3 tremolo 6 12
seamless "$W/w_hiss.wav" "$W/w_hissl.wav" "$SHW" 0.3 q
drip() { gen "$1" synth 0.05 sine "$2:$3" fade p 0.002 0.05 0.045 gain "$4"; }
drip "$W/w_d1.wav" 900 1500 -7
drip "$W/w_d2.wav" 1200 1900 -9
drip "$W/w_d3.wav" 750 1300 -8
drip "$W/w_d4.wav" 1050 1700 -10
parts=("$W/w_hissl.wav")
k=0
for hit in "w_d1 0.13" "w_d2 0.41" "w_d3 0.77" "w_d4 1.02" "w_d2 1.36" "w_d1 1.71" "w_d3 1.95" "w_d4 2.28"; do
  set -- $hit
  place_wrapped "$W/w_p$k.wav" "$W/$1.wav" "$2" "$SHW"
  parts+=("$W/w_p$k.wav"); k=$((k + 1))
done
mix "$W/water.wav" "${parts[@]}"
finish_loop "$W/water.wav" watersound

# ---------------------------------------------------------------------------
# Soap (one shot, 1.2 s, replayed while the foam builds): a soft squishy
# rub with bubbles popping up through it, each a quick rising blip.
gen "$W/s_rub.wav" synth 1.2 pinknoise lowpass 1200 highpass 200 tremolo 7 80 \
  fade h 0.08 1.2 0.35 gain -14
blip() { gen "$1" synth "$2" sine "$3:$4" fade h 0.004 "$2" "$(calc "$2*0.6")" gain "$5"; }
blip "$W/s_b1.wav" 0.06 380 1100 -4
blip "$W/s_b2.wav" 0.05 520 1400 -6
blip "$W/s_b3.wav" 0.07 300 900 -5
blip "$W/s_b4.wav" 0.045 650 1700 -7
parts=("$W/s_rub.wav")
k=0
for hit in "s_b1 0.04" "s_b3 0.19" "s_b2 0.31" "s_b4 0.42" "s_b1 0.58" "s_b2 0.69" "s_b3 0.83" "s_b4 0.95" "s_b2 1.06"; do
  set -- $hit
  place "$W/s_p$k.wav" "$W/$1.wav" "$2" 1.2
  parts+=("$W/s_p$k.wav"); k=$((k + 1))
done
mix "$W/soap.wav" "${parts[@]}"
finish "$W/soap.wav" soapsound 0.01 0.06

# ---------------------------------------------------------------------------
# Dryer (loop, 2 s): warm blowing air over a low motor hum and a quiet fan
# whine, kept mostly above 250 Hz where phone speakers still play. Tone
# frequencies fit a whole number of cycles into the loop, so the cross-fade
# joins them in phase.
DRY=2
gen "$W/m_air.wav" synth "$(calc "$DRY+0.4")" pinknoise gain -12 highpass 250 lowpass 3000 \
  equalizer 900 1q +4
gen "$W/m_low.wav" synth "$(calc "$DRY+0.4")" brownnoise gain -12 lowpass 400 highpass 80
gen "$W/m_hum.wav" synth "$(calc "$DRY+0.4")" sine 100 synth sine mix 200 synth sine mix 300 \
  tremolo 4 15 gain -20
gen "$W/m_fan.wav" synth "$(calc "$DRY+0.4")" sine 610 tremolo 2 30 gain -32
mix "$W/m_all.wav" "$W/m_air.wav" "$W/m_low.wav" "$W/m_hum.wav" "$W/m_fan.wav"
seamless "$W/m_all.wav" "$W/dryer.wav" "$DRY" 0.4 t
finish_loop "$W/dryer.wav" machinesound

# ---------------------------------------------------------------------------
# Truck (loop, 3 s, stopped when the truck halts): a chugging diesel with a
# friendly two-note horn at the top of each round. As with the dryer, the
# engine's tones and its chugging fit the loop in whole cycles.
TRK=3
gen "$W/t_eng.wav" synth "$(calc "$TRK+0.4")" sawtooth 60 synth sawtooth mix 90 gain -12 \
  lowpass 1200 tremolo 12 60
gen "$W/t_rum.wav" synth "$(calc "$TRK+0.4")" brownnoise gain -12 lowpass 300 tremolo 12 50
gen "$W/t_put.wav" synth "$(calc "$TRK+0.4")" pinknoise gain -20 highpass 400 lowpass 1500 tremolo 12 85
mix "$W/t_mot.wav" "$W/t_eng.wav" "$W/t_rum.wav" "$W/t_put.wav"
seamless "$W/t_mot.wav" "$W/t_motl.wav" "$TRK" 0.4 t
honk() { gen "$1" synth "$2" square "$3" synth square mix "$4" gain -15 lowpass 2200 highpass 250 \
  fade h 0.015 "$2" 0.05; }
honk "$W/t_h1.wav" 0.22 392 494
honk "$W/t_h2.wav" 0.34 330 415
place "$W/t_hp1.wav" "$W/t_h1.wav" 0.08 "$TRK"
place "$W/t_hp2.wav" "$W/t_h2.wav" 0.38 "$TRK"
mix "$W/truck.wav" "$W/t_motl.wav" "$W/t_hp1.wav" "$W/t_hp2.wav"
finish_loop "$W/truck.wav" trucksound

# ---------------------------------------------------------------------------
# Spare little effects for the scene data to use where a moment wants one:
# a chick's peep, an egg shell cracking, a bubble pop.
gen "$W/p_1.wav" synth 0.09 sine 2900:4100 fade h 0.008 0.09 0.04 gain -2
gen "$W/p_2.wav" synth 0.11 sine 3300:4500 fade h 0.008 0.11 0.05
S "$W/p_1.wav" "${FL[@]}" "$W/p_1b.wav" pad 0 0.07
S "$W/p_1b.wav" "$W/p_2.wav" "${FL[@]}" "$W/peep.wav"
finish "$W/peep.wav" peep

gen "$W/k_1.wav" synth 0.025 whitenoise gain -10 highpass 1800 fade p 0 0.025 0.024
gen "$W/k_2.wav" synth 0.04 whitenoise gain -10 bandpass 2600 1.5q fade p 0 0.04 0.038
gen "$W/k_3.wav" synth 0.03 whitenoise gain -16 highpass 3000 fade p 0 0.03 0.028
gen "$W/k_t.wav" synth 0.05 sine 900:500 fade p 0 0.05 0.049 gain -18
place "$W/k_p1.wav" "$W/k_1.wav" 0.00 0.25
place "$W/k_p2.wav" "$W/k_2.wav" 0.07 0.25
place "$W/k_p3.wav" "$W/k_3.wav" 0.15 0.25
place "$W/k_p4.wav" "$W/k_t.wav" 0.00 0.25
mix "$W/crack.wav" "$W/k_p1.wav" "$W/k_p2.wav" "$W/k_p3.wav" "$W/k_p4.wav"
finish "$W/crack.wav" eggcrack 0.001 0.03

gen "$W/pop.wav" synth 0.08 sine 300:1400 fade p 0.001 0.08 0.07
finish "$W/pop.wav" pop 0.001 0.02

# ---------------------------------------------------------------------------
# Menu tune (loop, about 16 s): eight bars in C major, I-V-vi-IV then
# I-IV-V-I, a music-box melody over a round bass, soft off-beat chords and
# a light shaker. Every note is cut to a whole number of samples and the
# parts are strung end to end, so the loop point is just another bar line.
EIGHTH=5500                     # samples; about 120 beats per minute
BARS=8
TOTAL=$((BARS * 8 * EIGHTH))

# note SAMPLES NOTE|r VOICE: appends one note (or a rest) to the part
# being written; flush joins them into one track.
part=()
nseq=0
note() {
  local len="$1" n="$2" v="$3" f d
  nseq=$((nseq + 1)); f="$W/n_$nseq.wav"
  d=$(awk -v s="$len" -v r="$RATE" 'BEGIN { printf "%.6f", s / r }')
  if [ "$n" = r ]; then
    gen "$f" trim 0 "${len}s"
  else
    case "$v" in
      bell)   # music box: a plucked tone that rings down, with a pure sine
              # under it for warmth
        gen44 "$f" "$len" synth "$((2 * len))s" sine "$n" gain -14 \
          fade h 0.004 "$((2 * len))s" "$((2 * len - 176))s" \
          synth "$((2 * len))s" pluck mix "$n" 0 0 10 \
          gain -6 lowpass 3500 fade t 0 "$((2 * len))s" 0.012 ;;
      bass)   # round bass: a triangle and a sine, so small speakers still carry it
        gen "$f" synth "${len}s" triangle "$n" synth "${len}s" sine mix "$n" gain -8 \
          lowpass 900 fade h 0.01 "${len}s" "$(calc "$d*0.7")" ;;
      chord)  # a soft plucked stab
        gen44 "$f" "$len" synth "$((2 * len))s" pluck "$n" 0 0 0 gain -12 lowpass 2500 \
          fade h 0.003 "$((2 * len))s" 0.012 ;;
    esac
  fi
  part+=("$f")
}
# sox only plucks at 44.1 kHz or more: render there, then bring it down to
# exactly the wanted number of samples.
gen44() {
  local o="$1" len="$2"; shift 2
  S -r 44100 -n -r 44100 -c 1 -e floating-point -b 32 "$W/g44.wav" "$@"
  S "$W/g44.wav" "${FL[@]}" "$o" rate -v "$RATE" pad 0 16s trim 0 "${len}s"
}
flush() {
  S "${part[@]}" "${FL[@]}" "$1"
  part=()
}

e=$EIGHTH; q=$((2 * EIGHTH)); dq=$((3 * EIGHTH)); h=$((4 * EIGHTH))

# melody (eighth-note units), one line per bar
note $q E5 bell; note $q G5 bell; note $dq C6 bell; note $e B5 bell     # C
note $q B5 bell; note $q G5 bell; note $q D5 bell; note $q G5 bell      # G
note $q C6 bell; note $q A5 bell; note $dq E5 bell; note $e G5 bell     # Am
note $q A5 bell; note $e F5 bell; note $e G5 bell; note $h A5 bell      # F
note $q G5 bell; note $q E5 bell; note $q G5 bell; note $q C6 bell      # C
note $q A5 bell; note $q C6 bell; note $q A5 bell; note $q F5 bell      # F
note $q G5 bell; note $e A5 bell; note $e B5 bell; note $q D6 bell; note $q B5 bell  # G
note $h C6 bell; note $dq G5 bell; note $e r bell                      # C
flush "$W/mel.wav"

# bass: root and fifth, half notes
for ch in "C3 G3" "G2 D3" "A2 E3" "F2 C3" "C3 G3" "F2 C3" "G2 D3" "C3 G2"; do
  set -- $ch
  note $h "$1" bass; note $h "$2" bass
done
flush "$W/bass.wav"

# chords: off-beat stabs; each of the three notes of a triad is its own
# track, mixed afterwards
CHORDS=("E4 G4 C5" "D4 G4 B4" "E4 A4 C5" "F4 A4 C5" "E4 G4 C5" "F4 A4 C5" "D4 G4 B4" "E4 G4 C5")
for layer in 1 2 3; do
  for voicing in "${CHORDS[@]}"; do
    set -- $voicing
    for i in 1 2 3 4; do note $e r chord; note $e "${!layer}" chord; done
  done
  flush "$W/chord$layer.wav"
done

# percussion: a soft kick on beats 1 and 3, a shaker on every off-beat
gen "$W/kick.wav" synth 0.14 sine 150:60 fade p 0.002 0.14 0.13 gain -12 pad 0 "$((q - $(smp 0.14)))s"
gen "$W/shk.wav" synth "${e}s" whitenoise gain -24 highpass 6500 fade p 0.002 "${e}s" "$(calc "$e/$RATE*0.8")"
gen "$W/rest_e.wav" trim 0 "${e}s"
gen "$W/rest_q.wav" trim 0 "${q}s"
kicks=(); shakes=()
for ((b = 0; b < BARS * 2; b++)); do
  kicks+=("$W/kick.wav" "$W/rest_q.wav")
  shakes+=("$W/rest_e.wav" "$W/shk.wav" "$W/rest_e.wav" "$W/shk.wav")
done
S "${kicks[@]}" "${FL[@]}" "$W/kicks.wav"
S "${shakes[@]}" "${FL[@]}" "$W/shakes.wav"
mix "$W/perc.wav" "$W/kicks.wav" "$W/shakes.wav"

S "$W/mel.wav" "${FL[@]}" "$W/mel_v.wav" gain 4
S "$W/bass.wav" "${FL[@]}" "$W/bass_v.wav" gain -9
mix "$W/chords.wav" "$W/chord1.wav" "$W/chord2.wav" "$W/chord3.wav"
S "$W/chords.wav" "${FL[@]}" "$W/chords_v.wav" gain -5
S "$W/perc.wav" "${FL[@]}" "$W/perc_v.wav" gain -6
mix "$W/tune.wav" "$W/mel_v.wav" "$W/bass_v.wav" "$W/chords_v.wav" "$W/perc_v.wav"
S "$W/tune.wav" "${FL[@]}" "$W/tune2.wav" trim 0 "${TOTAL}s"
# The music keeps playing under everything else, so it sits a few dB below
# the voice cues and effects instead of matching their peak.
finish_loop "$W/tune2.wav" bgsound -5

# ---------------------------------------------------------------------------
# The catalogue the scene data wires sounds from: name, whether the player
# should loop it, and what it is. Every file above must be listed, and
# nothing may be listed that was not made.
CATALOGUE=$(cat <<'EOF_LIST'
tasksound|false|voice cue "Yes!" (task reward)
tasksound1|false|voice cue "Wow!" (task reward)
tasksound2|false|voice cue "Hooray!" (task reward)
wellsound|false|voice cue "Well done!" (scene closing)
nicesound|false|voice cue "Nice!" (scene closing)
goodsound|false|voice cue "Good job!" (scene closing)
yeee|false|voice cue, a long "Yaaay!" (scene closing)
coolsound|false|voice cue "So cool!" (reward)
funtasticsound|false|voice cue "Fantastic!" (reward)
bestsound|false|voice cue "You're the best!" (reward)
didsound|false|voice cue "You did it!" (reward)
goodworksound|false|voice cue "Good work!" (reward)
niceworksound|false|voice cue "Nice work!" (reward)
supersound|false|voice cue "Super!" (reward)
awesomesound|false|voice cue "Awesome!" (reward)
click|false|soft wooden UI click, played when an object is grabbed
ducksound|true|farm ambience: breeze, a far bird and a quack every couple of seconds (8 s loop)
watersound|true|shower: falling water with little splashes, while the shower is held (2.5 s loop)
soapsound|false|soap: squishy rub with bubbles, replayed while the foam builds up (1.2 s)
machinesound|true|dryer: warm blowing air over a motor hum, while the dryer is held (2 s loop)
trucksound|true|truck: chugging engine with a two-note horn at the top of each round, while it drives (3 s loop)
bgsound|true|menu music: cheerful music-box tune in C major over bass, soft chords and a shaker (16 s loop)
quack1|false|spare: a single quack
quack2|false|spare: a short, higher quack
quackquack|false|spare: quack-quack
peep|false|spare: a chick's double peep
eggcrack|false|spare: an egg shell cracking
pop|false|spare: a bubble pop
EOF_LIST
)
listed=$(printf '%s\n' "$CATALOGUE" | cut -d'|' -f1 | sort)
made=$(cd "$OUT" && ls ./*.wav | sed 's|^\./||; s|\.wav$||' | sort)
if [ "$listed" != "$made" ]; then
  echo "gen-sounds: catalogue and files differ:" >&2
  diff <(printf '%s\n' "$listed") <(printf '%s\n' "$made") >&2 || true
  exit 1
fi
printf '%s\n' "$CATALOGUE" | awk -F'|' '
  BEGIN { print "{" }
  { gsub(/\\/, "\\\\", $3); gsub(/"/, "\\\"", $3)
    line[NR] = sprintf("  \"%s\": {\"file\": \"sounds/%s.wav\", \"loop\": %s, \"what\": \"%s\"}", $1, $1, $2, $3) }
  END { for (i = 1; i <= NR; i++) print line[i] (i < NR ? "," : ""); print "}" }' > "$OUT/sounds.json"

# Last look at every file: nothing silent, nothing clipped, nothing longer
# than its kind allows (voice cues 1.5 s, effects 3 s, loops 16 s).
bad=0
while IFS='|' read -r name loop what; do
  f="$OUT/$name.wav"
  len=$(soxi -D "$f")
  peak=$(sox "$f" -n stats 2>&1 | awk '/Pk lev dB/ { print $4 }')
  case "$what" in voice*) max=1.5 ;; *) if [ "$loop" = true ]; then max=16.1; else max=3; fi ;; esac
  if awk -v l="$len" -v m="$max" -v p="$peak" 'BEGIN { exit !(l > m || l < 0.03 || p < -6 || p > -0.5) }'; then
    echo "gen-sounds: $name.wav looks wrong: ${len} s, peak ${peak} dBFS" >&2
    bad=1
  fi
done <<< "$CATALOGUE"
[ "$bad" = 0 ] || exit 1

echo "gen-sounds: wrote $(ls "$OUT"/*.wav | wc -l) sounds to ${OUT#"$ROOT"/}"
