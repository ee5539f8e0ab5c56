// The whole browser's CPU while the page waits at the chart's prompt, against
// the same browser showing a blank page: every process of headless Chromium
// (browser, renderer, GPU, audio, network...) counted from /proc, so work
// outside the page's main thread is seen too.
//   node bench/web/idle.mjs [SECONDS] [RUNS]      (default 10 s, 3 runs)
// Needs build-web/site (or NV_BUILD_WEB) and tests/web's node modules (npm ci).
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { startServer } from '../../scripts/serve-web.mjs';
import { parseKeys, replays, root, webBuild } from '../../tests/web/support.mjs';

const seconds = Number(process.argv[2] ?? 10);
const runs = Number(process.argv[3] ?? 3);
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim()) || 100;

// utime + stime, in clock ticks, of every process below (and with) pid.
function treeTicks(pid) {
  const parent = new Map();
  const ticks = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8'); } catch { continue; }
    // The command name may hold spaces and parentheses: fields start after the last ')'.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(entry), Number(fields[1]));
    ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
  }
  const inTree = (p) => {
    for (let q = p, depth = 0; q > 1 && depth < 64; q = parent.get(q), ++depth) {
      if (q === pid) return true;
    }
    return false;
  };
  const result = new Map();
  for (const [p, t] of ticks) if (inTree(p)) result.set(p, t);
  return result;
}

// Share of one core used by the tree over the next `seconds`.
async function cpuShare(pid) {
  const a = treeTicks(pid);
  const start = process.hrtime.bigint();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const b = treeTicks(pid);
  const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  let used = 0;
  for (const [p, t] of b) used += t - (a.get(p) ?? 0);
  return used / ticksPerSecond / elapsed;
}

async function toChart(page) {
  const prompt = () => page.waitForFunction(
    () => noctivisora.state === 'waiting' && noctivisora.pendingKeys === 0,
    { polling: 50, timeout: 20000 });
  const steps = parseKeys(fs.readFileSync(path.join(replays, 'typical.keys'), 'utf8'));
  for (const step of steps) {
    if (step.kind === 'snap' && step.name === 'chart') break;
    if (step.kind !== 'key') continue;
    await prompt();
    await page.keyboard.press(step.press);
  }
  await prompt();
}

const site = path.join(webBuild, 'site');
const blank = path.join(site, '..', 'idle-blank');
fs.mkdirSync(blank, { recursive: true });
fs.writeFileSync(path.join(blank, 'index.html'), '<!doctype html><title>blank</title><p>blank</p>\n');
const { server, url } = await startServer(site);
const blankServer = await startServer(blank);

const puppeteer = createRequire(path.join(root, 'tests', 'web', 'package.json'))('puppeteer-core');
const args = ['--autoplay-policy=no-user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

const results = { blank: [], chart: [] };
for (let run = 0; run < runs; ++run) {
  for (const what of ['blank', 'chart']) {
    const browser = await puppeteer.launch({
      executablePath: process.env.NV_CHROMIUM || '/usr/bin/chromium', headless: true, args,
    });
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    if (what === 'blank') {
      await page.goto(blankServer.url);
      await page.keyboard.press('a');  // the same user activation as at the chart
    } else {
      await page.goto(url);
      await page.waitForFunction(() => window.noctivisora && noctivisora.state !== 'loading');
      await toChart(page);
    }
    await new Promise((resolve) => setTimeout(resolve, 2000));  // let the start settle
    const share = await cpuShare(browser.process().pid);
    const audio = what === 'chart' ? await page.evaluate(() => noctivisora.audioState) : '-';
    results[what].push(share);
    console.log(`run ${run + 1} ${what}: ${(share * 100).toFixed(2)} % of a core` +
                (what === 'chart' ? ` (audio: ${audio})` : ''));
    await browser.close();
  }
}
server.close();
blankServer.server.close();

const sorted = (xs) => xs.slice().sort((x, y) => x - y);
const median = (xs) => sorted(xs)[xs.length >> 1];
const pct = (x) => `${(x * 100).toFixed(2)} %`;
console.log(`blank page: median ${pct(median(results.blank))}, range ${pct(sorted(results.blank)[0])}` +
            `..${pct(sorted(results.blank).at(-1))}`);
console.log(`chart prompt: median ${pct(median(results.chart))}, range ${pct(sorted(results.chart)[0])}` +
            `..${pct(sorted(results.chart).at(-1))}`);
console.log(`difference of the medians: ${pct(median(results.chart) - median(results.blank))} of a core`);
