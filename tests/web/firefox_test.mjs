// The web build in Firefox: Debian's firefox-esr, driven by puppeteer-core over WebDriver BiDi.
// Headless Firefox refuses WebGL without an X display: run it under xvfb-run. Plays Scene 1 by
// mouse (touch actions fail in desktop Firefox: NS_ERROR_ILLEGAL_VALUE) and the whole story
// by the bot; see engine_common.mjs.
//
//   xvfb-run -a node tests/web/firefox_test.mjs [--site build/web] [--out build/web-test] [--only scene1|story]
import puppeteer from 'puppeteer-core';
import { options, serve, playEngine, report } from './engine_common.mjs';

const { site, out, opt } = options();
const firefox = process.env.FIREFOX || '/usr/bin/firefox-esr';
const viewport = { width: 844, height: 390, deviceScaleFactor: 1 };  // a phone held in landscape

async function launch() {
  const browser = await puppeteer.launch({ browser: 'firefox', executablePath: firefox, headless: true,
    protocolTimeout: 60000, timeout: 30000 });
  try {
    const page = await browser.newPage();
    page.setDefaultTimeout(60000);
    await page.setViewport(viewport);
    let errors = [], lines = [];
    page.on('console', (m) => {
      lines.push(m.text());
      if (m.type() === 'error') errors.push(`console error: ${m.text()}`);
    });
    page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
    return {
      js: (body) => page.evaluate(`(async () => { ${body} })()`),
      tap: (x, y) => page.mouse.click(Math.round(x), Math.round(y), { delay: 60 }),
      open: async (url) => {
        errors = [];
        lines = [];
        await page.goto(url, { waitUntil: 'load', timeout: 60000 });
      },
      shot: (file) => page.screenshot({ path: file }),
      errors: async () => errors,
      lines: async () => lines,
      close: () => browser.close(),
    };
  } catch (e) {
    await browser.close().catch(() => {});
    throw e;
  }
}

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;
const t0 = Date.now();
const result = await playEngine('firefox', launch, base, out, opt('only', ''));
server.close();
result.timings.totalSeconds = Math.round((Date.now() - t0) / 1000);
report('firefox', result, out);
