// Links to a chart: the page opened at a link types the observation at the
// program's own entry and draws the native replay's chart; the share button's
// link draws it again; "now, here" takes the device's clock and position, and
// a refused position opens the place search, whose gazetteer is fetched only
// then.
import { after, afterEach, before, beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { startServer } from '../../scripts/serve-web.mjs';
import { differences, launch, nativeBuild, newTab, runNativeReplay, webBuild } from './support.mjs';

let browser, server, url, origin, KnownDevices;

before(async () => {
  ({ server, url } = await startServer(path.join(webBuild, 'site')));
  origin = new URL(url).origin;
  ({ KnownDevices } = await import('puppeteer-core'));
});
after(() => {
  if (server) server.close();
});
// A browser for each test: headless Chromium here drops its session (no
// crash report) after some dozens of this file's contexts, while each test
// alone passes, so no test depends on how many came before it.
beforeEach(async () => { browser = await launch(); });
afterEach(async () => {
  if (browser) await browser.close().catch(() => {});
  browser = null;
});

const typed = (values) => `WAIT 2500 SPACE ${values.map((v) => `"${v}" ENTER`).join(' ')} SNAP chart`;
const madridKeys = typed(['5', '3', '1988', '21', '30', '40', '25', '3', '41']);
const sydneyKeys = typed(['15', '7', '2025', '20', '10', '-33', '52', '-151', '12']);

// A page of its own context, the requests it makes recorded.
async function newPage({ clock, permissions, position, device } = {}) {
  const context = await browser.createBrowserContext();
  if (permissions) await context.overridePermissions(origin, permissions);
  const page = await newTab(context);
  if (device) await page.emulate(device);
  else await page.setViewport({ width: 1024, height: 768 });
  page.errors = [];
  page.requests = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.on('request', (request) => page.requests.push(new URL(request.url()).pathname));
  if (position) await page.setGeolocation(position);
  if (clock) {
    // The device's clock set to a moment: Date runs on from it.
    await page.evaluateOnNewDocument((at) => {
      const offset = at - Date.now();
      const RealDate = Date;
      class ShiftedDate extends RealDate {
        constructor(...args) { super(...(args.length ? args : [RealDate.now() + offset])); }
        static now() { return RealDate.now() + offset; }
      }
      window.Date = ShiftedDate;
    }, clock);
  }
  return page;
}

// Waits, in real time, until the chart is on screen and the program waits.
async function chartShown(page) {
  await page.waitForFunction(
    () => window.noctivisora && noctivisora.state === 'waiting' && noctivisora.pendingKeys === 0 &&
          noctivisora.text.includes('PULSA LA TECLA M PARA VER EL MENU DE OPCIONES'),
    { polling: 20 });
}

test('links: the typical run and a southern sky draw the native replay\'s chart', async () => {
  const cases = [
    ['madrid', madridKeys, '?fecha=1988-03-05&hora=21:30&lat=40:25&lon=-3:41'],
    ['sydney', sydneyKeys, '?fecha=2025-07-15&hora=20:10&lat=-33:52&lon=151:12'],
    // 20:10 solar at 151 12' E is 10:05:12 UT.
    ['sydney', sydneyKeys, '?utc=2025-07-15T10:05:12Z&lat=-33:52&lon=151:12'],
  ];
  for (const [name, keys, query] of cases) {
    const native = runNativeReplay(name, keys);
    const page = await newPage();
    await page.goto(url + query);
    await chartShown(page);
    assert.deepEqual(await differences(page, native, 'chart'), [], query);
    assert.deepEqual(await page.evaluate(() => noctivisora.keysDelivered), [], 'keys came from the page');
    assert.deepEqual(page.errors, []);
    await page.browserContext().close();
  }
});

test('links: on the virtual clock too, the chart is there once the title has passed', async () => {
  const native = runNativeReplay('madrid', madridKeys);
  const page = await newPage();
  await page.goto(url + '?clock=virtual&fecha=1988-03-05&hora=21:30&lat=40:25&lon=-3:41');
  await page.waitForFunction(() => window.noctivisora && noctivisora.state !== 'loading',
                             { polling: 20 });
  await page.evaluate(() => { noctivisora.wait(2500); noctivisora.snap('chart'); });
  await page.waitForFunction(() => noctivisora.snapshots.includes('chart') && noctivisora.state === 'held',
                             { polling: 10 });
  assert.deepEqual(await differences(page, native, 'chart'), []);
  await page.browserContext().close();
});

test('links: the tests\' virtual clock is no visitor\'s: without automation the page runs in real time', async () => {
  const page = await newPage();
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(Navigator.prototype, 'webdriver', { get: () => false });
  });
  await page.goto(url + '?clock=virtual');
  // The title's pause passes by itself, as for any visitor.
  await page.waitForFunction(() => window.noctivisora && noctivisora.text.includes('PULSA LA TECLA ESCAPE'),
                             { polling: 20 });
  await page.browserContext().close();
});

