// A minute of play in the page, as a player plays it (bites, upgrades, the settings,
// the sound's first tap), with nothing said at error level in the browser's console.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { answerPrompt, bringUp, frames, openGame, startPlaying, state, tap, value, withBrowser } from './browser.mjs';

const shared = withBrowser();

const sound = (page) => page.evaluate(() => Module.msAudio.status());

test('sound starts with the first tap, and the music switch holds', async () => {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await openGame(context, shared.site.url);
  await page.waitForFunction(() => window.munchSquad.place('Card/AcceptButton')?.reachable);
  assert.equal((await sound(page)).running, false, 'no sound before a tap');
  await startPlaying(page);
  await page.waitForFunction(() => Module.msAudio.status().running);
  assert.ok((await sound(page)).loops >= 1, 'the music plays');
  await bringUp(page, 'Card/ToggleMusic', 'SettingsButton');
  await tap(page, 'Card/ToggleMusic');
  // The source's new volume reaches the page at its next update.
  await page.waitForFunction(() => Module.msAudio.status().loops === 0, null, { timeout: 5000 });
  await page.reload();
  await page.waitForFunction(() => window.munchSquad.firstFrameAt !== null);
  await startPlaying(page);
  await tap(page, 'TapArea');
  await page.waitForFunction(() => Module.msAudio.status().running);
  await frames(page, 30);
  assert.equal((await sound(page)).loops, 0, 'and stays off at the next start');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a minute of play says nothing at error level in the console', async () => {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await openGame(context, shared.site.url);
  const start = await startPlaying(page);
  const until = Date.now() + 60000;
  let bought = 0;
  while (Date.now() < until) {
    const now = await state(page);
    if (value(now.koins) >= value(now.nextBitePrice)) {
      await bringUp(page, 'Row0/UpgradeButton', 'Tabs/Tab0');
      if (await tap(page, 'Row0/UpgradeButton', { ifShown: true })) ++bought;
    } else if (!(await tap(page, 'TapArea', { ifShown: true }))) {
      await answerPrompt(page);
    }
  }
  const end = await state(page);
  assert.ok(end.meal > start.meal, 'meals were eaten');
  assert.ok(bought > 0, 'levels were bought');
  assert.deepEqual(page.errors, []);
  await context.close();
});
