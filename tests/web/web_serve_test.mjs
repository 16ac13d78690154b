// tools/web-serve picks what goes out for a request: the build's brotli or gzip copy when the
// browser takes it and the copy is not older than its file, with the type of the file itself
// and Vary wherever there is a choice; nothing outside the folder.
//   node --test tests/web/web_serve_test.mjs
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const { resolve, accepts } = createRequire(import.meta.url)('../../tools/web-serve');

function site() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'web-serve-'));
  const put = (name, text, secondsAgo = 0) => {
    fs.writeFileSync(path.join(root, name), text);
    const t = new Date(Date.now() - secondsAgo * 1000);
    fs.utimesSync(path.join(root, name), t, t);
  };
  put('game.wasm', 'plain wasm', 10);
  put('game.wasm.gz', 'gz', 5);
  put('game.wasm.br', 'b', 5);
  put('index.html', '<html><head></head></html>', 10);
  put('index.html.gz', 'gz', 5);
  put('stale.js', 'rebuilt', 0);
  put('stale.js.gz', 'old', 60);
  put('icon.png', 'png');
  return root;
}

test('the copy a browser takes goes out with its encoding and the file\'s type', () => {
  const root = site();
  const cases = [
    ['/game.wasm', 'gzip, deflate, br', 'br', 'game.wasm.br'],
    ['/game.wasm', 'gzip', 'gzip', 'game.wasm.gz'],
    ['/game.wasm', 'br;q=0, gzip', 'gzip', 'game.wasm.gz'],
    ['/game.wasm', '', undefined, 'game.wasm'],
    ['/game.wasm', 'identity', undefined, 'game.wasm'],
    ['/game.wasm', '*', 'br', 'game.wasm.br'],
    ['/', 'br, gzip', 'gzip', 'index.html.gz'],  // no brotli copy: the gzip one
    ['/stale.js', 'gzip', undefined, 'stale.js'],  // a copy older than its file is never sent
  ];
  for (const [url, ae, encoding, file] of cases) {
    const got = resolve(root, url, ae);
    assert.ok(got, `${url} with '${ae}'`);
    assert.equal(got.headers['Content-Encoding'], encoding, `${url} with '${ae}'`);
    assert.equal(path.basename(got.file), file, `${url} with '${ae}'`);
    assert.equal(got.headers.Vary, 'Accept-Encoding', `${url} with '${ae}'`);
    assert.equal(got.headers['Content-Length'], String(fs.statSync(got.file).size));
  }
  assert.equal(resolve(root, '/game.wasm', 'br').headers['Content-Type'], 'application/wasm');
  assert.match(resolve(root, '/', 'gzip').headers['Content-Type'], /^text\/html/);
});

test('a file with no copies has no Vary, and nothing outside the folder is served', () => {
  const root = site();
  const png = resolve(root, '/icon.png', 'br, gzip');
  assert.equal(png.headers['Content-Encoding'], undefined);
  assert.equal(png.headers.Vary, undefined);
  assert.equal(png.headers['Content-Type'], 'image/png');
  const outside = path.join(path.dirname(root), path.basename(root) + '-outside.txt');
  fs.writeFileSync(outside, 'not the site');
  for (const url of ['/missing.js', '/../' + path.basename(outside), '/%2e%2e/' + path.basename(outside), '/%E0%A4%A'])
    assert.equal(resolve(root, url, 'gzip'), null, url);
  fs.rmSync(outside);
  fs.mkdirSync(path.join(root, 'icons'));
  assert.equal(resolve(root, '/icons', 'gzip'), null, 'a folder is no file');
});

test('Accept-Encoding is read with its weights', () => {
  for (const [header, coding, want] of [['gzip, br', 'br', true], ['br;q=0', 'br', false], ['BR; q=0.5', 'br', true],
    ['gzip', 'br', false], [undefined, 'gzip', false], ['*;q=0', 'gzip', false]])
    assert.equal(accepts(header, coding), want, `${header} ${coding}`);
});
