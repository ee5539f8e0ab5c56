// The first visit on a slow link with a slow processor: the site behind a
// throttling proxy of our own (loopback only: every response starts LATENCY
// ms late and all of them share RATE bits a second), in headless Chromium
// with its processor slowed by DevTools (Emulation.setCPUThrottlingRate).
// Both reach the service worker's own downloads, which DevTools' network
// emulation does not. For brotli, gzip and no compression (the proxy takes
// the encodings out of the browser's Accept-Encoding) it prints the time
// from navigation to the title on screen and the bytes of the whole first
// visit (until the offline copy is complete).
//   node bench/web/slow-load.mjs [RUNS] [MBPS] [LATENCY_MS] [CPU_SLOWDOWN]
//   (default 3 runs, 1.6 Mbps, 150 ms, 4)
import http from 'node:http';
import path from 'node:path';
import { createRequire } from 'node:module';
import { startServer } from '../../scripts/serve-web.mjs';
import { root, webBuild } from '../../tests/web/support.mjs';

const runs = Number(process.argv[2] ?? 3);
const bitsPerSecond = Number(process.argv[3] ?? 1.6) * 1e6;
const latency = Number(process.argv[4] ?? 150);
const slowdown = Number(process.argv[5] ?? 4);
const PIECE = 16384;  // bytes sent at a time

// One link for all connections: each answer, once the server has given it
// whole, leaves in pieces in turn at the given rate.
function throttlingProxy(target, mode) {
  let linkFreeAt = 0;  // when the link has sent what it was given so far
  let bytes = 0;
  const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const server = http.createServer(async (request, response) => {
    const headers = { ...request.headers };
    if (mode === 'gzip') headers['accept-encoding'] = 'gzip';
    if (mode === 'none') delete headers['accept-encoding'];
    await wait(latency);
    const upstream = http.request(new URL(request.url, target), { method: request.method, headers },
      (answer) => {
        const parts = [];
        answer.on('data', (chunk) => parts.push(chunk));
        answer.on('end', async () => {
          // The whole answer from the server, then down the link in pieces.
          const body = Buffer.concat(parts);
          response.writeHead(answer.statusCode, answer.headers);
          for (let at = 0; at < body.length; at += PIECE) {
            const piece = body.subarray(at, at + PIECE);
            const now = Date.now();
            linkFreeAt = Math.max(linkFreeAt, now) + (piece.length * 8 * 1000) / bitsPerSecond;
            bytes += piece.length;
            await wait(linkFreeAt - now);
            if (!response.write(piece)) await new Promise((resolve) => response.once('drain', resolve));
          }
          response.end();
        });
      });
    upstream.on('error', () => response.destroy());
    upstream.end();
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    server, url: `http://127.0.0.1:${server.address().port}/`, bytes: () => bytes,
  })));
}

const site = await startServer(path.join(webBuild, 'site'));
const puppeteer = createRequire(path.join(root, 'tests', 'web', 'package.json'))('puppeteer-core');
const args = [];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: process.env.NV_CHROMIUM || '/usr/bin/chromium', headless: true, args,
});

const median = (xs) => xs.slice().sort((a, b) => a - b)[xs.length >> 1];
console.log(`link ${bitsPerSecond / 1e6} Mbps, +${latency} ms a request, processor ${slowdown}x slower`);
const modes = (process.env.NV_MODES || 'br,gzip,none').split(',');
for (const mode of ['warm-up', ...modes]) {
  const times = [], sizes = [];
  for (let run = 0; run < runs; ++run) {
    if (mode === 'warm-up' && run > 0) break;
    const proxy = await throttlingProxy(site.url, mode);
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    const client = await page.target().createCDPSession();
    await client.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
    await page.goto(proxy.url, { waitUntil: 'domcontentloaded', timeout: 120000 });
    page.on('pageerror', (e) => console.log('page error:', e.message));
    page.on('requestfailed', (r) => console.log('failed:', r.url(), r.failure()?.errorText));
    try {
      await page.waitForFunction(() => window.noctivisora && noctivisora.timing.firstFrame > 0,
                                 { timeout: 60000, polling: 20 });
    } catch (error) {
      console.log(`${mode}: no title:`, await page.evaluate(() =>
        [window.noctivisora?.state, document.getElementById('failure').textContent]));
      throw error;
    }
    const title = await page.evaluate(() => noctivisora.timing.firstFrame);
    try {
      await page.waitForFunction(() => noctivisora.offlineReady, { timeout: 60000, polling: 50 });
    } catch (error) {
      console.log(`${mode}: no offline copy after a minute: ${await page.evaluate(() => document.getElementById('note').textContent)}`);
    }
    times.push(title);
    sizes.push(proxy.bytes());
    await context.close();
    proxy.server.close();
  }
  if (mode === 'warm-up') continue;
  console.log(`${mode.padEnd(4)}: title after ${(median(times) / 1000).toFixed(2)} s ` +
              `(runs ${times.map((t) => (t / 1000).toFixed(2)).join(', ')}), ` +
              `first visit ${(median(sizes) / 1024).toFixed(0)} KB on the wire`);
}
await browser.close();
site.server.close();