test('links: the single-file page opened from disk takes its link too', async () => {
  const native = runNativeReplay('sydney', sydneyKeys);
  const page = await newPage();
  const file = path.join(webBuild, 'single', 'noctivisora.html');
  await page.goto(pathToFileURL(file).href + '?fecha=2025-07-15&hora=20:10&lat=-33:52&lon=151:12');
  await chartShown(page);
  assert.deepEqual(await differences(page, native, 'chart'), []);
  assert.equal(await page.$eval('[data-action="share"]', (b) => b.disabled), false);
  await page.browserContext().close();
});

test('links: a place by name, fetched only for it; a wrong value is named', async () => {
  const native = runNativeReplay('madrid-place', 'SNAP chart', '',
                                 ['--date', '1988-03-05', '--time', '21:30', '--lat', '40:25', '--lon', '-3:42']);
  const page = await newPage();
  await page.goto(url + '?fecha=1988-03-05&hora=21:30&lugar=' + encodeURIComponent('Madrid, ES'));
  await chartShown(page);
  assert.deepEqual(await differences(page, native, 'chart'), []);
  assert.ok(page.requests.includes('/LUGARES'), 'the gazetteer was not fetched');

  // A day February does not have: named, and the page starts at its first page.
  const wrong = await newPage();
  await wrong.goto(url + '?fecha=1988-02-30&hora=21:30&lat=40:25&lon=-3:41');
  await wrong.waitForFunction(() => window.noctivisora && noctivisora.text.includes('PULSA LA TECLA ESCAPE'),
                              { polling: 20 });
  const problem = await wrong.$eval('#link-problem', (e) => [e.hidden, e.textContent]);
  assert.equal(problem[0], false);
  assert.match(problem[1], /fecha=1988-02-30: ese mes tiene 29 días$/);
  assert.ok(!wrong.requests.includes('/LUGARES'), 'the gazetteer was fetched at load');
  const ambiguous = await newPage();
  await ambiguous.goto(url + '?fecha=1988-03-05&hora=21:30&lugar=Valencia');
  await ambiguous.waitForFunction(() => !document.getElementById('link-problem').hidden,
                                  { polling: 20 });
  assert.match(await ambiguous.$eval('#link-problem', (e) => e.textContent),
               /lugar=Valencia: hay varios lugares con ese nombre: añade el código del país tras una coma, como «Valencia, VE»$/);
  for (const p of [page, wrong, ambiguous]) await p.browserContext().close();
});

test('links: a wrong value is named in Spanish, a long one cut to a line', async () => {
  // The long link from disk: a web server refuses a request line that long.
  const single = pathToFileURL(path.join(webBuild, 'single', 'noctivisora.html')).href;
  const long = '1'.repeat(200000);
  const cases = [
    [url, '?fecha=--hora&hora=21:30&lat=40:25&lon=-3:41',
     /: falta el valor de fecha= \(«--hora» es una opción del programa\)$/],
    [url, '?fecha=1988-03-05&hora=21:30&lat=40:25&lon=-3:41&lat=-33:52', /: lat= está dos veces en el enlace$/],
    [url, '?fecha=1988-03-05&hora=21:30&lugar=' + encodeURIComponent('Madrid, EP'),
     /: lugar=Madrid, EP: ningún lugar de la lista está en el país EP \(escribe el código de dos letras del país, como ES o MX\)$/],
    // Every reason's pattern reads the message once: no pattern takes time
    // that grows with the square of the value's length.
    [single, `?fecha=1988-03-05&hora=21:30&lat=${long}&lon=-3:41`,
     new RegExp(`: lat=${'1'.repeat(36)}… escribe grados y minutos, así: 40:25 o -3:41$`)],
  ];
  for (const [where, query, said] of cases) {
    const page = await newPage();
    await page.goto(where + query);
    await page.waitForFunction(() => !document.getElementById('link-problem').hidden, { polling: 20 });
    const text = await page.$eval('#link-problem', (e) => e.textContent);
    assert.match(text, said, query.slice(0, 80));
    assert.ok(text.length < 200, `${text.length} characters shown`);
    await page.browserContext().close();
  }
});

