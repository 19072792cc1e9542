// Installable and offline: the manifest names the game and its icons, and once a
// first visit has put the site in the service worker's cache, the page loads and
// plays with the network cut.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openGame, startPlaying, state, tapMeal, withBrowser } from './browser.mjs';

const shared = withBrowser();

test('the manifest makes the game installable with its own icons', async () => {
  const context = await shared.browser.newContext();
  const page = await context.newPage();
  await page.goto(shared.site.url);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const response = await fetch(link.href);
    const json = await response.json();
    const icons = await Promise.all(json.icons.map(async (icon) => {
      const r = await fetch(new URL(icon.src, link.href));
      return { src: icon.src, ok: r.ok, type: r.headers.get('content-type'), bytes: (await r.arrayBuffer()).byteLength };
    }));
    return { ...json, icons };
  });
  assert.equal(manifest.name, 'Munch Squad');
  assert.equal(manifest.orientation, 'portrait');
  assert.ok(manifest.icons.some((icon) => icon.src.endsWith('512.png')), 'a 512 pixel icon');
  for (const icon of manifest.icons) assert.ok(icon.ok && icon.bytes > 100, `${icon.src} is served`);
  await context.close();
});

test('after a first visit the page loads and plays with the network cut', async () => {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await openGame(context, shared.site.url);
  await startPlaying(page);
  const played = await tapMeal(page, (s) => s.meal >= 2);
  // The service worker has the whole site once it is in charge of the page.
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done, { once: true }));
  });
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.munchSquad.firstFrameAt !== null && window.munchSquad.state()?.playing, null, { timeout: 30000 });
  assert.equal(await page.evaluate(() => navigator.onLine), false);
  assert.ok((await state(page)).meal >= played.meal, 'the progress is there');
  const on = await tapMeal(page, (s) => s.meal > played.meal);
  assert.ok(on.meal > played.meal, 'and the game plays on');
  assert.deepEqual(page.errors, []);
  await context.close();
});
