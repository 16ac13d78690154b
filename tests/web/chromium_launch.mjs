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

// Chromium sometimes answers a late command of a page that was just closed without saying
// which page it was for. Puppeteer numbers each page's commands on their own, so it takes
// that error ("Session with given id not found") as the answer to whichever browser-wide
// call has the same number. Only that error is tried again: anything else is a real fault.
const SESSION_RACE = /Session with given id not found|No session with given id/;

export async function outlastingSessionRace(fn, tries = 4) {
  for (let i = 1; ; i++) {
    try {
      return await fn();
    } catch (e) {
      if (i >= tries || !SESSION_RACE.test(e.message)) throw e;
      console.log(`chromium: ${e.message}; asking again (${i} of ${tries - 1})`);
      await new Promise((resolve) => setTimeout(resolve, 200 * i));
    }
  }
}

// A page in a fresh profile of its own.
export function freshContextPage(browser) {
  return outlastingSessionRace(async () => {
    const context = await browser.createBrowserContext();
    try {
      return { context, page: await context.newPage() };
    } catch (e) {
      await context.close().catch(() => {});
      throw e;
    }
  });
}

// A page in the browser's own profile.
export function freshPage(browser) {
  return outlastingSessionRace(() => browser.newPage());
}

// Closing a profile can meet the same race; its pages are going away either way.
export async function closeContext(context) {
  try {
    await context.close();
  } catch (e) {
    if (!SESSION_RACE.test(e.message)) throw e;
  }
}
