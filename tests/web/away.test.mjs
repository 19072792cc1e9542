// Coming back to the page after a while: the pets ate while the player was away, and
// the WELCOME BACK panel pays for it, up to Rocky's watch, as on the desktop. The page
// reads the time from the browser's clock (Date, performance), so the test moves that
// clock on, as a laptop's lid closed for a while would: the game is not told.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { buy, frames, launchWithTabs, openGame, reachable, startPlaying, state, tap, value, withBrowser } from './browser.mjs';

const shared = withBrowser(); // only for the site: these tests start their own browser

const Hour = 3600;
const Panel = 'OfflineEarningsPanel/Card/';
const text = (page, path) => page.evaluate((p) => window.munchSquad.text(p), path);
const held = (s) => value(s.koins) + value(s.koinsOnTheirWay);

// A player whose first pet eats while nobody taps.
async function playerWithAPet(page) {
  await startPlaying(page);
  return buy(page, 1, (s) => value(s.koins) >= 30, (s) => s.petLevels[0] > 0 && value(s.bps) > 0);
}

// What the game pays for `seconds` of the pets eating meals like the one on the
// table: a tenth of each whole meal's Koins (the desktop's offline tests check the
// same sums, OfflineEarnings_test.cpp).
function offer(s, seconds) {
  const perMeal = value(s.maxHealth) / value(s.bps);
  return Math.floor(Math.floor(seconds / perMeal) * value(s.koinDrop) * 0.1);
}

// Answers what comes up before the WELCOME BACK panel (the rating prompt after days
// away) until its COLLECT can be tapped; then what it shows, and the state behind it.
async function welcomeBack(page) {
  for (let i = 0; i < 200 && !(await reachable(page, Panel + 'CollectButton')); ++i)
    if (!(await tap(page, 'Card/LaterButton', { ifShown: true }))) await frames(page, 5);
  assert.ok(await reachable(page, Panel + 'CollectButton'), `no WELCOME BACK panel: ${JSON.stringify(await state(page))}`);
  return {
    title: await text(page, Panel + 'Title'),
    away: await text(page, Panel + 'Away'),
    amount: await text(page, Panel + 'Amount'),
    state: await state(page),
  };
}

// Taps COLLECT and waits for the Koins offered to reach the counter; how many came,
// apart from the meals the pets ate meanwhile (at most their drop each).
async function collect(page, shown) {
  await tap(page, Panel + 'CollectButton');
  const offered = Number(shown.amount);
  // Coins of a meal eaten just before may still be on their way when the panel opens.
  const before = held(shown.state);
  const landed = (s) => value(s.koins) - before >= offered - 0.5;
  for (let waited = 0; !landed(await state(page)); waited += 10) {
    if (waited > 1200) {
      if (process.env.MS_WEB_SHOTS) await page.screenshot({ path: join(process.env.MS_WEB_SHOTS, `${Date.now()}.png`) });
      throw new Error(`the ${offered} Koins did not land on ${before} (COLLECT ${(await reachable(page, Panel + 'CollectButton')) ? 'still' : 'no longer'} there): ${JSON.stringify(await state(page))}`);
    }
    await frames(page, 10);
  }
  const after = await state(page);
  // And the game plays on (past the lesson that may come up once the panel closes).
  await startPlaying(page);
  return { credited: held(after) - before, mealsMeanwhile: after.meal - shown.state.meal, after };
}

// The panel offers what `seconds` (from `least` to `most`) pay, and COLLECT pays what it offers.
function assertPaid(shown, collected, least, most = least) {
  const low = offer(shown.state, least), high = offer(shown.state, most);
  assert.ok(low > 0, 'the pet earns something in that time');
  assert.equal(shown.title, 'WELCOME BACK!');
  assert.match(shown.amount, /^\d+$/);
  const offered = Number(shown.amount);
  // Whole Koins, floored: the game's float product may land one below.
  assert.ok(offered >= low - 1 && offered <= high + 1, `the panel offers ${offered}, the time pays ${low}${high > low ? ` to ${high}` : ''}`);
  const extra = collected.mealsMeanwhile * value(collected.after.koinDrop);
  assert.ok(collected.credited >= Number(shown.amount) - 0.5 && collected.credited <= Number(shown.amount) + extra + 0.5,
    `${collected.credited} Koins came for an offer of ${shown.amount} (${collected.mealsMeanwhile} meals eaten meanwhile)`);
}

test('a page left in the background comes back to the WELCOME BACK panel, and its COLLECT pays the Koins the pets ate', async () => {
  const tabs = await launchWithTabs();
  try {
    await tabs.context.clock.install();
    const page = await openGame(tabs.context, shared.site.url);
    await playerWithAPet(page);
    await tabs.hide(page);
    await tabs.context.clock.fastForward(Hour * 1000);
    await tabs.show(page);
    const shown = await welcomeBack(page);
    // An hour is within Rocky's two: all of it counts (the real time the test took
    // on either side of the jump is a second or two).
    assert.match(shown.away, /^Away 1 h, paid for 1 h of up to 2 h at [0-9.]+ Koins\/[sh]$/);
    assert.equal(shown.state.playing, false, 'the panel holds the game');
    const collected = await collect(page, shown);
    assertPaid(shown, collected, Hour, Hour + 5);
    assert.deepEqual(page.errors, []);
  } finally {
    await tabs.close();
  }
});

test('a page closed for three days opens on the WELCOME BACK panel, paid for Rocky\'s two hours only', async () => {
  const tabs = await launchWithTabs();
  try {
    await tabs.context.clock.install();
    const page = await openGame(tabs.context, shared.site.url);
    await playerWithAPet(page);
    // The player leaves the tab in the background, and later closes it.
    await tabs.hide(page);
    await page.waitForFunction(() => !Module.msStorage.busy(), null, { polling: 100 });
    await page.close();
    await tabs.context.clock.fastForward(3 * 24 * Hour * 1000);
    const again = await openGame(tabs.context, shared.site.url);
    const shown = await welcomeBack(again);
    assert.equal(shown.state.bestiesLevels[0], 1, 'Rocky is at his first level');
    assert.match(shown.away, /^Away 3 d, paid for 2 h of up to 2 h at [0-9.]+ Koins\/[sh]\nUpgrade Rocky to let your squad eat longer while away$/);
    const collected = await collect(again, shown);
    assertPaid(shown, collected, 2 * Hour);
    assert.ok(Number(shown.amount) < offer(shown.state, 3 * Hour), 'no more than two hours were paid');
    assert.deepEqual(again.errors, []);
  } finally {
    await tabs.close();
  }
});
