// Debian's chromium (or $CHROMIUM), headless, as both Chromium tests start it: software GL,
// sound allowed to start without a gesture (the tests add a phone's rule themselves where
// it matters) and muted.
import puppeteer from 'puppeteer-core';

export const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

export function launchChromium() {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    // Chromium will not start as root without its sandbox off; nobody else needs that.
    args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--autoplay-policy=no-user-gesture-required',
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
}
