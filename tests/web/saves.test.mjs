// The save file in the browser: kept in IndexedDB across reloads and when the page
// is hidden, as the desktop keeps it on disk.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { buy, launchWithTabs, openGame, reachable, startPlaying, state, value, withBrowser } from './browser.mjs';

const shared = withBrowser();

// What a save keeps, from a state line.
const kept = (s) => ({ meal: s.meal, biteLevel: s.biteLevel, koins: s.koins, jewels: s.jewels });

// A player with a bought bite level that no meal has saved since: only a save at the
// moment the page goes away can keep it.
async function playerWithUnsavedLevel(page) {
  await startPlaying(page);
  return buy(page, 0, (s) => value(s.koins) >= value(s.nextBitePrice), (s) => s.biteLevel > 0);
}

test('a reload keeps the progress, read back from IndexedDB', async () => {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await openGame(context, shared.site.url);
  const played = await playerWithUnsavedLevel(page);
  await page.reload();
  await page.waitForFunction(() => window.munchSquad.firstFrameAt !== null && window.munchSquad.state()?.playing);
  const back = await state(page);
  assert.deepEqual(kept(back), kept(played));
  assert.equal(await reachable(page, 'Card/AcceptButton'), false, 'a known player is not asked again');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a hidden page has saved before it was hidden: the game is gone at once after, and comes back as it was', async () => {
  const tabs = await launchWithTabs();
  try {
    const page = await openGame(tabs.context, shared.site.url);
    const played = await playerWithUnsavedLevel(page);
    // The player goes to another tab: the browser hides the page ...
    await tabs.hide(page);
    await page.waitForFunction(() => !Module.msStorage.busy(), null, { polling: 100 });
    // ... freezes it, as a phone's browser does with a tab in the background, and
    // then ends it with no further word: no pagehide, no frame.
    const session = await tabs.context.newCDPSession(page);
    await session.send('Page.setWebLifecycleState', { state: 'frozen' });
    const crashed = new Promise((done) => page.once('crash', done));
    session.send('Page.crash').catch(() => { /* the session goes with the page */ });
    await crashed;
    const again = await openGame(tabs.context, shared.site.url);
    await again.waitForFunction(() => window.munchSquad.state()?.playing);
    assert.deepEqual(kept(await state(again)), kept(played));
    assert.deepEqual(again.errors, []);
  } finally {
    await tabs.close();
  }
});
