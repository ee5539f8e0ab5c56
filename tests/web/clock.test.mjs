// The clock on the wall in the page: a link's reloj= (with zona=, or the
// place's zone, or the zone grid's at a position) draws the native replay's
// chart of the same --clock, its panel giving the zone's official time; what
// the browser's zone rules make of a clock time is what the programs make of
// it, refusals in the programs' words; the date and clock-time fields beside
// the place search open the clock's link; "now, here" gives the device's
// zone; the share link of a clock's chart is its clock's and draws it again.
import { after, afterEach, before, beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { startServer } from '../../scripts/serve-web.mjs';
import { chromiumOnly, differences, launch, nativeBuild, newTab, runNativeReplay, webBuild } from './support.mjs';

// The device's zone, for the browser this file launches (it reads TZ).
process.env.TZ = 'Europe/Madrid';

let browser, server, url, origin;

before(async () => {
  ({ server, url } = await startServer(path.join(webBuild, 'site')));
  origin = new URL(url).origin;
});
after(() => {
  if (server) server.close();
});
beforeEach(async () => { browser = await launch(); });
afterEach(async () => {
  if (browser) await browser.close().catch(() => {});
  browser = null;
});

// A page of its own context, the requests it makes recorded; clock: the
// device's clock set to that moment (Date runs on from it).
async function newPage({ clock, permissions, position } = {}) {
  const context = await browser.createBrowserContext();
  if (permissions) await context.overridePermissions(origin, permissions);
  const page = await newTab(context);
  await page.setViewport({ width: 1024, height: 768 });
  page.errors = [];
  page.requests = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.on('request', (request) => page.requests.push(new URL(request.url()).pathname));
  if (position) await page.setGeolocation(position);
  if (clock) {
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

async function chartShown(page) {
  await page.waitForFunction(
    () => window.noctivisora && noctivisora.state === 'waiting' && noctivisora.pendingKeys === 0 &&
          noctivisora.text.includes('PULSA LA TECLA M PARA VER EL MENU DE OPCIONES'),
    { polling: 20 });
}
async function started(page) {
  await page.waitForFunction(() => window.noctivisora && noctivisora.state !== 'loading', { polling: 20 });
}
// The panel's official time: rows 7 to 9 of the screen as the page gives
// them to screen readers.
const panelRows = (page) => page.$$eval('#spoken div', (rows) => rows.slice(6, 9).map((r) => r.textContent));
// The native replay's chart of these observation options.
const nativeChart = (name, options) => runNativeReplay(name, 'SNAP chart', '', options);

const buenosAires = ['--date', '2027-01-15', '--clock', '21:00', '--place', 'Buenos Aires'];
const buenosAiresLink = '?fecha=2027-01-15&reloj=21:00&lugar=Buenos%20Aires';

test('clock links: the native replay\'s chart of the same --clock, the zone\'s official time on the panel', async () => {
  const cases = [
    // [name, link, the replay's options, the panel's rows 7 to 9, file fetched, file not fetched]
    ['buenos-aires', buenosAiresLink, buenosAires,
     ['HORA OFICIAL DEL LUGAR', 'UTC-3', '21 h. , 0 m.'], '/LUGARES', '/ZONAS'],
    ['madrid-july', '?fecha=2027-07-15&reloj=23:00&lugar=Madrid',
     ['--date', '2027-07-15', '--clock', '23:00', '--place', 'Madrid'],
     ['HORA OFICIAL EN ESPAÑA', 'HORARIO DE VERANO', '23 h. , 0 m.'], '/LUGARES', '/ZONAS'],
    ['adelaide', '?fecha=2027-01-15&reloj=22:00&lugar=Adelaide',
     ['--date', '2027-01-15', '--clock', '22:00', '--place', 'Adelaide'],
     ['HORA OFICIAL DEL LUGAR', 'UTC+10:30 VERANO', '22 h. , 0 m.'], '/LUGARES', '/ZONAS'],
    // A bare position: the zone grid's zone, the grid fetched for it alone.
    ['position', '?fecha=2027-01-15&reloj=21:00&lat=-34:36&lon=-58:23',
     ['--date', '2027-01-15', '--clock', '21:00', '--lat', '-34:36', '--lon', '-58:23'],
     ['HORA OFICIAL DEL LUGAR', 'UTC-3', '21 h. , 0 m.'], '/ZONAS', '/LUGARES'],
    // The zone given, and the second reading of an hour that happens twice.
    ['zone', '?fecha=2027-10-31&reloj=01:30%2B01:00&lat=40:25&lon=-3:41&zona=Europe/Lisbon',
     ['--date', '2027-10-31', '--clock', '01:30+01:00', '--lat', '40:25', '--lon', '-3:41', '--zone', 'Europe/Lisbon'],
     ['HORA OFICIAL DEL LUGAR', 'UTC+1 VERANO', '1 h. , 30 m.'], null, '/ZONAS'],
    ['twice', '?fecha=2027-10-31&reloj=02:30%2B01:00&lugar=Madrid',
     ['--date', '2027-10-31', '--clock', '02:30+01:00', '--place', 'Madrid'],
     ['HORA OFICIAL EN ESPAÑA', 'HORARIO DE INVIERNO', '2 h. , 30 m.'], '/LUGARES', '/ZONAS'],
  ];
  for (const [name, link, options, rows, fetched, notFetched] of cases) {
    const native = nativeChart(name, options);
    const page = await newPage();
    await page.goto(url + link);
    await chartShown(page);
    assert.deepEqual(await differences(page, native, 'chart'), [], link);
    assert.deepEqual(await panelRows(page), rows, link);
    if (fetched) assert.ok(page.requests.includes(fetched), `${link}: ${fetched} was not fetched`);
    assert.ok(!page.requests.includes(notFetched), `${link}: ${notFetched} was fetched`);
    assert.deepEqual(page.errors, []);
    await page.browserContext().close();
  }
});

test('clock links: a time the clocks skip or read twice, a zone not known, a clock time without its day, refused in Spanish naming the parameter', async () => {
  const cases = [
    ['?fecha=2027-03-28&reloj=02:30&lugar=Madrid',
     'reloj=02:30: las 02:30 no existen en Europe/Madrid el 2027-03-28: los relojes pasan de las 02:00 a las 03:00'],
    ['?fecha=2027-03-28&reloj=01:30&lat=38:43&lon=-9:8&zona=Europe/Lisbon',
     'reloj=01:30: la 01:30 no existe en Europe/Lisbon el 2027-03-28: los relojes pasan de la 01:00 a las 02:00'],
    ['?fecha=2027-10-31&reloj=02:30&lugar=Madrid',
     'reloj=02:30: las 02:30 pasan dos veces en Europe/Madrid el 2027-10-31: a +02:00 y a +01:00 de UTC; ' +
     'da reloj=02:30+02:00 o reloj=02:30+01:00'],
    ['?fecha=2027-10-31&reloj=02:30%2B03:00&lugar=Madrid',
     'reloj=02:30+03:00: 02:30+03:00 no es una hora de los relojes de Europe/Madrid el 2027-10-31: ' +
     'allí las 02:30 son a +02:00 o a +01:00 de UTC'],
    ['?fecha=2027-01-15&reloj=21:00&lugar=Madrid&zona=Mars/Olympus',
     'zona=Mars/Olympus: no hay ninguna zona horaria con ese nombre'],
    // Names are told apart by their case, as in the tz database.
    ['?fecha=2027-01-15&reloj=21:00&lugar=Madrid&zona=europe/madrid',
     'zona=europe/madrid: no hay ninguna zona horaria con ese nombre'],
    ['?fecha=2027-01-15&hora=21:00&lugar=Madrid&zona=Nowhere',
     'zona=Nowhere: no hay ninguna zona horaria con ese nombre'],
    ['?reloj=21:00&lugar=Madrid', 'reloj=21:00: da el día del reloj con fecha='],
    ['?fecha=2027-01-15&reloj=21:00&hora=21:00&lugar=Madrid', 'reloj= no va con hora= ni utc='],
    ['?fecha=2027-01-15&reloj=21:00&reloj=22:00&lugar=Madrid', 'reloj= está dos veces en el enlace'],
    ['?fecha=2027-01-15&reloj=21:00&lugar=Madrid&zona=Europe/Madrid&zona=UTC', 'zona= está dos veces en el enlace'],
    ['?fecha=2027-01-15&reloj=25:00&lugar=Madrid',
     'reloj=25:00: escribe la hora del reloj como HH:MM o HH:MM:SS, con su diferencia con UTC cuando haga falta, ' +
     'así: 21:00 o 02:30+02:00'],
    // At sea the zone grid knows no zone.
    ['?fecha=2027-01-15&reloj=21:00&lat=0&lon=-30',
     'reloj=21:00: no se conoce la zona horaria de 0:0, -30:0 (norte y este positivos): da la del reloj con zona=, ' +
     'así: zona=Europe/Madrid'],
  ];
  for (const [query, said] of cases) {
    const page = await newPage();
    await page.goto(url + query);
    await page.waitForFunction(() => !document.getElementById('link-problem').hidden, { polling: 20 });
    assert.equal(await page.$eval('#link-problem', (e) => e.textContent),
                 `El enlace no vale y el programa empieza como siempre: ${said}`, query);
    // The program starts as usual, at its first page.
    await page.waitForFunction(() => noctivisora.text.includes('PULSA LA TECLA ESCAPE'), { polling: 20 });
    await page.browserContext().close();
  }
});

test('clock times: the browser\'s zone rules give the programs\' moments and reasons', async () => {
  const chart = path.join(nativeBuild, 'src', 'noctivisora-chart');
  const page = await newPage();
  await page.goto(url);
  await started(page);
  // [zone, date, clock time, the moment (seconds of UT since 1970) or null for a refusal]
  const cases = [
    ['Europe/Madrid', '2027-03-28', '02:30', null],
    ['Europe/Madrid', '2027-03-28', '02:30:15+02:00', null],
    ['Europe/Madrid', '2027-10-31', '02:30', null],
    ['Europe/Madrid', '2027-10-31', '02:30+02:00', Date.UTC(2027, 9, 31, 0, 30) / 1000],
    ['Europe/Madrid', '2027-10-31', '02:30+01:00', Date.UTC(2027, 9, 31, 1, 30) / 1000],
    ['Europe/Madrid', '2027-10-31', '02:30+03:00', null],
    ['America/Argentina/Buenos_Aires', '2027-01-15', '21:00', Date.UTC(2027, 0, 16, 0, 0) / 1000],
    ['Asia/Kathmandu', '2027-06-01', '12:00:30', Date.UTC(2027, 5, 1, 6, 15, 30) / 1000],
    // Half an hour of summer time, read twice as it ends.
    ['Australia/Lord_Howe', '2027-04-04', '01:45', null],
    ['Australia/Lord_Howe', '2027-04-04', '01:45+10:30', Date.UTC(2027, 3, 3, 15, 15) / 1000],
    // A whole day skipped when Samoa crossed the date line.
    ['Pacific/Apia', '2011-12-30', '12:00', null],
    ['America/New_York', '2027-03-14', '02:00', null],
    ['Mars/Olympus', '2027-01-15', '21:00', null],
  ];
  for (const [zone, date, clock, moment] of cases) {
    const [year, month, day] = date.split('-').map(Number);
    const [time, sign, offsetText] = clock.split(/([+-])/);
    const [hour, minute, second = 0] = time.split(':').map(Number);
    let offset = null;
    if (sign) {
      const [h, m] = offsetText.split(':').map(Number);
      offset = (sign === '-' ? -1 : 1) * (h * 3600 + m * 60);
    }
    const found = await page.evaluate((...a) => noctivisoraLink.clockMoment(...a),
                                      zone, year, month, day, hour, minute, second, offset);
    const what = `${zone} ${date} ${clock}`;
    let refusal = null;
    try {
      execFileSync(chart, ['--date', date, '--clock', clock, '--zone', zone, '--lat', '0', '--lon', '0',
                           '--csv', '-'], { encoding: 'utf8', stdio: ['ignore', 'ignore', 'pipe'] });
    } catch (error) {
      refusal = error.stderr.split('\n')[0];
    }
    if (moment === null) {
      assert.ok(found.why, `${what}: the page took it`);
      assert.ok(refusal, `${what}: the exporter took it`);
      // "--clock 02:30: WHY; give --clock ..." or "--zone NAME: WHY".
      assert.ok(refusal.includes(`: ${found.why}`), `${what}: the exporter says ${refusal}, the page ${found.why}`);
    } else {
      assert.equal(refusal, null, what);
      assert.deepEqual(found, { unixSeconds: moment }, what);
    }
  }
  // What the panel reads: the zone's time, its offset and whether it is summer time.
  const readings = await page.evaluate(() => [
    noctivisoraLink.zoneReading('Europe/Madrid', Date.UTC(2027, 6, 15, 21, 0, 5) / 1000),
    noctivisoraLink.zoneReading('America/Argentina/Buenos_Aires', Date.UTC(2027, 0, 16, 0, 0) / 1000),
    noctivisoraLink.zoneReading('Australia/Adelaide', Date.UTC(2027, 0, 15, 11, 30) / 1000),
    noctivisoraLink.zoneReading('Europe/Madrid', Date.UTC(-500, 0, 1, 12, 0) / 1000),
    noctivisoraLink.zoneKnown('Mars/Olympus'),
  ]);
  assert.deepEqual(readings, [
    { year: 2027, month: 7, day: 15, hour: 23, minute: 0, second: 5, offset: 7200, summer: true },
    { year: 2027, month: 1, day: 15, hour: 21, minute: 0, second: 0, offset: -10800, summer: false },
    { year: 2027, month: 1, day: 15, hour: 22, minute: 0, second: 0, offset: 37800, summer: true },
    // Before its first change a zone keeps the local mean time of its city.
    { year: -500, month: 1, day: 1, hour: 11, minute: 45, second: 16, offset: -884, summer: false },
    false,
  ]);
  await page.browserContext().close();
});

test('fields: the date and clock time start at the device\'s; a place chosen opens its clock\'s link', async () => {
  // 20:00 UT is 21:00 on the device's clock (Madrid, in winter).
  const page = await newPage({ clock: Date.UTC(2027, 0, 15, 20, 0, 0) });
  await page.goto(url);
  await started(page);
  const fields = await page.evaluate(() => ['clock-date', 'clock-time'].map((id) => {
    const input = document.getElementById(id);
    return [input.type, input.value, input.labels[0].textContent.trim()];
  }));
  assert.deepEqual(fields, [['date', '2027-01-15', 'Fecha'], ['time', '21:00', 'Hora del reloj']]);
  // The time is the place's clock's: 21:00 in Buenos Aires.
  await page.click('#place-search');
  await page.keyboard.type('buenos aires');
  await page.waitForFunction(() => [...document.querySelectorAll('#place-suggestions [role="option"]')]
    .some((b) => b.textContent === 'Buenos Aires (AR)'), { polling: 20 });
  assert.deepEqual(await page.evaluate(() => noctivisora.keysDelivered), []);
  // From the keyboard: Tab to the date, on through its parts to the time
  // (a browser may stop at each part of a date and at its calendar's
  // button), Enter there.
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'clock-date');
  for (let part = 0; part < 5 && await page.evaluate(() => document.activeElement.id) === 'clock-date'; ++part) {
    await page.keyboard.press('Tab');
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), 'clock-time');
  await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
  assert.equal(new URL(page.url()).search, '?fecha=2027-01-15&reloj=21:00&lugar=Buenos%20Aires,%20AR');
  await chartShown(page);
  assert.deepEqual(await differences(page, nativeChart('buenos-aires', buenosAires), 'chart'), []);
  assert.deepEqual(await page.evaluate(() => noctivisora.keysDelivered), []);

  // Another date and time, a place clicked; a namesake that its name would
  // not find again goes by its position and zone.
  const cases = [
    ['sydney', 'Sydney (AU)', /^\?fecha=2027-07-15&reloj=20:30&lugar=Sydney,%20AU$/],
    ['springfield, us', 'Springfield (US)',
     /^\?fecha=2027-07-15&reloj=20:30&lat=\d+:\d+&lon=-\d+:\d+&zona=America\/(Chicago|New_York)$/],
  ];
  for (const [query, choice, link] of cases) {
    await page.$eval('#place-search', (e) => { e.value = ''; });
    await page.click('#place-search');
    await page.keyboard.type(query);
    await page.waitForFunction((c) => [...document.querySelectorAll('#place-suggestions [role="option"]')]
      .some((b) => b.textContent === c), { polling: 20 }, choice);
    await page.evaluate(() => {
      document.getElementById('clock-date').value = '2027-07-15';
      document.getElementById('clock-time').value = '20:30';
    });
    await Promise.all([page.waitForNavigation(), page.evaluate((c) => [...document.querySelectorAll(
      '#place-suggestions [role="option"]')].find((b) => b.textContent === c).click(), choice)]);
    const search = new URL(page.url()).search;
    assert.match(search, link, query);
    await chartShown(page);
    const params = new URLSearchParams(search);
    const options = ['--date', params.get('fecha'), '--clock', params.get('reloj')];
    if (params.has('lugar')) options.push('--place', params.get('lugar'));
    else options.push('--lat', params.get('lat'), '--lon', params.get('lon'), '--zone', params.get('zona'));
    assert.deepEqual(await differences(page, nativeChart(query.replace(/\W/g, ''), options), 'chart'), [], query);
  }
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});

test('share: a clock\'s chart is shared by its clock, and the link draws it again', async () => {
  const cases = [
    [buenosAiresLink, buenosAires,
     '?fecha=2027-01-15&reloj=21:00&lat=-34:37&lon=-58:23&zona=America/Argentina/Buenos_Aires'],
    // The hour read twice keeps its reading; the precise sky is named.
    ['?fecha=2027-10-31&reloj=02:30%2B01:00&lugar=Madrid&precise=1',
     ['--date', '2027-10-31', '--clock', '02:30+01:00', '--place', 'Madrid', '--precise'],
     '?fecha=2027-10-31&reloj=02:30%2B01:00&lat=40:25&lon=-3:42&zona=Europe/Madrid&precise=1'],
    // A moment of UT in a zone: to the second on its clock.
    ['?utc=2027-01-16T00:00:07Z&lat=-34:37&lon=-58:23&zona=America/Argentina/Buenos_Aires',
     ['--utc', '2027-01-16T00:00:07Z', '--lat', '-34:37', '--lon', '-58:23', '--zone', 'America/Argentina/Buenos_Aires'],
     '?fecha=2027-01-15&reloj=21:00:07&lat=-34:37&lon=-58:23&zona=America/Argentina/Buenos_Aires'],
    // A solar time keeps the solar time's link, with the place's zone.
    ['?fecha=2027-01-15&hora=20:06&lugar=Buenos%20Aires', ['--date', '2027-01-15', '--time', '20:06',
                                                            '--place', 'Buenos Aires'],
     '?fecha=2027-01-15&hora=20:06&lat=-34:37&lon=-58:23&zona=America/Argentina/Buenos_Aires'],
    ['?fecha=2027-01-15&hora=20:06&lat=-34:37&lon=-58:23', ['--date', '2027-01-15', '--time', '20:06',
                                                             '--lat', '-34:37', '--lon', '-58:23'],
     '?fecha=2027-01-15&hora=20:06&lat=-34:37&lon=-58:23'],
  ];
  for (const [link, options, shared] of cases) {
    const native = nativeChart('shared', options);
    const page = await newPage();
    await page.goto(url + link);
    await chartShown(page);
    assert.deepEqual(await differences(page, native, 'chart'), [], link);
    await page.click('[data-action="share"]');
    const href = await page.$eval('#share-link', (a) => a.href);
    assert.equal(new URL(href).search, shared, link);
    const again = await newPage();
    await again.goto(href);
    await chartShown(again);
    assert.deepEqual(await differences(again, native, 'chart'), [], href);
    for (const p of [page, again]) await p.browserContext().close();
  }
});

test('now, here: the device\'s clock, position and zone, its official time on the panel', { skip: chromiumOnly }, async () => {
  const clock = Date.UTC(2027, 0, 16, 0, 0, 0);
  const page = await newPage({ clock, permissions: ['geolocation'],
                               position: { latitude: -34.6131, longitude: -58.3772 } });
  await page.emulateTimezone('America/Argentina/Buenos_Aires');
  await page.goto(url);
  await started(page);
  await Promise.all([page.waitForNavigation(), page.click('[data-action="now"]')]);
  const search = new URL(page.url()).search;
  // The zone as the browser names it (Chromium's ICU by its older name).
  assert.match(search, /^\?utc=2027-01-16T00:00:\d\dZ&lat=-34:37&lon=-58:23&zona=America\/(Argentina\/)?Buenos_Aires$/);
  await chartShown(page);
  const params = new URLSearchParams(search);
  const native = nativeChart('now', ['--utc', params.get('utc'), '--lat', '-34:37', '--lon', '-58:23',
                                     '--zone', params.get('zona')]);
  assert.deepEqual(await differences(page, native, 'chart'), []);
  assert.deepEqual(await panelRows(page), ['HORA OFICIAL DEL LUGAR', 'UTC-3', '21 h. , 0 m.']);
  await page.browserContext().close();
});

test('clock links: without the zone grid a position\'s clock time is refused, saying so', { skip: chromiumOnly }, async () => {
  const page = await newPage();
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (new URL(request.url()).pathname === '/ZONAS') request.abort();
    else request.continue();
  });
  await page.goto(url + '?fecha=2027-01-15&reloj=21:00&lat=-34:36&lon=-58:23');
  await page.waitForFunction(() => !document.getElementById('link-problem').hidden, { polling: 20 });
  assert.equal(await page.$eval('#link-problem', (e) => e.textContent),
               'El enlace no vale y el programa empieza como siempre: reloj=21:00: ' +
               'no se ha podido cargar el mapa de zonas horarias');
  await page.waitForFunction(() => noctivisora.text.includes('PULSA LA TECLA ESCAPE'), { polling: 20 });
  await page.browserContext().close();
});