test('share: the link of the chart on screen, opened anew, draws the same chart', async () => {
  const native = runNativeReplay('sydney', sydneyKeys);
  const page = await newPage();
  await page.goto(url + '?fecha=2025-07-15&hora=20:10&lat=-33:52&lon=151:12');
  await page.waitForFunction(() => window.noctivisora && noctivisora.text.includes('FECHA'),
                             { polling: 20 });
  await chartShown(page);
  assert.equal(await page.$eval('[data-action="share"]', (b) => b.disabled), false);
  await page.click('[data-action="share"]');
  const [hidden, href, text] = await page.$eval('#share-link', (a) => [a.hidden, a.href, a.textContent]);
  assert.equal(hidden, false);
  const base = new URL(url);
  assert.equal(href, `${base.origin}${base.pathname}?fecha=2025-07-15&hora=20:10&lat=-33:52&lon=151:12`);
  assert.equal(text, href);
  // In the menu there is no chart to share (the keys go to the screen again:
  // the pressed button keeps the focus and would take them).
  await page.focus('#screen');
  await page.keyboard.press('m');
  await page.waitForFunction(() => noctivisora.text.includes('PULSA LA OPCION ELEGIDA'), { polling: 20 });
  assert.equal(await page.$eval('[data-action="share"]', (b) => b.disabled), true);

  const again = await newPage();
  await again.goto(href);
  await chartShown(again);
  assert.deepEqual(await differences(again, native, 'chart'), []);
  for (const p of [page, again]) await p.browserContext().close();
});

test('share: a precise chart\'s link names its sky; a link\'s sky holds for its visit only', async () => {
  const sydney = '?fecha=2025-07-15&hora=20:10&lat=-33:52&lon=151:12';
  const precise = runNativeReplay('sydney-precise', sydneyKeys, '', ['--precise']);
  const classic = runNativeReplay('sydney', sydneyKeys);
  const page = await newPage();
  const context = page.browserContext();
  await page.goto(url + sydney + '&precise=1');
  await chartShown(page);
  assert.deepEqual(await differences(page, precise, 'chart'), []);
  await page.click('[data-action="share"]');
  assert.equal(new URL(await page.$eval('#share-link', (a) => a.href)).search, sydney + '&precise=1');
  const pressed = (tab) => tab.$eval('[data-action="precise"]', (b) => b.getAttribute('aria-pressed'));

  // Nothing was kept: in the same browser the link without it is the classic chart.
  const plain = await newTab(context);
  await plain.goto(url + sydney);
  await chartShown(plain);
  assert.deepEqual(await differences(plain, classic, 'chart'), []);
  assert.equal(await pressed(plain), 'false');
  // The sky chosen on the page is kept for the page, not for a link's chart.
  await plain.click('[data-action="precise"]');
  const linked = await newTab(context);
  await linked.goto(url + sydney);
  await chartShown(linked);
  assert.deepEqual(await differences(linked, classic, 'chart'), []);
  const bare = await newTab(context);
  await bare.goto(url);
  await bare.waitForFunction(() => window.noctivisora && noctivisora.state !== 'loading');
  assert.equal(await pressed(bare), 'true');
  await context.close();
});

