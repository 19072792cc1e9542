// The page on the screens players bring: a phone held upright and touched, and a
// desktop browser window lying wide. The whole game is on the canvas, and the canvas
// follows the page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openGame, place, startPlaying, state, tap, tapMeal, withBrowser } from './browser.mjs';

const shared = withBrowser();

// The HUD's counters and the controls along the edges of the screen.
const Edges = ['TopBar/Koins', 'TopBar/Jewels', 'MealCounter', 'HUD/SettingsButton', 'Tabs/Tab0', 'Tabs/Tab1'];

async function fitsWhole(page, width, height) {
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('game');
    const box = c.getBoundingClientRect();
    return { x: box.x, y: box.y, width: box.width, height: box.height, pixels: [c.width, c.height],
      ratio: window.devicePixelRatio, scrolls: document.scrollingElement.scrollHeight > window.innerHeight
        || document.scrollingElement.scrollWidth > window.innerWidth };
  });
  assert.deepEqual([canvas.x, canvas.y, canvas.width, canvas.height], [0, 0, width, height], 'the canvas fills the page');
  assert.deepEqual(canvas.pixels, [Math.round(width * canvas.ratio), Math.round(height * canvas.ratio)], 'in device pixels');
  assert.equal(canvas.scrolls, false, 'nothing to scroll');
  for (const path of Edges) {
    const at = await place(page, path);
    assert.ok(at && at.shown, `${path} is shown`);
    assert.ok(at.x >= 0 && at.y >= 0 && at.x + at.width <= width && at.y + at.height <= height,
      `${path} lies inside the ${width} x ${height} page: ${JSON.stringify(at)}`);
  }
}

const screens = [
  { name: 'a phone upright, touched', options: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, touch: true },
  { name: 'a desktop window lying wide', options: { viewport: { width: 1280, height: 720 } }, touch: false },
];

for (const screen of screens) {
  test(`${screen.name}: the whole game fits on the page and plays`, async () => {
    const context = await shared.browser.newContext(screen.options);
    const page = await openGame(context, shared.site.url);
    const { width, height } = screen.options.viewport;
    await startPlaying(page, { touch: screen.touch });
    await fitsWhole(page, width, height);
    const start = await state(page);
    const bitten = await tapMeal(page, (s) => s.taps >= start.taps + 5, { touch: screen.touch });
    assert.ok(bitten.taps >= start.taps + 5, 'the taps bite');
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}

test('the canvas and the game follow the page when it changes size', async () => {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await openGame(context, shared.site.url);
  await startPlaying(page);
  for (const [width, height] of [[1280, 720], [360, 740], [800, 800]]) {
    await page.setViewportSize({ width, height });
    await page.waitForFunction(([w, h]) => document.getElementById('game').width === w * window.devicePixelRatio
      && document.getElementById('game').height === h * window.devicePixelRatio, [width, height]);
    // The screen fitting runs on the frame after the new size.
    await page.waitForTimeout(200);
    await fitsWhole(page, width, height);
    await tap(page, 'TapArea');
  }
  assert.deepEqual(page.errors, []);
  await context.close();
});
