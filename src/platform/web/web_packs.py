#!/usr/bin/env python3
"""Splits the game's data into the packs the page fetches one after another.

The first pack holds what the boot screen needs and what code may ask for by name at any
time (templates, particle presets, the screens' and gate's pictures, the font); the page
waits for it alone before the game starts. Then come the main menu's pack, with every
sound (the code plays sounds by name in any scene, and the boot screen plays none), and
one pack per story scene with its scene file and its picture folder, in the order the
story reaches them, fetched in the background while the earlier ones play.

Writes OUT/packs/<name>.pack (the files one after another) and OUT/packs.json:
  {"packs": [{"name": ..., "file": "packs/<name>.pack", "bytes": n,
              "files": [{"path": "/data/...", "start": a, "end": b}, ...]}, ...]}

  web_packs.py DATA_DIR FONT OUT_DIR STORY_ORDER   (STORY_ORDER: "mainmenu;intro;scene1;...")
"""
import json
import os
import sys

FIRST = 'start'
# Scenes that are screens of their own: part of the first pack, as any change of scene may
# pass through them.
SCREENS = {'boot', 'loading'}
# Scenes whose pictures live in a folder of another name.
PICTURE_FOLDER = {'mainmenu': 'menu'}
# Scenes that travel with the pack before them (small, and reached straight from it).
WITH_PREVIOUS = {'intro'}


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    data_dir, font, out_dir, order = argv[1], argv[2], argv[3], [s for s in argv[4].split(';') if s]
    scenes = sorted(f[:-5] for f in os.listdir(os.path.join(data_dir, 'scenes')) if f.endswith('.json'))
    missing = [s for s in scenes if s not in order and s not in SCREENS]
    unknown = [s for s in order if s not in scenes]
    if missing or unknown:
        sys.exit(f'web_packs.py: scenes not in the story order: {missing}; in the order but not in the data: {unknown}')

    all_files = []
    for root, _, files in os.walk(data_dir):
        for name in files:
            all_files.append(os.path.relpath(os.path.join(root, name), data_dir).replace(os.sep, '/'))
    all_files.sort()

    # Which pack each file goes to; the first pack takes whatever no scene claims.
    pack_of = {}
    pack_names = []
    for scene in order:
        pack = pack_names[-1] if scene in WITH_PREVIOUS and pack_names else scene
        if pack not in pack_names:
            pack_names.append(pack)
        pack_of[f'scenes/{scene}.json'] = pack
        folder = f'sprites/{PICTURE_FOLDER.get(scene, scene)}/'
        for path in all_files:
            if path.startswith(folder):
                pack_of[path] = pack
    for path in all_files:
        if path.startswith('sounds/') and path.endswith('.mp3'):
            pack_of[path] = pack_names[0]

    groups = {FIRST: [(f'/data/{p}', os.path.join(data_dir, p)) for p in all_files if pack_of.get(p, FIRST) == FIRST]}
    groups[FIRST].append(('/fonts/' + os.path.basename(font), font))
    for pack in pack_names:
        groups[pack] = [(f'/data/{p}', os.path.join(data_dir, p)) for p in all_files if pack_of.get(p) == pack]

    os.makedirs(os.path.join(out_dir, 'packs'), exist_ok=True)
    index = {'packs': []}
    written = set()
    for pack in [FIRST] + pack_names:
        rel = f'packs/{pack}.pack'
        blob = bytearray()
        entries = []
        for path, source in groups[pack]:
            with open(source, 'rb') as f:
                data = f.read()
            entries.append({'path': path, 'start': len(blob), 'end': len(blob) + len(data)})
            blob += data
        target = os.path.join(out_dir, rel)
        # Unchanged packs keep their file and its time, so the compressed copies stay.
        old = open(target, 'rb').read() if os.path.exists(target) else None
        if old != bytes(blob):
            with open(target, 'wb') as f:
                f.write(blob)
        written.add(os.path.basename(target))
        index['packs'].append({'name': pack, 'file': rel, 'bytes': len(blob), 'files': entries})
    for stale in os.listdir(os.path.join(out_dir, 'packs')):
        if stale.endswith('.pack') and stale not in written:
            os.remove(os.path.join(out_dir, 'packs', stale))
    text = json.dumps(index, indent=1) + '\n'
    target = os.path.join(out_dir, 'packs.json')
    if not os.path.exists(target) or open(target, encoding='utf-8').read() != text:
        with open(target, 'w', encoding='utf-8') as f:
            f.write(text)


if __name__ == '__main__':
    main(sys.argv)
