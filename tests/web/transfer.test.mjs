// Moving a save between the browser and the desktop through the settings' Export save
// and Import save: the file the page downloads plays on in the desktop game, the
// desktop's save plays on in the page, and a damaged file changes nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { bringUp, frames, openGame, startPlaying, state, tap, tapMeal, value, withBrowser } from './browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const desktop = process.env.MS_DESKTOP || join(root, 'build', 'release', 'munch-squad');

const shared = withBrowser();
let scratch;
before(() => {
  if (!existsSync(desktop)) throw new Error(`no desktop build at ${desktop}: cmake --build --preset release`);
  scratch = mkdtempSync(join(tmpdir(), 'munch-web-'));
});
after(() => {
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// The desktop game, headless, on a data folder: its state line after `seconds` of play.
function desktopRun(folder, seconds, taps = 0) {
  const out = execFileSync(desktop, ['--headless', '--seconds', String(seconds), '--taps', String(taps), '--seed', '1',
    '--data', folder], { encoding: 'utf8', env: { ...process.env, XDG_DOWNLOAD_DIR: folder } });
  return JSON.parse(out.trim().split('\n').pop());
}

// What a save keeps of the player's progress.
const progress = (s) => ({ meal: s.meal, location: s.location, biteLevel: s.biteLevel, jewels: s.jewels, petLevels: s.petLevels });

async function openSettingsAnd(page, button) {
  await bringUp(page, 'Card/' + button, 'SettingsButton');
  return tap(page, 'Card/' + button);
}

async function notice(page) {
  await page.waitForFunction(() => window.munchSquad.text('Notice/Banner/Message') !== '', null, { timeout: 10000 });
  return page.evaluate(() => window.munchSquad.text('Notice/Banner/Message'));
}

async function playingPage() {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 }, acceptDownloads: true });
  const page = await openGame(context, shared.site.url);
  await startPlaying(page);
  return { context, page };
}

test('a save exported from the page loads in the desktop game with the same record', async () => {
  const { context, page } = await playingPage();
  const played = await tapMeal(page, (s) => s.meal >= 4);
  const download = page.waitForEvent('download');
  await openSettingsAnd(page, 'ExportButton');
  const file = await download;
  assert.equal(file.suggestedFilename(), 'munch-squad.SaveGameFile');
  const folder = mkdtempSync(join(scratch, 'desktop-'));
  await file.saveAs(join(folder, 'player.SaveGameFile'));
  assert.match(await notice(page), /^Save exported/);
  // The same bytes as the page's own save.
  const inPage = await page.evaluate(() => Array.from(FS.readFile('/save/player.SaveGameFile')));
  assert.deepEqual(Array.from(readFileSync(join(folder, 'player.SaveGameFile'))), inPage);
  const onDesktop = desktopRun(folder, 0);
  assert.deepEqual(progress(onDesktop), progress(played));
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a desktop save imported into the page plays on from it', async () => {
  const folder = mkdtempSync(join(scratch, 'desktop-'));
  const desktopState = desktopRun(folder, 90, 8);
  assert.ok(desktopState.meal > 3, 'the desktop game got somewhere');
  const { context, page } = await playingPage();
  const chooser = page.waitForEvent('filechooser');
  await openSettingsAnd(page, 'ImportButton');
  await (await chooser).setFiles(join(folder, 'player.SaveGameFile'));
  await page.waitForFunction((meal) => window.munchSquad.state()?.meal === meal && window.munchSquad.state().playing,
    desktopState.meal, { timeout: 30000 });
  assert.match(await notice(page), /^Save imported/);
  assert.deepEqual(progress(await state(page)), progress(desktopState));
  // It plays on: bites count, and the next start is the imported game too.
  const on = await tapMeal(page, (s) => s.taps >= 3);
  assert.ok(on.taps >= 3);
  await page.reload();
  await page.waitForFunction(() => window.munchSquad.state()?.playing);
  assert.ok((await state(page)).meal >= desktopState.meal);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a damaged file imported is refused with a message and the current save is untouched', async () => {
  const { context, page } = await playingPage();
  const played = await tapMeal(page, (s) => s.meal >= 3);
  const before = await page.evaluate(() => Array.from(FS.readFile('/save/player.SaveGameFile')));
  const damaged = join(scratch, 'damaged.SaveGameFile');
  const bytes = Buffer.from(before);
  writeFileSync(damaged, bytes.subarray(0, Math.floor(bytes.length * 0.6)));
  const chooser = page.waitForEvent('filechooser');
  await openSettingsAnd(page, 'ImportButton');
  await (await chooser).setFiles(damaged);
  assert.match(await notice(page), /^Import refused: the file is not a readable save/);
  await frames(page, 10);
  assert.deepEqual(progress(await state(page)), progress(played));
  assert.deepEqual(await page.evaluate(() => Array.from(FS.readFile('/save/player.SaveGameFile'))), before);
  assert.deepEqual(page.errors, []);
  await context.close();
});