test('now, here: the device clock and position; refused, the place search', async () => {
  // 21:45:00 UT in Madrid (40 25' N, 3 41' W) is 21:30 solar.
  const clock = Date.UTC(1988, 2, 5, 21, 45, 0);
  const native = runNativeReplay('madrid', madridKeys);
  const page = await newPage({ clock, permissions: ['geolocation'],
                               position: { latitude: 40.4167, longitude: -3.6833 } });
  // The device's zone goes with its clock: Spain's, whose official time the panel gives.
  await page.emulateTimezone('Europe/Madrid');
  await page.goto(url);
  await page.waitForFunction(() => window.noctivisora && noctivisora.state !== 'loading',
                             { polling: 20 });
  await Promise.all([page.waitForNavigation(), page.click('[data-action="now"]')]);
  assert.match(page.url(), /\?utc=1988-03-05T21:45:\d\dZ&lat=40:25&lon=-3:41&zona=Europe\/Madrid$/);
  await chartShown(page);
  assert.deepEqual(await differences(page, native, 'chart'), []);
  assert.ok(!page.requests.includes('/LUGARES'), 'the gazetteer was fetched');

  // No permission: the search opens; the gazetteer comes with its first use.
  const refused = await newPage({ clock, permissions: [], device: KnownDevices['Pixel 5'] });
  await refused.emulateTimezone('Europe/Madrid');
  await refused.goto(url);
  await refused.waitForFunction(() => window.noctivisora && noctivisora.state !== 'loading',
                                { polling: 20 });
  assert.ok(!refused.requests.includes('/LUGARES'), 'the gazetteer was fetched at load');
  await refused.click('[data-action="now"]');
  await refused.waitForFunction(() => document.activeElement.id === 'place-search' &&
                                      document.getElementById('observation').classList.contains('searching'),
                                { polling: 20 });
  assert.match(await refused.$eval('#link-problem', (e) => e.textContent), /busca tu lugar/);
  // Typed as a person types: a click in the field, then the keys (the program gets none).
  await refused.click('#place-search');
  await refused.keyboard.type('cadiz');
  assert.equal(await refused.evaluate(() => document.activeElement.id), 'place-search');
  assert.deepEqual(await refused.evaluate(() => noctivisora.keysDelivered), []);
  await refused.waitForFunction(() => [...document.querySelectorAll('#place-suggestions [role="option"]')]
    .some((b) => b.textContent === 'Cádiz (ES)'), { polling: 20 });
  assert.ok(refused.requests.includes('/LUGARES'));
  const choice = await refused.$$eval('#place-suggestions [role="option"]', (bs) => bs.map((b) => b.textContent));
  const index = choice.indexOf('Cádiz (ES)');
  await Promise.all([refused.waitForNavigation(),
                     refused.evaluate((i) => document.querySelectorAll('#place-suggestions [role="option"]')[i].click(), index)]);
  // Cádiz: 36 32' N, 6 17' W; 21:45 UT there is 21:20 solar.
  assert.match(refused.url(), /\?utc=1988-03-05T21:45:\d\dZ&lat=36:32&lon=-6:17&zona=Europe\/Madrid$/);
  await chartShown(refused);
  const cadiz = runNativeReplay('cadiz', 'SNAP chart', '',
                                ['--date', '1988-03-05', '--time', '21:20', '--lat', '36:32', '--lon', '-6:17']);
  assert.deepEqual(await differences(refused, cadiz, 'chart'), []);
  for (const p of [page, refused]) await p.browserContext().close();
});

