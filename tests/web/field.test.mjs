// The page in the field: by touch alone on a phone, offline after one visit,
// in red night colours, and in the precise sky.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { startServer } from '../../scripts/serve-web.mjs';
import {
  chromiumOnly, differences, launch, newTab, openPage, parseKeys, readPng, runNativeReplay, runVirtual, webBuild,
} from './support.mjs';

let browser, server, url, KnownDevices;

before(async () => {
  ({ server, url } = await startServer(path.join(webBuild, 'site')));
  browser = await launch();
  ({ KnownDevices } = await import('puppeteer-core'));
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

const values = ['5', '3', '1988', '21', '30', '40', '25', '3', '41'];
const typicalToChart = `WAIT 2500 SPACE ${values.map((v) => `"${v}" ENTER`).join(' ')} SNAP chart`;

// Every control that shows is at least 44 x 44 CSS px and inside the
// viewport, and the page does not scroll.
async function everyControlFits(page, what) {
  const controls = await page.$$eval('button, [role="button"], input:not(#typing)', (all) => all
    .filter((b) => b.getClientRects().length > 0)
    .map((b) => {
      const r = b.getBoundingClientRect();
      return { name: b.dataset.key || b.dataset.action || b.id || b.textContent, w: r.width, h: r.height,
               inside: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight };
    }));
  assert.ok(controls.length >= 20, `${what}: only ${controls.length} controls shown`);
  for (const c of controls) {
    assert.ok(c.w >= 44 && c.h >= 44, `${what}: ${c.name} is ${c.w} x ${c.h}`);
    assert.ok(c.inside, `${what}: ${c.name} is outside the viewport`);
  }
  assert.ok(await noScrolling(page), `${what}: the page scrolls`);
}

async function noScrolling(page) {
  return page.evaluate(() => document.scrollingElement.scrollHeight <= innerHeight &&
                             document.scrollingElement.scrollWidth <= innerWidth);
}

// Touch is simulated over the DevTools protocol only.
test('phone: by touch alone, the typical values reach the chart', { skip: chromiumOnly }, async () => {
  const native = runNativeReplay('phone', typicalToChart);
  const context = await browser.createBrowserContext();
  const page = await newTab(context);
  await page.emulate(KnownDevices['Pixel 5']);
  await page.goto(url + '?clock=virtual');
  await page.waitForFunction(() => window.noctivisora && noctivisora.state !== 'loading');

  assert.equal(await page.$eval('#keybar', (e) => e.hidden), false, 'no key bar on a phone');
  const sizes = await page.$$eval('#keybar button', (bs) => bs.map((b) => {
    const r = b.getBoundingClientRect();
    return [b.dataset.key, r.width, r.height];
  }));
  assert.deepEqual(sizes.map(([k]) => k),
                   ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '-', '.',
                    'Escape', 'Backspace', 'ArrowLeft', 'ArrowUp', 'ArrowDown', 'ArrowRight',
                    'm', 's', 'n', 'f', 'Enter']);
  await everyControlFits(page, 'portrait');

  // Tapping the screen opens the system keyboard: the text field takes the focus.
  await page.tap('#screen');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');

  let delivered = 0;
  const typed = async (action) => {
    await action();
    await page.waitForFunction((n) => noctivisora.keysDelivered.length > n, { polling: 5 }, delivered);
    delivered += 1;
  };
  await page.evaluate(() => noctivisora.wait(2500));
  await typed(() => page.keyboard.sendCharacter(' '));
  for (const value of values) {
    for (const ch of value) await typed(() => page.keyboard.sendCharacter(ch));
    await typed(() => page.tap('[data-key="Enter"]'));
  }
  assert.equal(await page.$eval('#typing', (e) => e.value), '', 'the field is emptied');
  await page.evaluate(() => noctivisora.snap('chart'));
  await page.waitForFunction(() => noctivisora.state === 'held' && noctivisora.snapshots.includes('chart'));
  assert.deepEqual(await differences(page, native, 'chart'), []);
  assert.deepEqual(await page.evaluate(() => noctivisora.keysDelivered),
                   parseKeys(typicalToChart).filter((s) => s.kind === 'key').map((s) => s.code));

  // Landscape fits as well, the screen as tall as the viewport.
  const device = KnownDevices['Pixel 5'];
  for (const [width, height] of [[device.viewport.height, device.viewport.width], [844, 390]]) {
    await page.setViewport({ ...device.viewport, width, height, isLandscape: true });
    await everyControlFits(page, `landscape ${width} x ${height}`);
    const screen = await page.$eval('#screen', (e) => e.getBoundingClientRect().toJSON());
    assert.ok(screen.height >= height - 2 && Math.abs(screen.width - (screen.height * 4) / 3) < 2,
              `landscape ${width} x ${height}: the screen is ${screen.width} x ${screen.height}`);
  }

  // A hardware key hides the bar; the Teclas button brings it back.
  await page.keyboard.press('Shift');
  assert.equal(await page.$eval('#keybar', (e) => e.hidden), true);
  await page.tap('[data-action="keys"]');
  assert.equal(await page.$eval('#keybar', (e) => e.hidden), false);
  await context.close();
});

test('offline: after one visit the page starts and runs with the server stopped', async () => {
  const native = runNativeReplay('offline', `SNAP title ${typicalToChart}`);
  const own = await startServer(path.join(webBuild, 'site'));
  const context = await browser.createBrowserContext();
  const page = await openPage(context, own.url + '?clock=virtual');
  await page.waitForFunction(() => noctivisora.offlineReady && navigator.serviceWorker.controller);
  assert.match(await page.$eval('#note', (e) => e.textContent), /sin conexión/);
  // The note goes after a few seconds.
  await page.waitForFunction(() => document.getElementById('note').hidden);

  await new Promise((resolve) => {
    own.server.close(resolve);
    own.server.closeAllConnections();
  });
  await page.reload();
  await page.waitForFunction(() => window.noctivisora && noctivisora.state !== 'loading');
  const { problems, compared } = await runVirtual(page, parseKeys(`SNAP title ${typicalToChart}`),
                                                  native, { ending: false });
  assert.deepEqual(problems, []);
  assert.deepEqual(compared, ['title', 'chart']);
  // Said once only.
  assert.doesNotMatch(await page.$eval('#note', (e) => e.textContent), /sin conexión/);
  await context.close();
});

test('offline: a first visit by a place\'s link keeps the gazetteer, by a clock time at a position the zone grid, for the same link offline', async () => {
  const cases = [
    ['LUGARES', '?fecha=1988-03-05&hora=21:30&lugar=' + encodeURIComponent('Madrid, ES'),
     ['--date', '1988-03-05', '--time', '21:30', '--lat', '40:25', '--lon', '-3:42']],
    ['ZONAS', '?fecha=2027-01-15&reloj=21:00&lat=-34:36&lon=-58:23',
     ['--date', '2027-01-15', '--clock', '21:00', '--lat', '-34:36', '--lon', '-58:23']],
  ];
  for (const [file, query, options] of cases) {
    const native = runNativeReplay(`offline-${file}`, 'SNAP chart', '', options);
    const own = await startServer(path.join(webBuild, 'site'));
    const context = await browser.createBrowserContext();
    const page = await newTab(context);
    const chart = () => page.waitForFunction(() => window.noctivisora && noctivisora.state === 'waiting' &&
      noctivisora.text.includes('PULSA LA TECLA M PARA VER EL MENU DE OPCIONES'), { polling: 20 });
    await page.goto(own.url + query);
    await chart();
    await page.waitForFunction(() => noctivisora.offlineReady && navigator.serviceWorker.controller);
    // The file was fetched before the worker answered the page: kept all the same.
    await page.waitForFunction(async (name) => {
      for (const cache of await caches.keys()) {
        if (await (await caches.open(cache)).match(name)) return true;
      }
      return false;
    }, { polling: 100 }, file);
    await new Promise((resolve) => {
      own.server.close(resolve);
      own.server.closeAllConnections();
    });
    await page.reload();
    await chart();
    assert.deepEqual(await differences(page, native, 'chart'), [], query);
    await context.close();
  }
});

test('night: every colour a red of its brightness, in the canvas; remembered', async () => {
  const native = runNativeReplay('night', 'WAIT 2500 SNAP firstpage');
  const context = await browser.createBrowserContext();
  const page = await openPage(context, url + '?clock=virtual');
  await runVirtual(page, parseKeys('WAIT 2500 SNAP firstpage'), native, { ending: false });
  await page.click('[data-action="night"]');
  const shown = Buffer.from(await page.evaluate(() => noctivisora.pixels()), 'base64');
  const png = readPng(path.join(native, 'firstpage.png'));
  const reds = new Map();  // colour as drawn -> red shown
  for (let i = 0; i < 640 * 200; ++i) {
    assert.ok(shown[i * 4 + 1] === 0 && shown[i * 4 + 2] === 0, `pixel ${i} is not red`);
    const colour = png.rgb.readUIntBE(i * 3, 3);
    if (!reds.has(colour)) reds.set(colour, shown[i * 4]);
    assert.equal(shown[i * 4], reds.get(colour), `colour ${colour.toString(16)} shown as two reds`);
  }
  assert.ok(reds.size >= 3, `only ${reds.size} colours on the first page`);
  const brightness = (c) => 0.299 * (c >> 16) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255);
  const byBrightness = [...reds.keys()].sort((a, b) => brightness(a) - brightness(b));
  for (let i = 1; i < byBrightness.length; ++i) {
    assert.ok(reds.get(byBrightness[i - 1]) < reds.get(byBrightness[i]),
              'the order of brightness is not kept');
  }
  assert.equal(await page.evaluate(() => document.body.classList.contains('night')), true);
  // The same reds as the replay's night switch.
  const nightNative = runNativeReplay('night-red', 'WAIT 2500 SNAP firstpage', '', ['--night']);
  assert.deepEqual(await differences(page, nightNative, 'firstpage'), []);
  // All sixteen colours of the palette: sixteen reds in the same order.
  const palette = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];
  const paletteReds = await page.evaluate((p) => p.map((c) => noctivisora.nightRed(c)), palette);
  const order = palette.map((c, i) => i).sort((a, b) => brightness(palette[a]) - brightness(palette[b]));
  for (let i = 1; i < order.length; ++i) {
    assert.ok(paletteReds[order[i - 1]] < paletteReds[order[i]],
              `${palette[order[i - 1]].toString(16)} and ${palette[order[i]].toString(16)}`);
  }
  assert.equal(paletteReds[0], 0);
  assert.equal(paletteReds[15], 255);

  // Remembered on the next visit; Alt+N turns it off, and the colours come back.
  await page.close();
  const again = await openPage(context, url + '?clock=virtual');
  assert.equal(await again.evaluate(() => noctivisora.night), true);
  await runVirtual(again, parseKeys('WAIT 2500 SNAP firstpage'), native, { ending: false });
  await again.keyboard.down('Alt');
  await again.keyboard.press('KeyN');
  await again.keyboard.up('Alt');
  assert.equal(await again.evaluate(() => noctivisora.night), false);
  assert.deepEqual(await differences(again, native, 'firstpage'), []);
  assert.deepEqual(await again.evaluate(() => noctivisora.keysDelivered), []);
  await context.close();
});

