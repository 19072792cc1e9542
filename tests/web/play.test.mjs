// The game in a real browser, played as a player plays it: pointer events on the
// canvas where the controls are, and what the page's state line says after.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { bringUp, openGame, reachable, startPlaying, state, tap, tapMeal, value, withBrowser } from './browser.mjs';

const shared = withBrowser();

test('a first visit shows the first frame, and the privacy question and the lessons are answered by taps', async () => {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await openGame(context, shared.site.url);
  await page.waitForFunction(() => window.munchSquad.place('Card/AcceptButton')?.reachable, null, { timeout: 20000 });
  assert.equal((await state(page)).playing, false, 'a new player is asked first');
  const playing = await startPlaying(page);
  assert.equal(playing.playing, true);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('taps on the meal bite it and the Koins rise; a tap on the bite row buys a level', async () => {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await openGame(context, shared.site.url);
  const start = await startPlaying(page);
  const before = value(start.health);
  await tap(page, 'TapArea');
  const bitten = await state(page);
  assert.ok(bitten.taps > start.taps, 'the tap counted');
  assert.ok(value(bitten.health) < before || bitten.meal > start.meal, 'the meal lost health or was eaten');
  // Enough Koins for the next bite level, from meals eaten.
  const rich = await tapMeal(page, (s) => value(s.koins) >= value(s.nextBitePrice));
  assert.ok(value(rich.koins) > value(start.koins), 'eaten meals dropped Koins');
  await bringUp(page, 'Row0/UpgradeButton', 'Tabs/Tab0');
  await tap(page, 'Row0/UpgradeButton');
  const bought = await state(page);
  assert.equal(bought.biteLevel, rich.biteLevel + 1, 'one bite level bought');
  assert.ok(value(bought.bitePower) > value(rich.bitePower), 'the bite is stronger');
  assert.ok(value(bought.koins) < value(rich.koins), 'the level was paid for');
  assert.deepEqual(page.errors, []);
  await context.close();
});
