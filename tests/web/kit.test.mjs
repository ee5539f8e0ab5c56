// The page's printable planisphere in headless Chromium: before a chart the
// button says what it needs; with the typical run's chart on the screen it
// downloads the wheel and the holder for 40° 25′ N, the same documents as the
// native exporter writes, and the program goes on undisturbed. The kit's
// module is fetched only then, never on the page's first load; the
// single-file page carries its own copy.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { startServer } from '../../scripts/serve-web.mjs';
import {
  differences, launch, openPage, parseKeys, plainName, runNativeReplay, runVirtual, tempFolder,
  until, webBuild,
} from './support.mjs';

let browser, server, url;

before(async () => {
  ({ server, url } = await startServer(path.join(webBuild, 'site')));
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

const toChart = 'WAIT 2500 SPACE "5" ENTER "3" ENTER "1988" ENTER "21" ENTER "30" ENTER ' +
                '"40" ENTER "25" ENTER "3" ENTER "41" ENTER SNAP chart';

// The kit's module among the files the page has fetched.
async function kitFetched(page) {
  const fetched = await page.evaluate(() => performance.getEntriesByType('resource')
    .map((entry) => new URL(entry.name).pathname.split('/').pop()));
  return fetched.map(plainName).filter((name) => name.startsWith('noctivisora-kit.')).sort();
}

// The pictures in a download folder, at once or, given a count, once there are
// that many.
const svgs = (folder) => fs.readdirSync(folder).filter((f) => f.endsWith('.svg')).sort();
async function downloaded(folder, count) {
  return until(() => svgs(folder).length >= count && svgs(folder), `${count} downloaded pages`);
}

test('the printable planisphere for the latitude on the screen', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, url + '?clock=virtual');
  const downloads = tempFolder('kit-download');
  const client = await browser.target().createCDPSession();
  await client.send('Browser.setDownloadBehavior',
                    { behavior: 'allow', downloadPath: downloads, browserContextId: context.id });

  // The title is on the screen, no chart yet: a note, nothing downloaded.
  await page.evaluate(() => noctivisora.snap('title'));
  await page.waitForFunction(() => noctivisora.state === 'held');
  await page.click('[data-action="kit"]');
  assert.match(await page.$eval('#note', (n) => n.textContent), /Dibuja primero el mapa/);
  // (A download started by it would also show among the two pages below.)
  assert.deepEqual(svgs(downloads), []);
  assert.deepEqual(await kitFetched(page), [], 'the kit was fetched before a chart');
  await page.focus('#screen');

  const native = runNativeReplay('kit', `${toChart} "M" SNAP menu`);
  const { problems } = await runVirtual(page, parseKeys(toChart), native, { ending: false });
  assert.deepEqual(problems, []);
  await page.click('[data-action="kit"]');
  const files = await downloaded(downloads, 2);
  assert.deepEqual(files, ['planisferio-40N25-soporte.svg', 'planisferio-40N25.svg']);
  assert.deepEqual(await kitFetched(page), ['noctivisora-kit.js', 'noctivisora-kit.wasm']);

  // The same pages as the exporter's for that latitude.
  const exporter = path.join(process.env.NV_BUILD, 'src', 'noctivisora-chart');
  const own = tempFolder('kit-native');
  execFileSync(exporter, ['--planisphere', '--lat', '40:25', '--svg', path.join(own, 'kit.svg')]);
  assert.equal(fs.readFileSync(path.join(downloads, files[1]), 'utf8'),
               fs.readFileSync(path.join(own, 'kit.svg'), 'utf8'));
  assert.equal(fs.readFileSync(path.join(downloads, files[0]), 'utf8'),
               fs.readFileSync(path.join(own, 'kit-soporte.svg'), 'utf8'));

  // The program goes on as the native one: M opens the same menu.
  const delivered = await page.evaluate(() => noctivisora.keysDelivered.length);
  await page.focus('#screen');
  await page.keyboard.press('KeyM');
  await page.waitForFunction((n) => noctivisora.keysDelivered.length > n, { polling: 5 },
                             delivered);
  await page.evaluate(() => noctivisora.snap('menu'));
  await page.waitForFunction(() => noctivisora.snapshots.includes('menu') &&
                                   noctivisora.state === 'held');
  assert.deepEqual(await differences(page, native, 'menu'), []);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('the single-file page makes the same kit from the module it carries', async () => {
  const context = await browser.createBrowserContext();
  const file = path.join(webBuild, 'single', 'noctivisora.html');
  const page = await openPage(context, `file://${file}?clock=virtual`);
  const downloads = tempFolder('kit-single');
  const client = await browser.target().createCDPSession();
  await client.send('Browser.setDownloadBehavior',
                    { behavior: 'allow', downloadPath: downloads, browserContextId: context.id });
  const native = runNativeReplay('kit-single', toChart);
  const { problems } = await runVirtual(page, parseKeys(toChart), native, { ending: false });
  assert.deepEqual(problems, []);
  await page.click('[data-action="kit"]');
  const files = await downloaded(downloads, 2);
  assert.deepEqual(files, ['planisferio-40N25-soporte.svg', 'planisferio-40N25.svg']);
  const own = tempFolder('kit-single-native');
  execFileSync(path.join(process.env.NV_BUILD, 'src', 'noctivisora-chart'),
               ['--planisphere', '--lat', '40:25', '--svg', path.join(own, 'kit.svg')]);
  assert.equal(fs.readFileSync(path.join(downloads, files[1]), 'utf8'),
               fs.readFileSync(path.join(own, 'kit.svg'), 'utf8'));
  assert.deepEqual(page.errors, []);
  await context.close();
});