test('precise: the toggle draws the chart in the precise sky, as the replay does; remembered', async () => {
  const native = runNativeReplay('precise', typicalToChart, '', ['--precise']);
  const classic = runNativeReplay('classic', typicalToChart);
  const context = await browser.createBrowserContext();
  const page = await openPage(context, url + '?clock=virtual');
  await page.click('[data-action="precise"]');
  assert.equal(await page.$eval('[data-action="precise"]', (b) => b.getAttribute('aria-pressed')), 'true');
  await page.focus('#screen');  // the keys go to the screen again
  const { problems } = await runVirtual(page, parseKeys(typicalToChart), native, { ending: false });
  assert.deepEqual(problems, []);
  assert.notDeepEqual(await differences(page, classic, 'chart'), [], 'the precise chart is the classic one');
  await page.close();

  // The next visit starts in the precise sky; pressed again, the classic chart comes back.
  const again = await openPage(context, url + '?clock=virtual');
  assert.equal(await again.$eval('[data-action="precise"]', (b) => b.getAttribute('aria-pressed')), 'true');
  await again.click('[data-action="precise"]');
  await again.focus('#screen');
  const back = await runVirtual(again, parseKeys(typicalToChart), classic, { ending: false });
  assert.deepEqual(back.problems, []);
  await context.close();

  // precise=1 in the page's link asks for it too, for that visit only.
  const linked = await browser.createBrowserContext();
  const byLink = await openPage(linked, url + '?clock=virtual&precise=1');
  const shown = await runVirtual(byLink, parseKeys(typicalToChart), native, { ending: false });
  assert.deepEqual(shown.problems, []);
  await byLink.close();
  const next = await openPage(linked, url + '?clock=virtual');
  assert.equal(await next.$eval('[data-action="precise"]', (b) => b.getAttribute('aria-pressed')), 'false',
               'the link\'s sky was kept');
  await linked.close();
});
