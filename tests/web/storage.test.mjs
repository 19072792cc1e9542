// A browser that refuses to keep the page's data: the game says so with the red banner
// the desktop shows for a refused save, plays on, and keeps everything once the
// browser takes the save again.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openGame, startPlaying, state, tapMeal, withBrowser } from './browser.mjs';

const shared = withBrowser();

const Banner = 'SaveWarning/Banner';
const Full = "Progress is not being saved: the browser's storage for this page is full. Trying again at the next save.";
const banner = (page) => page.evaluate((path) => ({
  shown: window.munchSquad.place(path)?.shown ?? false,
  message: window.munchSquad.text(path + '/Message'),
}), Banner);
const kept = (s) => ({ meal: s.meal, biteLevel: s.biteLevel, koins: s.koins, taps: s.taps });

test('a full storage shows the red banner while the game plays on, and the next save once it has room keeps it all', async () => {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  // The browser's own quota for the site, used up: IndexedDB refuses the save's
  // copy with QuotaExceededError, as a full disk or a small private window does.
  let storage;
  const origin = new URL(shared.site.url).origin;
  const page = await openGame(context, shared.site.url, {
    before: async (p) => {
      storage = await context.newCDPSession(p);
      await storage.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
    },
  });
  const start = await startPlaying(page);
  await page.waitForFunction((path) => window.munchSquad.place(path)?.shown, Banner, { timeout: 10000 });
  assert.deepEqual(await banner(page), { shown: true, message: Full });
  // The banner lets taps through to the meal: meals are eaten and each save is refused.
  const refused = await tapMeal(page, (s) => s.meal >= start.meal + 3);
  await page.waitForFunction(() => !Module.msStorage.busy());
  assert.deepEqual(await banner(page), { shown: true, message: Full }, 'still refused');
  assert.ok(refused.taps > start.taps);

  await storage.send('Storage.overrideQuotaForOrigin', { origin });
  const saved = await tapMeal(page, (s) => s.meal > refused.meal);
  await page.waitForFunction((path) => !window.munchSquad.place(path).shown, Banner, { timeout: 10000 });
  await page.waitForFunction(() => !Module.msStorage.busy());
  await page.reload();
  await page.waitForFunction(() => window.munchSquad.firstFrameAt !== null && window.munchSquad.state()?.playing, null, { timeout: 30000 });
  const back = await state(page);
  assert.ok(back.meal >= saved.meal, `the meals eaten while refused are kept: meal ${back.meal}, ${saved.meal} before the reload`);
  assert.equal(back.biteLevel, saved.biteLevel);
  assert.equal((await banner(page)).shown, false);
  assert.deepEqual(page.errors, []);
  await context.close();
});
