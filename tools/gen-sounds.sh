#!/usr/bin/env bash
# Rebuilds every sound of the game into data/sounds/ from nothing but
# festival and hts_engine with the slt HTS voice (the spoken words), sox's own synthesiser
# and a little awk (everything else), encodes them with lame, then checks
# every file it wrote.
#
#   tools/gen-sounds.sh            run from the repository root (or anywhere)
#   KEEP_WORK=/tmp/snd tools/gen-sounds.sh   keep the intermediate files there
#   SOX_VERBOSE=2 tools/gen-sounds.sh        show all of sox's warnings
#
# The output is committed, so building the game never needs these programs.
# Every run produces the same bytes for the same tool versions: sox runs in
# repeatable mode (-R, fixed noise seed) without dither (-D), the awk
# synthesis draws from its own seeded generator, and lame is deterministic.
#
# Each sound is made as a WAV (22050 Hz, mono, 16-bit) in the working folder,
# then shipped as MP3 at the same rate and channel count, constant 64 kbit/s:
# every browser engine and SDL_mixer decode it, and all of them take the
# encoder's delay and padding back out through lame's gapless header, so a
# loop decodes to exactly its own length. (lame's variable bit rate decodes
# closer to the WAV for a tenth more bytes, but Firefox cuts up to 40 ms off
# the end of such files.) Above 64 kbit/s the decoded files come no closer to
# the WAVs by more than 2 dB for up to 2.5 times the bytes. The true length of
# each, in samples, goes into sounds.json for the checks.
#
# Peaks about -1 dBFS (the ambience and the menu music lower, as they play
# under everything). One-shot sounds
# fade in over a few milliseconds and die away inside their own tail, so
# they never click or stop dead; the loops are built so that their last
# sample runs straight into their first one instead.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$ROOT/data/sounds"
RATE=22050

KBPS=64

for tool in sox soxi festival hts_engine od awk lame g++; do
  command -v "$tool" >/dev/null || { echo "gen-sounds: $tool is missing (apt-get install sox festival festvox-us-slt-hts htsengine lame g++)" >&2; exit 1; }
done

mkdir -p "$OUT"
W="${KEEP_WORK:-$(mktemp -d)}"; mkdir -p "$W"
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$W"' EXIT
# the finished sounds before encoding
WAVS="$W/wav"; rm -rf "$WAVS"; mkdir -p "$WAVS"

