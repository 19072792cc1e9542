// What the browser tests share: the built site on a loopback server, Debian's
// Chromium through playwright-core, and a player's hands: real pointer events at
// a control's place on the canvas, as the page reports it.
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';
import { execFileSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const siteFolder = process.env.MS_WEB_SITE || join(here, '..', '..', 'build', 'web');

// Chromium from a setting, else the one on PATH.
function chromiumPath() {
  if (process.env.MS_CHROMIUM) return process.env.MS_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch { /* not this one */ }
  }
  throw new Error('no chromium on PATH (set MS_CHROMIUM)');
}

export async function startSite() {
  if (!existsSync(join(siteFolder, 'munch-squad.wasm')))
    throw new Error(`no browser build in ${siteFolder}: cmake --preset web && cmake --build --preset web`);
  const server = await serve(siteFolder);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// The machine's closed network refuses Chromium's own connections; these keep it from trying.
const Quiet = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic', '--disable-default-apps'];

export async function launch() {
  // Playwright passes --no-sandbox itself.
  return chromium.launch({ executablePath: chromiumPath(), args: Quiet });
}

// A browser whose tabs hide as a player's do. Playwright keeps every page it opens
// focused and visible, except the pages of the profile of a browser it attaches to
// with `noDefaults`: so this Chromium is started here, on a profile of its own, and
// a page of `context` is hidden for real by bringing another tab to the front
// (`hide`, `show`). The window is the desktop tests' 540 x 960.
export async function launchWithTabs() {
  const profile = mkdtempSync(join(tmpdir(), 'munch-tabs-'));
  const child = spawn(chromiumPath(), ['--headless', '--no-sandbox', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    '--window-size=540,960', '--disable-crash-reporter', ...Quiet, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'] });
  const closed = once(child, 'exit');
  try {
    const endpoint = await new Promise((found, failed) => {
      let said = '';
      const timer = setTimeout(() => failed(new Error(`chromium did not open its debugging port: ${said}`)), 30000);
      child.stderr.on('data', (bytes) => {
        said += bytes;
        const address = said.match(/DevTools listening on (ws:\/\/\S+)/);
        if (address) {
          clearTimeout(timer);
          found(address[1]);
        }
      });
      closed.then(([code]) => failed(new Error(`chromium ended (${code}): ${said}`)));
    });
    const browser = await chromium.connectOverCDP(endpoint, { noDefaults: true });
    const context = browser.contexts()[0];
    let other = null;
    return {
      browser,
      context,
      // Another tab comes to the front: `page` is in the background, as a player leaves it.
      async hide(page) {
        other ??= await context.newPage();
        await other.bringToFront();
        // A hidden page draws no frames: ask it on a timer.
        await page.waitForFunction(() => document.visibilityState === 'hidden', null, { polling: 100 });
      },
      async show(page) {
        await page.bringToFront();
        await page.waitForFunction(() => document.visibilityState === 'visible');
      },
      async close() {
        await browser.close();
        await end();
      },
    };
  } catch (error) {
    await end();
    throw error;
  }
  async function end() {
    child.kill();
    await closed;
    // Chromium's helpers may still be writing there a moment after it ended: a
    // folder left in the temporary files is no fault of the game's.
    try {
      rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    } catch (error) {
      console.log(`# left ${profile}: ${error.message}`);
    }
  }
}

// The site and a browser for every test of the file that calls this, started once
// before them and closed after: `shared.site.url`, `shared.browser`.
export function withBrowser() {
  const shared = {};
  before(async () => {
    shared.site = await startSite();
    shared.browser = await launch();
  });
  after(async () => {
    await shared.browser?.close();
    shared.site?.server.close();
  });
  return shared;
}

// A page that records what the console says at error level and any uncaught error.
// `before(page)` runs before the page loads (to set up the browser under it).
export async function openGame(context, url, { before } = {}) {
  const page = await context.newPage();
  page.errors = [];
  page.on('console', (message) => { if (message.type() === 'error') page.errors.push(message.text()); });
  page.on('pageerror', (error) => page.errors.push(String(error)));
  if (before) await before(page);
  await page.goto(url);
  await page.waitForFunction(() => window.munchSquad && window.munchSquad.firstFrameAt !== null, null, { timeout: 30000 });
  return page;
}

export const state = (page) => page.evaluate(() => window.munchSquad.state());
export const place = (page, path) => page.evaluate((p) => window.munchSquad.place(p), path);
// A number of the state line ({mantissa, exponent}) as one value.
export const value = (big) => big.mantissa * Math.pow(10, big.exponent);

// Whether the control is on screen and nothing covers its centre.
export async function reachable(page, path) {
  const at = await place(page, path);
  return at !== null && at.shown && at.reachable;
}

// A tap where the control is: a real pointer goes down and up on the canvas, a
// mouse or, on a touch page, a finger.
// With `ifShown`, a control that is not there to tap is no fault: false, and no tap.
export async function tap(page, path, { touch = false, ifShown = false } = {}) {
  // A player waits for a panel that is still sliding away.
  let at = await place(page, path);
  if (ifShown && !(at && at.shown && at.reachable)) return false;
  for (let waited = 0; at && !(at.shown && at.reachable) && waited < 120; waited += 5) {
    await frames(page, 5);
    at = await place(page, path);
  }
  if (!at || !at.shown || !at.reachable) {
    // What the player would have seen, for the one who reads the failure.
    if (process.env.MS_WEB_SHOTS) await page.screenshot({ path: join(process.env.MS_WEB_SHOTS, `${Date.now()}.png`) });
    if (!at) throw new Error(`no control ${path}`);
    if (!at.shown) throw new Error(`${path} is hidden`);
    throw new Error(`${path} is covered at its centre by ${at.coveredBy}`);
  }
  const x = at.x + at.width / 2, y = at.y + at.height / 2;
  if (touch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
  // Down and up each reach the game on its next frame.
  await frames(page, 3);
  return true;
}

export function frames(page, count) {
  return page.evaluate((n) => new Promise((done) => {
    const step = () => (n-- <= 0 ? done() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), count);
}

// The prompts a patient player answers, as the headless player does: yes to the
// privacy question, no stories, every reward taken, later for rating.
const Prompts = ['Card/AcceptButton', 'SkipButton', 'Card/LaterButton', 'Card/CollectButton', 'Card/ContinueButton'];

// Taps the first prompt or lesson control on screen; false when there is none.
export async function answerPrompt(page, { touch = false } = {}) {
  for (const path of Prompts)
    if (await tap(page, path, { touch, ifShown: true })) return true;
  const lesson = await lessonControl(page);
  return lesson !== null && tap(page, lesson, { touch, ifShown: true });
}

// A new player's first minute, answered as a player would, until the game plays.
export async function startPlaying(page, { touch = false, timeout = 60000 } = {}) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    const now = await state(page);
    if (now && now.playing && (await reachable(page, 'TapArea'))) return now;
    if (!(await answerPrompt(page, { touch }))) await frames(page, 10);
  }
  throw new Error(`the game did not start playing: ${JSON.stringify(await state(page))}`);
}

// The control the lesson on screen points at, if one does.
async function lessonControl(page) {
  for (let step = 1; step <= 12; ++step) {
    const path = `Controls/Step${step}Control`;
    if (await reachable(page, path)) return path;
  }
  return null;
}

// Brings a control up as a player would: answers what comes up first (a lesson
// may point at the very tab to open), then taps `opener`, until `path` can be tapped.
export async function bringUp(page, path, opener, { touch = false, tries = 40 } = {}) {
  for (let i = 0; i < tries; ++i) {
    if (await reachable(page, path)) return;
    if (!(await answerPrompt(page, { touch })) && !(await tap(page, opener, { touch, ifShown: true })))
      await frames(page, 5);
  }
  throw new Error(`${path} did not come up through ${opener}`);
}

// Taps the meal until `enough` says the state is enough, or fails after `limit` taps;
// a prompt or lesson that comes up on the way is answered.
export async function tapMeal(page, enough, { limit = 400, touch = false } = {}) {
  for (let i = 0; i < limit; ++i) {
    const now = await state(page);
    if (enough(now)) return now;
    if (!(await tap(page, 'TapArea', { touch, ifShown: true })) && !(await answerPrompt(page, { touch })))
      await frames(page, 5);
  }
  throw new Error(`not there after ${limit} taps: ${JSON.stringify(await state(page))}`);
}

// Buys from upgrade row `row` as a player does: taps the meal until `affordable` says
// the Koins are there, opens the list and taps the row's button, until `bought` says
// the state has it (a lesson that comes up on the way may close the list first).
export async function buy(page, row, affordable, bought, { tries = 10 } = {}) {
  const button = `Row${row}/UpgradeButton`;
  for (let i = 0; i < tries; ++i) {
    await tapMeal(page, affordable, { limit: 800 });
    await bringUp(page, button, 'Tabs/Tab0');
    await tap(page, button, { ifShown: true });
    const now = await state(page);
    if (bought(now)) return now;
  }
  throw new Error(`nothing bought from ${button}: ${JSON.stringify(await state(page))}`);
}
