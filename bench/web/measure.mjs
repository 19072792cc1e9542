// The browser build measured, beside the native frame: the site's transfer size (raw
// and gzip), the time from navigation to the first frame on localhost, and the time
// of a frame of steady play in headless Chromium (600 frames, through performance.now
// around each frame's work), with build/release/bench/bench_frame run in the same go.
//   node bench/web/measure.mjs [LOADS]      (after the release and web builds)
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, openGame, siteFolder, startPlaying, startSite, tapMeal } from '../../tests/web/browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const loads = Number(process.argv[2] || 5);

// What a host serves: every file of the site folder but the build's own.
const served = ['index.html', 'munch-squad.js', 'munch-squad.wasm', 'munch-squad.data', 'manifest.webmanifest', 'sw.js',
  'munch-squad.svg', 'munch-squad-192.png', 'munch-squad-512.png',
  ...readdirSync(join(siteFolder, 'data')).map((name) => 'data/' + name)];
let raw = 0, gzip = 0;
console.log('file                        bytes     gzip');
for (const file of served) {
  const bytes = readFileSync(join(siteFolder, file));
  const packed = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gzip += packed;
  console.log(`${file.padEnd(24)} ${String(bytes.length).padStart(9)} ${String(packed).padStart(8)}`);
}
console.log(`${'the site'.padEnd(24)} ${String(raw).padStart(9)} ${String(gzip).padStart(8)}  (${(gzip / 1048576).toFixed(2)} MB gzipped)`);

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};

const site = await startSite();
const browser = await launch();
const firstFrames = [];
for (let i = 0; i < loads; ++i) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await openGame(context, site.url);
  firstFrames.push(await page.evaluate(() => window.munchSquad.firstFrameAt));
  await context.close();
}
console.log(`first frame after navigation: median ${quantile(firstFrames, 0.5).toFixed(0)} ms, slowest ${Math.max(...firstFrames).toFixed(0)} ms over ${loads} fresh loads`);

// Steady play on the 1080 x 1920 canvas the native bench draws: taps, a meal, the HUD.
const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 2 });
const page = await openGame(context, site.url);
await startPlaying(page);
await tapMeal(page, (s) => s.meal >= 3);
await page.evaluate(() => Module._ms_web_frame_times_reset());
await page.waitForFunction(() => Module._ms_web_frame_times_count() >= 600, null, { timeout: 60000, polling: 500 });
const frames = await page.evaluate(() => {
  const out = [];
  for (let i = 0; i < 600; ++i) out.push(Module._ms_web_frame_time(i));
  return out;
});
// The same frames back to back, as the native bench runs them: a warm-up, then each kind.
const batch = await page.evaluate(() => {
  Module._ms_web_bench(3000, 2);
  const each = (mode) => Module._ms_web_bench(6000, mode) / 6000;
  return { frame: each(0), list: each(1), painted: each(2) };
});
await context.close();
await browser.close();
site.server.close();
console.log(`browser frame in steady play, rAF (work of each frame, 1080 x 1920 canvas, performance.now): median ${quantile(frames, 0.5).toFixed(3)} ms, 99th percentile ${quantile(frames, 0.99).toFixed(3)} ms over 600 frames`);
console.log(`browser, 6000 frames back to back: the frame ${(batch.frame * 1000).toFixed(1)} us, with the draw list ${(batch.list * 1000).toFixed(1)} us, painted on the canvas ${(batch.painted * 1000).toFixed(1)} us`);

const bench = join(root, 'build', 'release', 'bench', 'bench_frame');
try {
  const out = execFileSync(bench, ['--benchmark_format=json'], { encoding: 'utf8' });
  for (const b of JSON.parse(out).benchmarks)
    console.log(`native ${b.name}: ${(b.real_time * (b.time_unit === 'ns' ? 1e-3 : b.time_unit === 'us' ? 1 : 1e3)).toFixed(1)} us`);
} catch (error) {
  console.log(`native bench_frame not run (${bench}): ${error.message.split('\n')[0]}`);
}