# sox in repeatable mode, no dither. sox clips at full scale even when it
# writes floating point, and only says so in a warning, so every warning is
# read: a step that clipped stops the run instead of leaving flattened peaks
# for the final normalisation to hide.
S() {
  local log="$W/sox.log"
  sox -R -D -V2 "$@" 2>"$log" || { cat "$log" >&2; return 1; }
  if grep -q 'clipped' "$log"; then
    echo "gen-sounds: sox clipped samples in: sox $*" >&2
    grep 'clipped' "$log" >&2
    exit 1
  fi
  if [ "${SOX_VERBOSE:-1}" -ge 2 ]; then cat "$log" >&2; fi
}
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
  S "$W/fin.wav" -r "$RATE" -c 1 -e signed-integer -b 16 "$WAVS/$name.wav" gain -n -1
}
# Final step for loops: no fades (they would dip at every repeat).
#   finish_loop IN.wav NAME [PEAK_DB]
finish_loop() {
  S "$1" -r "$RATE" -c 1 -e signed-integer -b 16 "$WAVS/$2.wav" gain -n "${3:--1}"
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

# Turns a finished loop so that it begins at its quietest moment, on a zero
# crossing: the player starts it without a click, and the join is untouched
# because the loop only changes where it is entered.
#   quiet_start IN.wav OUT.wav
quiet_start() {
  local k n
  n=$(soxi -s "$1")
  k=$(S "$1" -t dat - | awk -v sr="$RATE" '
    /^;/ { next }
    { x[m++] = $2 }
    END { w = int(sr / 100); e = 0; best = -1
          for (i = 0; i < m; i++) { e += x[i] * x[i]; if (i >= w) e -= x[i - w] * x[i - w]
            if (i >= w && (best < 0 || e < be)) { be = e; best = i - int(w / 2) } }
          for (j = best; j < m - 1; j++) if (x[j] <= 0 && x[j + 1] > 0) { print j + 1; exit }
          print 0 }')
  if [ "$k" -le 0 ] || [ "$k" -ge "$n" ]; then S "$1" "${FL[@]}" "$2"; return; fi
  S "$1" "${FL[@]}" "$W/qs_a.wav" trim "${k}s"
  S "$1" "${FL[@]}" "$W/qs_b.wav" trim 0 "${k}s"
  S "$W/qs_a.wav" "$W/qs_b.wav" "${FL[@]}" "$2"
}


# ---------------------------------------------------------------------------
# Voice cues
#
# Festival with the HTS voice "slt" (an American woman's voice, modelled from
# recordings) is by far the most natural of the English voices Debian packages;
# the formant voices of espeak-ng and the flite and other festival voices buzz
# or rasp. Festival only reads the words: it works out the sounds and the
# stresses and writes them as the voice's labels. Festival's own HTS module
# passes nothing but the voice and its speed on to the engine (a pitch raise
# or post-filter set in hts_engine_params never arrives, which left the cues
# at the voice's calm 170-190 Hz), so the labels go to hts_engine itself,
# which takes every setting:
#   -fm  raises the voice's pitch in semitones without moving its formants:
#        a higher voice, not a sped-up recording
#   -jf  widens the pitch movement the voice has learnt (its "global
#        variance"): a livelier reading of the same melody
#   -a   the frequency warping the voice's spectra are stored in: synthesised
#        a little below the voice's own 0.45, its formants come out about 8 %
#        higher, as from a shorter vocal tract: a younger, brighter speaker
#        (above 0.45 they move down, a darker one)
#   -r   the speed (less is slower)
# (Its post-filter, -b, would sharpen the formants, but with this voice even
# 0.1 clips the engine's 16-bit output on "You did it!", at any -g.)
HTS_VOICE=/usr/share/festival/voices/us/cmu_us_slt_arctic_hts/hts/cmu_us_slt_arctic_hts.htsvoice
[ -f "$HTS_VOICE" ] || { echo "gen-sounds: festival's slt voice is missing (apt-get install festvox-us-slt-hts)" >&2; exit 1; }
VOICE_FM=5.5
VOICE_JF=2.5
VOICE_ALPHA=0.42
# The voice's frames are 5 ms (160 samples at its 32 kHz).
VOICE_FRAME=0.005
# festival's set-up: a function that writes the labels of one line of text
cat > "$W/labels.scm" <<'EOF_SCM'
(voice_cmu_us_slt_arctic_hts)
(define (write_labels text file)
  (let ((utt (utt.synth (eval (list 'Utterance 'Text text))))
        (fd (fopen file "w")))
    (mapcar (lambda (l) (format fd "%s\n" l)) (hts_dump_feats_string_list utt hts_feats_list))
    (fclose fd)))
EOF_SCM

# The reward sting under every cue: a rising plucked arpeggio (root, third,
# fifth, octave) with a sparkle of bells after it, so a child who does not
# know the word still hears "well done". Each cue gets its own key, so three
# rewards in a row do not sound like a stuck record.
#   sting OUT.wav SEMITONES_ABOVE_C6
sting() {
  local o="$1" r="$2" k=0 n step parts=()
  for step in "0 0" "4 0.055" "7 0.11" "12 0.165"; do
    set -- $step
    n=$((15 + r + $1))                 # sox counts semitones from A4
    S -r 44100 -n -r 44100 -c 1 -e floating-point -b 32 "$W/st44.wav" \
      synth 0.5 pluck "%$n" 0 0 0 synth 0.5 sine mix "%$n" gain -10 \
      lowpass 7000 fade h 0.002 0.5 0.42
    S "$W/st44.wav" "${FL[@]}" "$W/st_n$k.wav" rate -v "$RATE"
    place "$W/st_p$k.wav" "$W/st_n$k.wav" "$2" 0.75
    parts+=("$W/st_p$k.wav"); k=$((k + 1))
  done
  # the sparkle: small high bells, each quieter than the one before
  for step in "%$((27 + r)) 0.20 -9" "%$((31 + r)) 0.25 -11" "%$((34 + r)) 0.30 -13" "%$((39 + r)) 0.36 -15" "%$((34 + r)) 0.43 -18"; do
    set -- $step
    gen "$W/st_b.wav" synth 0.12 sine "$1" fade p 0.002 0.12 0.115 gain "$3"
    place "$W/st_p$k.wav" "$W/st_b.wav" "$2" 0.75
    parts+=("$W/st_p$k.wav"); k=$((k + 1))
  done
  mix "$o" "${parts[@]}"
}

# Spoken, trimmed where it is silent (and of all but the end of an opening
# hiss), given a cheer's melody,
# shaped and faded inside the word's own dying tail (so no word is ever cut),
# set over the sting.
#   voice NAME TEXT STING_KEY [SPEED [FALL_CENTS]]
#
# Even widened, the voice reads its words as statements, falling gently from
# start to end. An adult cheering a child does not: the voice leaps up into
# the word and swoops down through it. sox's bend draws that over the voiced
# part of the word (where the engine's own pitch track says the voice is):
# up CHEER_RISE cents over its first 30 %, then down CHEER_FALL over the next
# half. bend moves the formants with the pitch, so it stays within a few
# semitones, the rest of the raise coming from the engine, which does not.
CHEER_RISE=500
CHEER_FALL=600
VOICE_AT=0.06   # the word comes in on the sting's second note: praise at once
VOICE_LEAD=0.07
voice() {
  local name="$1" text="$2" key="$3" fall="${5:-$CHEER_FALL}" len vs ve lead span
  printf '%s\n(write_labels "%s" "%s")\n' "$(cat "$W/labels.scm")" "$text" "$W/v.lab" > "$W/v.scm"
  festival -b "$W/v.scm" >/dev/null 2>&1
  [ -s "$W/v.lab" ] || { echo "gen-sounds: festival wrote no labels for \"$text\"" >&2; exit 1; }
  hts_engine -m "$HTS_VOICE" -r "${4:-0.75}" -fm "$VOICE_FM" -jf "$VOICE_JF" -a "$VOICE_ALPHA" \
    -of "$W/v.lf0" -ow "$W/v_raw.wav" "$W/v.lab"
  rm -f "$W/v.lab"
  # The engine writes 16-bit: anything at its peak has clipped inside the voice.
  if sox "$W/v_raw.wav" -n stats 2>&1 | awk '/Pk lev dB/ { exit !($4 > -0.1) }'; then
    echo "gen-sounds: the voice clipped while saying \"$text\"" >&2; exit 1
  fi
  # first and last voiced frame, in seconds (unvoiced frames hold log F0 -1e10)
  read -r vs ve < <(od -An -v -f -w4 "$W/v.lf0" | awk -v fr="$VOICE_FRAME" '
    { if ($1 > -1e9) { if (s == "") s = NR - 1; e = NR } }
    END { if (s == "") exit 1; printf "%.4f %.4f\n", s * fr, e * fr }') ||
    { echo "gen-sounds: no voiced sound in \"$text\"" >&2; exit 1; }
  S "$W/v_raw.wav" "${FL[@]}" "$W/v_hp.wav" highpass 150 gain -n -6 rate -v "$RATE"
  S "$W/v_hp.wav" "${FL[@]}" "$W/v_sil.wav" silence 1 0.005 -50d
  lead=$(calc "$(soxi -D "$W/v_hp.wav") - $(soxi -D "$W/v_sil.wav")")
  # A word that opens on a long hiss ("Super!", "So cool!") keeps only its last
  # VOICE_LEAD of it: the voice is there at once, and a quick "s" is an
  # excited one. The fade-in below takes the hiss in smoothly.
  lead=$(calc "($vs - $VOICE_LEAD > $lead ? $vs - $VOICE_LEAD : $lead)")
  S "$W/v_hp.wav" "${FL[@]}" "$W/v_front.wav" trim "$lead"
  S "$W/v_front.wav" "${FL[@]}" "$W/v_cut.wav" reverse silence 1 0.005 -56d reverse
  # the voice may fade in from below the silence threshold ("w", "y")
  vs=$(calc "($vs > $lead ? $vs - $lead : 0)"); ve=$(calc "$ve - $lead")
  span=$(calc "$ve - $vs")
  S "$W/v_cut.wav" "${FL[@]}" "$W/v_bend.wav" bend \
    "$vs,$CHEER_RISE,$(calc "0.3 * $span")" "$(calc "0.05 * $span"),-$fall,$(calc "0.5 * $span")"
  len=$(soxi -D "$W/v_bend.wav")
  # brighter in the middle, where a small speaker is loudest, with the hiss of
  # "s" taken down a little, as the raised formants sharpen it
  S "$W/v_bend.wav" "${FL[@]}" "$W/v_eq.wav" \
    equalizer 260 1q -2 equalizer 3000 1.3q +4 equalizer 7500 1q -4 \
    fade h 0.015 "$len" 0.07 pad "$VOICE_AT" 0.03
  sting "$W/v_st.wav" "$key"
  S "$W/v_st.wav" "${FL[@]}" "$W/v_stq.wav" gain -n -10
  S "$W/v_eq.wav" "${FL[@]}" "$W/v_eqn.wav" gain -n -3
  mix "$W/v_all.wav" "$W/v_eqn.wav" "$W/v_stq.wav"
  finish "$W/v_all.wav" "$name" 0.002 0.02
}

voice tasksound      "Yes!"              0 0.75 300  # falls 7 semitones by itself
voice tasksound1     "Wow!"              2
voice tasksound2     "Hooray!"           4
voice wellsound      "Well done!"        5
voice nicesound      "Nice!"             7
voice goodsound      "Good job!"         0
voice yeee           "Yay!"              7 0.55  # long and sung out
voice coolsound      "So cool!"          2
voice funtasticsound "Fantastic!"        4
voice bestsound      "You're the best!"  5
voice didsound       "You did it!"       7
voice goodworksound  "Good work!"        0
voice niceworksound  "Nice work!"        2
voice supersound     "Super!"            4
voice awesomesound   "Awesome!"          5

# ---------------------------------------------------------------------------
# Duck quacks
#
# sox's filters cannot move while they play, and a quack is all movement, so
# quacks are computed sample by sample in awk: a nasal buzz (every harmonic
# up to 9 kHz, falling in pitch, with a little waver and roughness) led in
# by a breathy noise burst, through two resonances (the duck's "mouth") that
# open up and close again as the bill does, under an envelope that drops
# quickly from its attack and then dies away slowly. Numbers are drawn from
# a seeded generator of our own, so every run makes the same quacks.
#   quack OUT.wav PITCH_START PITCH_END SECONDS SEED [FORMANT_SCALE]
quack() {
  local o="$1"
  awk -v f0s="$2" -v f0e="$3" -v dur="$4" -v seed="$5" -v fs="${6:-1}" -v sr="$RATE" '
    function rnd() { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648 }
    function res(c, f, q, x,    w, al, a0, y) {     # band-pass, 0 dB at its centre
      w = 2 * pi * f / sr; al = sin(w) / (2 * q); a0 = 1 + al
      y = (al * x - al * x2[c] + 2 * cos(w) * y1[c] - (1 - al) * y2[c]) / a0
      x2[c] = x1[c]; x1[c] = x; y2[c] = y1[c]; y1[c] = y
      return y
    }
    BEGIN {
      pi = atan2(0, -1); n = int(dur * sr)
      print "; Sample Rate " sr; print "; Channels 1"
      k1 = 0.35 * dur; tau1 = (k1 - 0.012) / log(2); tau2 = (dur - k1) / log(25)
      ph = 0; rough = 0
      for (i = 0; i < n; i++) {
        t = i / sr; u = t / dur
        f0 = f0s * exp(log(f0e / f0s) * u ^ 0.7) * (1 + 0.025 * sin(2 * pi * 27 * t))
        if (i % 40 == 0) rough = 0.85 + 0.3 * rnd()          # the rasp of a real throat
        ph += f0 / sr; ph -= int(ph)
        src = 0
        for (h = 1; h * f0 < 9000; h++) src += sin(2 * pi * h * ph) / h
        if (t < 0.012) env = t / 0.012
        else if (t < k1) env = exp(-(t - 0.012) / tau1)
        else env = 0.5 * exp(-(t - k1) / tau2)
        if (t > dur - 0.012) env *= 0.5 + 0.5 * cos(pi * (t - dur + 0.012) / 0.012)
        burst = (2 * rnd() - 1) * exp(-t / 0.01)
        x = 0.25 * src * env * rough + 0.9 * burst
        open = sin(pi * (u < 0.3 ? u / 0.6 : 0.5 + (u - 0.3) / 1.4))  # opens fast, closes slowly
        f1 = fs * (650 + 800 * open); f2 = fs * (1700 + 1100 * open)
        y = res(1, f1, 5, x) + 0.8 * res(2, f2, 8, x) + 0.05 * x
        y = y / (1 + abs(y))                                 # a soft nasal squeeze
        printf "%.6f %.6f\n", t, y
      }
    }
    function abs(v) { return v < 0 ? -v : v }' > "$W/q.dat"
  S -t dat "$W/q.dat" "${FL[@]}" "$o" highpass 280 lowpass 6000 gain -n -3
}
quack "$W/quack1.wav" 430 280 0.22 11
quack "$W/quack2.wav" 520 360 0.17 23 1.08
quack "$W/quack3.wav" 380 250 0.26 37 0.94
# quack-quack: two quick ones, the second a little lower and shorter
quack "$W/qq_b.wav" 470 320 0.15 41 0.97
S "$W/quack2.wav" "${FL[@]}" "$W/qq_a.wav" pad 0 0.07
S "$W/qq_a.wav" "$W/qq_b.wav" "${FL[@]}" "$W/quackquack.wav"

finish "$W/quack1.wav" quack1
finish "$W/quack2.wav" quack2
finish "$W/quackquack.wav" quackquack

# ---------------------------------------------------------------------------
# UI click: a tiny wooden "tock", two damped partials and a breath of noise,
# soft enough to hear on every grab without becoming tiring.
gen "$W/c_a.wav" synth 0.06 sine 1750:1500 fade l 0 0.06 0.058 gain -8
gen "$W/c_b.wav" synth 0.03 sine 3100:2800 fade l 0 0.03 0.029 gain -16
gen "$W/c_n.wav" synth 0.008 pinknoise highpass 2000 fade h 0 0.008 0.007 gain -22
S "$W/c_b.wav" "${FL[@]}" "$W/c_b2.wav" pad 0 0.02
S "$W/c_n.wav" "${FL[@]}" "$W/c_n2.wav" pad 0 0.042
mix "$W/click.wav" "$W/c_a.wav" "$W/c_b2.wav" "$W/c_n2.wav"
S "$W/click.wav" "${FL[@]}" "$W/click2.wav" lowpass 5000 pad 0.002 0.01
finish "$W/click2.wav" click 0.001 0.01

# ---------------------------------------------------------------------------
# Ambient farm loop (20 s): a breeze that swells and settles, birds far off,
# and ducks that talk at uneven times, no two quacks alike, some near and
# some across the yard. It plays under the whole scene, so it peaks well
# below the cues and never competes with a reward.
AMB=20
gen "$W/a_wind.wav" synth "$(calc "$AMB+0.6")" pinknoise \
  lowpass 900 highpass 160 tremolo 0.15 40 gain -22
gen "$W/a_leaf.wav" synth "$(calc "$AMB+0.6")" pinknoise \
  highpass 2500 lowpass 7000 tremolo 0.35 70 gain -40
mix "$W/a_air.wav" "$W/a_wind.wav" "$W/a_leaf.wav"
seamless "$W/a_air.wav" "$W/a_airl.wav" "$AMB" 0.6 q
#       name   from  to   length seed  mouth  gain  far?
for q in "aq1   450  290  0.21   101   1.00   -3    n" \
         "aq2   520  350  0.16   102   1.07   -5    n" \
         "aq3   390  260  0.25   103   0.94   -9    y" \
         "aq4   480  330  0.14   104   1.03   -4    n" \
         "aq5   410  270  0.20   105   0.97   -6    n" \
         "aq6   560  380  0.15   106   1.10  -11    y" \
         "aq7   440  300  0.23   107   1.00   -4    n"; do
  set -- $q
  quack "$W/$1_r.wav" "$2" "$3" "$4" "$5" "$6"
  if [ "$8" = y ]; then
    S "$W/$1_r.wav" "${FL[@]}" "$W/$1.wav" lowpass 2200 gain "$7"   # across the yard: duller
  else
    S "$W/$1_r.wav" "${FL[@]}" "$W/$1.wav" gain "$7"
  fi
done
# a duck's quick run of quacks: the same bird, each one a little lower
S "$W/aq4.wav" "${FL[@]}" "$W/aqq_1.wav" pad 0 0.06
S "$W/aq2.wav" "${FL[@]}" "$W/aqq_2.wav" gain -1 pad 0 0.05
S "$W/aqq_1.wav" "$W/aqq_2.wav" "$W/aq5.wav" "${FL[@]}" "$W/aqq.wav"
S "$W/aq7.wav" "${FL[@]}" "$W/aqd_1.wav" pad 0 0.08
S "$W/aqd_1.wav" "$W/aq1.wav" "${FL[@]}" "$W/aqd.wav"
# small birds far away: falling chirps, a trill, and a two-note call
chirp() { gen "$1" synth "$2" sine "$3:$4" fade h 0.004 "$2" "$(calc "$2*0.6")" gain "$5"; }
chirp "$W/b_c1.wav" 0.07 4200 3100 -20
chirp "$W/b_c2.wav" 0.05 3600 4400 -22
chirp "$W/b_c3.wav" 0.09 2900 2500 -24
S "$W/b_c1.wav" "$W/b_c1.wav" "${FL[@]}" "$W/b_pair.wav" pad 0 0.05
S "$W/b_c2.wav" "$W/b_c2.wav" "$W/b_c2.wav" "$W/b_c2.wav" "${FL[@]}" "$W/b_trill.wav"
S "$W/b_c3.wav" "${FL[@]}" "$W/b_c3p.wav" pad 0 0.08
S "$W/b_c3p.wav" "$W/b_c1.wav" "${FL[@]}" "$W/b_call.wav"
parts=("$W/a_airl.wav")
k=0
for hit in "aq1 0.55" "b_pair 1.70" "aqq 3.10" "aq3 5.40" "b_trill 6.30" "aq6 7.95" \
           "aqd 9.60" "b_call 11.20" "aq5 12.70" "aq3 14.35" "b_pair 15.10" "aq2 16.40" \
           "b_trill 17.80" "aq7 18.90"; do
  set -- $hit
  place_wrapped "$W/a_p$k.wav" "$W/$1.wav" "$2" "$AMB"
  parts+=("$W/a_p$k.wav"); k=$((k + 1))
done
mix "$W/amb.wav" "${parts[@]}"
finish_loop "$W/amb.wav" ducksound -9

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
mix "$W/water_m.wav" "${parts[@]}"
quiet_start "$W/water_m.wav" "$W/water.wav"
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
# Machines. A phone's speaker plays almost nothing below 300 Hz, so these are
# built from what lies above it: a motor is heard through its upper harmonics
# (the ear fills in the missing fundamental), rumble is band-passed noise.
# Like the shower, each loop starts at its quietest moment (quiet_start).
# Dryer (loop, 4 s): a rush of warm air with a fan's whine and the motor's
# upper harmonics turning under it, swaying a little as the air moves.
DRY=4
gen "$W/m_air.wav" synth "$(calc "$DRY+0.4")" pinknoise gain -10 highpass 400 highpass 400 lowpass 4500 \
  equalizer 1100 1q +5 tremolo 1.5 18
gen "$W/m_hum.wav" synth "$(calc "$DRY+0.4")" sine 350 synth sine mix 450 synth sine mix 600 \
  tremolo 6 20 gain -24
gen "$W/m_fan.wav" synth "$(calc "$DRY+0.4")" sine 1250 synth sine mix 2500 tremolo 3 40 gain -34
mix "$W/m_all.wav" "$W/m_air.wav" "$W/m_hum.wav" "$W/m_fan.wav"
S "$W/m_all.wav" "${FL[@]}" "$W/m_hp.wav" highpass 300 highpass 300
seamless "$W/m_hp.wav" "$W/m_loop.wav" "$DRY" 0.4 t
quiet_start "$W/m_loop.wav" "$W/dryer.wav"
finish_loop "$W/dryer.wav" machinesound

# Truck (loop, 3 s, stopped when the truck halts): a friendly chugging
# engine, each stroke a knock of band-passed noise over a buzzy tone whose
# lowest audible partial is 330 Hz, and a two-note horn at the top of each
# round.
TRK=3
gen "$W/t_eng.wav" synth "$(calc "$TRK+0.4")" sawtooth 110 synth sawtooth mix 165 gain -14 \
  highpass 320 highpass 320 lowpass 2400 tremolo 14 75
gen "$W/t_knk.wav" synth "$(calc "$TRK+0.4")" pinknoise gain -14 highpass 350 lowpass 1800 \
  equalizer 700 1q +6 tremolo 14 95
gen "$W/t_rat.wav" synth "$(calc "$TRK+0.4")" whitenoise gain -34 highpass 2500 lowpass 6000 tremolo 28 90
mix "$W/t_mot.wav" "$W/t_eng.wav" "$W/t_knk.wav" "$W/t_rat.wav"
S "$W/t_mot.wav" "${FL[@]}" "$W/t_hp.wav" highpass 300 highpass 300
seamless "$W/t_hp.wav" "$W/t_motl.wav" "$TRK" 0.4 t
honk() { gen "$1" synth "$2" square "$3" synth square mix "$4" gain -15 lowpass 2600 highpass 350 \
  fade h 0.02 "$2" 0.06; }
honk "$W/t_h1.wav" 0.22 392 494
honk "$W/t_h2.wav" 0.34 330 415
place "$W/t_hp1.wav" "$W/t_h1.wav" 0.30 "$TRK"
place "$W/t_hp2.wav" "$W/t_h2.wav" 0.60 "$TRK"
mix "$W/truck_m.wav" "$W/t_motl.wav" "$W/t_hp1.wav" "$W/t_hp2.wav"
quiet_start "$W/truck_m.wav" "$W/truck.wav"
finish_loop "$W/truck.wav" trucksound

# ---------------------------------------------------------------------------
# Spare little effects for the scene data to use where a moment wants one:
# a chick's peep, an egg shell cracking, a bubble pop.
gen "$W/p_1.wav" synth 0.09 sine 2900:4100 fade h 0.008 0.09 0.06 gain -2
gen "$W/p_2.wav" synth 0.12 sine 3300:4500 fade l 0.008 0.12 0.09
S "$W/p_1.wav" "${FL[@]}" "$W/p_1b.wav" pad 0 0.07
S "$W/p_1b.wav" "$W/p_2.wav" "${FL[@]}" "$W/peep.wav"
finish "$W/peep.wav" peep

gen "$W/k_1.wav" synth 0.025 whitenoise gain -10 highpass 1800 fade l 0 0.025 0.024
gen "$W/k_2.wav" synth 0.04 whitenoise gain -10 bandpass 2600 1.5q fade l 0 0.04 0.038
gen "$W/k_3.wav" synth 0.03 whitenoise gain -16 highpass 3000 fade l 0 0.03 0.028
gen "$W/k_t.wav" synth 0.05 sine 900:500 fade l 0 0.05 0.049 gain -18
place "$W/k_p1.wav" "$W/k_1.wav" 0.00 0.25
place "$W/k_p2.wav" "$W/k_2.wav" 0.07 0.25
place "$W/k_p3.wav" "$W/k_3.wav" 0.15 0.25
place "$W/k_p4.wav" "$W/k_t.wav" 0.00 0.25
mix "$W/crack.wav" "$W/k_p1.wav" "$W/k_p2.wav" "$W/k_p3.wav" "$W/k_p4.wav"
# MP3 smears a sharp attack a few milliseconds backwards (pre-echo): a crack on
# its very first sample would start with that noise, a click. 20 ms of silence
# in front takes it.
S "$W/crack.wav" "${FL[@]}" "$W/crack_lead.wav" pad 0.02 0
finish "$W/crack_lead.wav" eggcrack 0.001 0.03

gen "$W/pop.wav" synth 0.09 sine 300:1400 fade l 0.001 0.09 0.085 gain -3 highpass 60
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
# should loop it, what kind of sound it is (which decides the checks it must
# pass: oneshot, voice for the spoken cues, loop, bed for what plays under
# everything, machine for the tool and vehicle loops) and what it is. Every file above must be listed,
# and nothing may be listed that was not made.
CATALOGUE=$(cat <<'EOF_LIST'
tasksound|false|voice|reward sting and voice cue "Yes!" (task reward)
tasksound1|false|voice|reward sting and voice cue "Wow!" (task reward)
tasksound2|false|voice|reward sting and voice cue "Hooray!" (task reward)
wellsound|false|voice|reward sting and voice cue "Well done!" (scene closing)
nicesound|false|voice|reward sting and voice cue "Nice!" (scene closing)
goodsound|false|voice|reward sting and voice cue "Good job!" (scene closing)
yeee|false|voice|reward sting and voice cue, a long "Yaaay!" (scene closing)
coolsound|false|voice|reward sting and voice cue "So cool!" (reward)
funtasticsound|false|voice|reward sting and voice cue "Fantastic!" (reward)
bestsound|false|voice|reward sting and voice cue "You're the best!" (reward)
didsound|false|voice|reward sting and voice cue "You did it!" (reward)
goodworksound|false|voice|reward sting and voice cue "Good work!" (reward)
niceworksound|false|voice|reward sting and voice cue "Nice work!" (reward)
supersound|false|voice|reward sting and voice cue "Super!" (reward)
awesomesound|false|voice|reward sting and voice cue "Awesome!" (reward)
click|false|oneshot|soft wooden UI click, played when an object is grabbed
ducksound|true|bed|farm ambience: breeze, far birds and ducks talking at uneven times (20 s loop)
watersound|true|machine|shower: falling water with little splashes, while the shower is held (2.5 s loop)
soapsound|false|oneshot|soap: squishy rub with bubbles, replayed while the foam builds up (1.2 s)
machinesound|true|machine|dryer: rushing warm air, a fan's whine and a motor, while the dryer is held (4 s loop)
trucksound|true|machine|truck: chugging engine with a two-note horn at the top of each round, while it drives (3 s loop)
bgsound|true|bed|menu music: cheerful music-box tune in C major over bass, soft chords and a shaker (16 s loop)
quack1|false|oneshot|quack: a single quack, the first duck's hello as it arrives to be tapped (Scenes 1, 3 to 6), and a tapped duck's
quack2|false|oneshot|quack: a short, higher quack, the second duck's hello as it arrives to be tapped (Scenes 1, 3 to 6)
quackquack|false|oneshot|quack: quack-quack, the third duck's hello as it arrives to be tapped (Scenes 1, 3 to 6)
peep|false|oneshot|hatching: a chick's double peep, as the chicks come out of their shells (Scene 8)
eggcrack|false|oneshot|hatching: an egg shell cracking, as the eggs in the incubator break open (Scene 8)
pop|false|oneshot|spare: a bubble pop
EOF_LIST
)
listed=$(printf '%s\n' "$CATALOGUE" | cut -d'|' -f1 | sort)
made=$(cd "$WAVS" && ls ./*.wav | sed 's|^\./||; s|\.wav$||' | sort)
if [ "$listed" != "$made" ]; then
  echo "gen-sounds: catalogue and files differ:" >&2
  diff <(printf '%s\n' "$listed") <(printf '%s\n' "$made") >&2 || true
  exit 1
fi
# The shipped files: nothing is left of an earlier run (WAVs of old included).
rm -f "$OUT"/*.mp3 "$OUT"/*.wav
for name in $listed; do
  lame --quiet --noreplaygain -b "$KBPS" -m m "$WAVS/$name.wav" "$OUT/$name.mp3"
done
printf '%s\n' "$CATALOGUE" | while IFS='|' read -r name rest; do
  printf '%s|%s|%s\n' "$name" "$rest" "$(soxi -s "$WAVS/$name.wav")"
done | awk -F'|' '
  BEGIN { print "{" }
  { gsub(/\\/, "\\\\", $4); gsub(/"/, "\\\"", $4)
    line[NR] = sprintf("  \"%s\": {\"file\": \"sounds/%s.mp3\", \"samples\": %d, \"loop\": %s, \"kind\": \"%s\", \"what\": \"%s\"}", $1, $1, $5, $2, $3, $4) }
  END { for (i = 1; i <= NR; i++) print line[i] (i < NR ? "," : ""); print "}" }' > "$OUT/sounds.json"

# Last look at every file as it decodes, with the same rules the test suite
# applies to the committed sounds: format, length (the one listed), peak, no
# clipping, no DC, one-shots that start clean and die away instead of stopping
# dead, loops that join, machines in the band a phone plays. Any failure fails
# the run.
"$ROOT/tools/check-sounds" "$OUT" >&2 || { echo "gen-sounds: the sounds written fail their checks (above)" >&2; exit 1; }

echo "gen-sounds: wrote $(ls "$OUT"/*.mp3 | wc -l) sounds to ${OUT#"$ROOT"/}"