test('phone: the controls fit beside the key bar, upright and sideways, big enough to tap', async () => {
  const device = KnownDevices['Pixel 5'];
  // Then with the place search in use: its date and time fields show too.
  const states = [['shared', []], ['searching', ['#clock-date', '#clock-time']]];
  for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }]) {
    const page = await newPage({ device });
    await page.setViewport({ ...device.viewport, ...viewport, isLandscape: viewport.width > viewport.height });
    await page.goto(url + '?fecha=1988-03-05&hora=21:30&lat=40:25&lon=-3:41');
    await chartShown(page);
    await page.click('[data-action="share"]');
    for (const [state, fields] of states) {
      if (state === 'searching') await page.focus('#place-search');
      const layout = await page.evaluate((fields) => {
        const box = (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; };
        const controls = ['[data-action="now"]', '[data-action="share"]', '#place-search', ...fields]
          .map((s) => [s, box(document.querySelector(s))]);
        const others = [...document.querySelectorAll('#keybar button, #tools button, h1')]
          .map((e) => [e.textContent, box(e)]);
        return {
          controls,
          others,
          screen: box(document.getElementById('screen')),
          keybar: document.getElementById('keybar').hidden,
          link: box(document.getElementById('share-link')),
          fits: document.scrollingElement.scrollHeight <= innerHeight &&
                document.scrollingElement.scrollWidth <= innerWidth,
          height: innerHeight, width: innerWidth,
        };
      }, fields);
      const name = `${viewport.width}x${viewport.height} ${state}`;
      assert.equal(layout.keybar, false, `${name}: no key bar`);
      assert.ok(layout.fits, `${name}: the page scrolls`);
      const overlaps = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      for (const [selector, r] of [...layout.controls, ['#share-link', layout.link]]) {
        assert.ok(!overlaps(r, layout.screen), `${name}: ${selector} covers the screen`);
        assert.ok(r.y + r.h <= layout.height && r.x + r.w <= layout.width, `${name}: ${selector} is off the page`);
      }
      for (const [what, r] of layout.others) {
        assert.ok(!overlaps(r, layout.screen), `${name}: the screen covers ${what}`);
      }
      for (const [selector, r] of layout.controls) {
        assert.ok(r.w >= 44 && r.h >= 44, `${name}: ${selector} is ${r.w} x ${r.h}`);
      }
      assert.ok(layout.screen.w >= 280, `${name}: the screen shrank to ${layout.screen.w}`);
    }
    await page.browserContext().close();
  }
});

test('search: the suggestions are the exporter\'s --places matches, best first; a link\'s place is its --place', async () => {
  const chart = path.join(nativeBuild, 'src', 'noctivisora-chart');
  const page = await newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.noctivisora && noctivisora.state !== 'loading',
                             { polling: 20 });
  for (const query of ['cadiz', 'Santiago, ES', 'LODZ', 'vitoria', 'ciudad de mex', 'sao paulo',
                       'havana', 'new y', 'Zürich', 'San José, cr']) {
    const expected = execFileSync(chart, ['--places', query], { encoding: 'utf8' })
      .split('\n').filter((l) => l).slice(0, 5)
      .map((l) => { const [name, country] = l.split('\t'); return `${name} (${country})`; });
    await page.$eval('#place-search', (e) => { e.value = ''; });
    await page.click('#place-search');
    await page.keyboard.type(query);
    await page.waitForFunction((n) => document.querySelectorAll('#place-suggestions [role="option"]').length === n,
                               { polling: 20 }, expected.length);
    const shown = await page.$$eval('#place-suggestions [role="option"]', (bs) => bs.map((b) => b.textContent));
    assert.deepEqual(shown, expected, query);
  }
  // A link's lugar= is found by the page (the program in it has no
  // gazetteer): the place the exporter's --place takes, or its reason why not.
  // The one rule of both: namesakes go to the accents typed, then to Spain
  // and the Spanish-speaking countries; blanks around a name do not count.
  for (const query of ['Madrid', 'london', 'Cordoba, AR', 'vitoria', 'Valencia', 'Córdoba', 'Columbus',
                       'Springfield, US', 'Atlantis', 'Valencia, FR', 'cadiz', 'Ca\u0301diz, ES',
                       'Madrid\t', 'toledo', 'Mérida', 'leon', 'Madrid, EP']) {
    const found = await page.evaluate((q) => noctivisoraLink.findPlace(q), query);
    let refusal = null;
    try {
      execFileSync(chart, ['--place', query, '--date', '1988-03-05', '--time', '21:30', '--csv', '-'],
                   { encoding: 'utf8', stdio: ['ignore', 'ignore', 'pipe'] });
    } catch (error) {
      refusal = error.stderr;
    }
    if (refusal === null) {
      const [, , lat, lon] = execFileSync(chart, ['--places', query], { encoding: 'utf8' }).split('\n')[0].split('\t');
      assert.deepEqual([found.lat.toFixed(4), found.lon.toFixed(4)],
                       [Number(lat).toFixed(4), Number(lon).toFixed(4)], query);
    } else {
      assert.ok(found.why, `${query}: the exporter refuses it, the page took it`);
      assert.ok(refusal.startsWith(`noctivisora-chart: --place ${query}: ${found.why}`), `${query}: ${refusal}`);
    }
  }
  await page.browserContext().close();
});
