// The page for a screen reader and the keyboard: the sky of the chart in
// words (the exporter's --describe of the same observation), the screen's
// rows as the canvas's description, notes said by a polite live region with
// the focus left on the control used, the place search as a combobox; and,
// in Chromium, axe-core's rules in each of the page's states.
import { after, afterEach, before, beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { startServer } from '../../scripts/serve-web.mjs';
import { chromiumOnly, engine, launch, nativeBuild, newTab, until, webBuild } from './support.mjs';

let browser, server, url;

before(async () => {
  ({ server, url } = await startServer(path.join(webBuild, 'site')));
});
after(() => {
  if (server) server.close();
});
beforeEach(async () => { browser = await launch(); });
afterEach(async () => {
  if (browser) await browser.close().catch(() => {});
  browser = null;
});

const chart = path.join(nativeBuild, 'src', 'noctivisora-chart');
const describeNatively = (options) =>
  execFileSync(chart, [...options, '--describe', '-'], { encoding: 'utf8' });
const CHART_PROMPT = 'PULSA LA TECLA M PARA VER EL MENU DE OPCIONES';

async function newPage() {
  const context = await browser.createBrowserContext();
  const page = await newTab(context);
  await page.setViewport({ width: 1024, height: 768 });
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  return page;
}

// In real time: the chart is on screen, the program waits, its description is in.
async function chartShown(page) {
  await page.waitForFunction(
    (prompt) => window.noctivisora && noctivisora.state === 'waiting' && noctivisora.pendingKeys === 0 &&
                noctivisora.text.includes(prompt) && noctivisora.skyDescription !== '',
    { polling: 20 }, CHART_PROMPT);
}
// A key for the program, once it waits at a prompt.
async function typeAtPrompt(page, key) {
  await page.waitForFunction(() => noctivisora.state === 'waiting' && noctivisora.pendingKeys === 0,
                             { polling: 10 });
  const before = await page.evaluate(() => noctivisora.keysDelivered.length);
  await page.keyboard.press(key);
  await page.waitForFunction((n) => noctivisora.keysDelivered.length > n, { polling: 5 }, before);
}
// The description as the page shows it: its sentences and its list's items, in order.
const shownDescription = (page) => page.$eval('#sky-description', (box) =>
  [...box.querySelectorAll('p, li')].map((e) => e.textContent + '\n').join(''));

test('sky in words: a link\'s chart is described as the exporter describes it, and again at each time-lapse step', async () => {
  const cases = [
    ['?fecha=1988-03-05&hora=21:30&lat=40:25&lon=-3:41',
     ['--date', '1988-03-05', '--time', '21:30', '--lat', '40:25', '--lon', '-3:41']],
    ['?fecha=2025-07-15&hora=20:10&lat=-33:52&lon=151:12',
     ['--date', '2025-07-15', '--time', '20:10', '--lat', '-33:52', '--lon', '151:12']],
    ['?utc=2025-07-15T10:05:12Z&lat=-33:52&lon=151:12&precise=1',
     ['--utc', '2025-07-15T10:05:12Z', '--lat', '-33:52', '--lon', '151:12', '--precise']],
  ];
  for (const [query, options] of cases) {
    const expected = describeNatively(options);
    const page = await newPage();
    await page.goto(url + query);
    await chartShown(page);
    assert.equal(await page.evaluate(() => noctivisora.skyDescription), expected, query);
    assert.equal(await shownDescription(page), expected, query);
    // "Las estrellas más brillantes:" heads the list of the stars.
    const stars = expected.split('\n').filter((l) => / \([^)]+\), /.test(l));
    assert.deepEqual(await page.$$eval('#sky-description ul li', (items) => items.map((i) => i.textContent)),
                     stars, query);
    assert.equal(await page.$eval('#screen', (c) => c.getAttribute('aria-details')), 'sky-description');
    assert.deepEqual(page.errors, []);
    await page.browserContext().close();
  }

  // The time-lapse: each step's sky is described anew.
  const page = await newPage();
  await page.goto(url + cases[0][0]);
  await chartShown(page);
  const first = await page.evaluate(() => noctivisora.skyDescription);
  await page.focus('#screen');
  for (const key of ['m', '0', ' ', '1', 'Enter']) await typeAtPrompt(page, key);
  const stepped = await until(() => page.evaluate((before) => {
    const now = noctivisora.skyDescription;
    return noctivisora.text.includes('PARA PARAR EL GIRO') && now !== '' && now !== before && now;
  }, first), 'a time-lapse step\'s description');
  const lines = stepped.split('\n');
  assert.match(lines[0], /^La Luna/);
  assert.match(lines[lines.length - 2], /^En total, \d+ estrellas sobre el horizonte\.$/);
  assert.equal(await shownDescription(page), await page.evaluate(() => noctivisora.skyDescription));
  await page.browserContext().close();
});

test('sky in words: a zoom is described anew; a new data entry has no description', async () => {
  const page = await newPage();
  await page.goto(url + '?fecha=1988-03-05&hora=21:30&lat=40:25&lon=-3:41');
  await chartShown(page);
  const whole = await page.evaluate(() => noctivisora.skyDescription);
  await page.focus('#screen');
  // The zone of the tour's zoom, then the enlarged chart.
  for (const key of ['m', '3', ' ', '+', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight',
                     'ArrowDown', 'ArrowDown', '0']) {
    await typeAtPrompt(page, key);
  }
  await page.waitForFunction((prompt) => noctivisora.state === 'waiting' && noctivisora.pendingKeys === 0 &&
                                         noctivisora.text.includes(prompt), { polling: 20 }, CHART_PROMPT);
  const zoomed = await until(() => page.evaluate((before) => {
    const now = noctivisora.skyDescription;
    return now !== '' && now !== before && now;
  }, whole), 'the zoom\'s description');
  assert.match(zoomed, /\nEn total, \d+ estrellas? sobre el horizonte\.\n$/);
  assert.equal(await shownDescription(page), zoomed);
  // Option 5: the data entry again, with no chart to describe.
  for (const key of ['m', '5']) await typeAtPrompt(page, key);
  await page.waitForFunction(() => noctivisora.text.includes('DATOS INICIALES') && noctivisora.skyDescription === '',
                             { polling: 20 });
  assert.equal(await page.$eval('[data-action="describe"]', (b) => b.disabled), true);
  assert.equal(await shownDescription(page), '');
  await page.browserContext().close();
});

test('sky in words: "Describir el cielo" shows and hides the text; before a chart there is none', async () => {
  const page = await newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.noctivisora && noctivisora.text.includes('ESPERA UN POCO'),
                             { polling: 20 });
  const button = '[data-action="describe"]';
  const state = () => page.$eval('#sky-description', (box) => {
    const control = document.querySelector('[data-action="describe"]');
    const r = box.getBoundingClientRect();
    return { expanded: control.getAttribute('aria-expanded'), controls: control.getAttribute('aria-controls'),
             disabled: control.disabled, text: box.textContent, seen: r.width > 1 && r.height > 1 };
  });
  assert.deepEqual(await state(), { expanded: 'false', controls: 'sky-description', disabled: true,
                                    text: '', seen: false });
  // The program itself has nothing to say before its first chart.
  assert.equal(await page.evaluate(() => Module.UTF8ToString(Module._noctivisora_describe())), '');
  await page.goto(url + '?fecha=1988-03-05&hora=21:30&lat=40:25&lon=-3:41');
  await chartShown(page);
  const text = await page.evaluate(() => noctivisora.skyDescription);
  const folded = await state();
  assert.equal(folded.expanded, 'false');
  assert.equal(folded.disabled, false);
  assert.equal(folded.seen, false);
  assert.equal(folded.text, text.replace(/\n/g, ''));
  await page.click(button);
  assert.deepEqual(await state(), { ...folded, expanded: 'true', seen: true });
  assert.equal(await page.evaluate(() => document.activeElement.dataset.action), 'describe');
  await page.click(button);
  assert.deepEqual(await state(), folded);
  await page.browserContext().close();
});

test('screen readers: the canvas is described by the screen\'s rows; the live region has no name of its own; Esc is "Esc"', async () => {
  const page = await newPage();
  await page.goto(url + '?fecha=1988-03-05&hora=21:30&lat=40:25&lon=-3:41');
  await chartShown(page);
  const rows = await page.evaluate(() => noctivisora.text.split('\n').map((r) => r.replace(/\s+/g, ' ').trim())
    .filter((r) => r !== ''));
  const region = await page.$eval('#spoken', (e) => ({
    live: e.getAttribute('aria-live'), label: e.getAttribute('aria-label'),
    rows: [...e.children].map((c) => c.textContent).filter((r) => r !== ''),
  }));
  assert.deepEqual(region, { live: 'polite', label: null, rows });
  assert.equal(await page.$eval('#screen', (c) => c.getAttribute('aria-describedby')), 'spoken');
  const esc = await page.$eval('#keybar [data-key="Escape"]', (b) => [b.getAttribute('aria-label'), b.textContent]);
  assert.deepEqual(esc, [null, 'Esc']);
  if (engine === 'chromium') {
    // The accessibility tree as Chromium gives it to a screen reader.
    const canvas = await page.accessibility.snapshot({ root: await page.$('#screen'), interestingOnly: false });
    assert.equal(canvas.name, 'Pantalla del planisferio');
    assert.equal(canvas.description, rows.join(' '));
    // The key bar as a touch screen shows it.
    await page.$eval('#keybar', (bar) => { bar.hidden = false; });
    const session = await page.createCDPSession();
    const { nodes } = await session.send('Accessibility.getFullAXTree');
    const names = nodes.filter((n) => n.role && n.role.value === 'button').map((n) => n.name && n.name.value);
    assert.ok(names.includes('Esc'), `no button named Esc among ${names.join(', ')}`);
    assert.ok(!names.includes('Escape'));
    await session.detach();
  }
  await page.browserContext().close();
});

// What the polite live region for notes says next, once it says it.
async function nextAnnouncement(page, act) {
  await page.evaluate(() => { window.announced = []; window.announcing = new MutationObserver(() => {
    const said = document.getElementById('announce').textContent;
    if (said) window.announced.push(said);
  }); window.announcing.observe(document.getElementById('announce'), { childList: true, subtree: true, characterData: true }); });
  await act();
  const said = await until(() => page.evaluate(() => window.announced[0]), 'an announcement');
  await page.evaluate(() => window.announcing.disconnect());
  return said;
}

test('screen readers: notes, Compartir, Ctrl+S and the printable planisphere are said politely; the focus stays', async () => {
  const page = await newPage();
  const live = async () => page.$eval('#announce', (e) => [e.getAttribute('role'), e.closest('[aria-hidden]')]);
  await page.goto(url);
  await page.waitForFunction(() => window.noctivisora && noctivisora.state !== 'loading', { polling: 20 });
  assert.deepEqual(await live(), ['status', null]);
  // A note: the kit before a chart.
  await page.focus('[data-action="kit"]');
  let said = await nextAnnouncement(page, () => page.keyboard.press('Enter'));
  assert.match(said, /^Dibuja primero el mapa/);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.action), 'kit');

  await page.goto(url + '?fecha=1988-03-05&hora=21:30&lat=40:25&lon=-3:41');
  await chartShown(page);
  await page.focus('[data-action="share"]');
  said = await nextAnnouncement(page, () => page.keyboard.press('Enter'));
  assert.match(said, /^(Enlace de este mapa copiado; está|El enlace de este mapa está) bajo los botones\.$/);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.action), 'share');
  assert.equal(await page.$eval('#share-link', (a) => a.hidden), false);

  await page.focus('#screen');
  said = await nextAnnouncement(page, async () => {
    await page.keyboard.down('Control');
    await page.keyboard.press('s');
    await page.keyboard.up('Control');
  });
  assert.match(said, /^Pantalla guardada como noctivisora-\d{8}-\d{6}\.png$/);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');

  if (engine === 'chromium') {
    // The kit downloads its two files and the focus stays on its button.
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'deny' });
    await page.focus('[data-action="kit"]');
    said = await nextAnnouncement(page, () => page.keyboard.press('Enter'));
    assert.equal(said, 'Planisferio para 40N25: la rueda y el soporte, para imprimir al 100 %.');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.action), 'kit');
    await session.detach();
  }
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});

test('search: a combobox whose list Down and Up walk, Enter opens, Esc closes; the gazetteer comes with the first letter', async () => {
  const page = await newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.noctivisora && noctivisora.state !== 'loading', { polling: 20 });
  const fetched = () => page.evaluate(() => performance.getEntriesByType('resource')
    .some((e) => new URL(e.name).pathname === '/LUGARES'));
  const combobox = () => page.evaluate(() => {
    const field = document.getElementById('place-search');
    const list = document.getElementById('place-suggestions');
    return {
      role: field.getAttribute('role'), expanded: field.getAttribute('aria-expanded'),
      controls: field.getAttribute('aria-controls'), active: field.getAttribute('aria-activedescendant'),
      list: list.getAttribute('role'), focus: document.activeElement.id,
      options: [...list.children].map((o) => [o.getAttribute('role'), o.id, o.getAttribute('aria-selected'),
                                              o.textContent]),
    };
  });
  await page.$eval('#clock-date', (e) => { e.value = '2027-07-15'; });
  await page.$eval('#clock-time', (e) => { e.value = '20:30'; });
  await page.click('#place-search');
  assert.deepEqual(await combobox(), { role: 'combobox', expanded: 'false', controls: 'place-suggestions',
                                       active: null, list: 'listbox', focus: 'place-search', options: [] });
  assert.equal(await fetched(), false, 'the gazetteer was fetched on focus');

  const places = execFileSync(chart, ['--places', 'toledo'], { encoding: 'utf8' }).split('\n')
    .filter((l) => l).slice(0, 5).map((l) => { const [name, country] = l.split('\t'); return `${name} (${country})`; });
  assert.ok(places.length >= 3, places.join(', '));
  await page.keyboard.type('toledo');
  await page.waitForFunction((n) => document.querySelectorAll('#place-suggestions [role="option"]').length === n,
                             { polling: 20 }, places.length);
  assert.equal(await fetched(), true);
  const options = (selected) => places.map((p, i) => ['option', `place-option-${i}`, String(i === selected), p]);
  assert.deepEqual(await combobox(), { role: 'combobox', expanded: 'true', controls: 'place-suggestions',
                                       active: null, list: 'listbox', focus: 'place-search', options: options(-1) });
  const last = places.length - 1;
  // [key, the option active after it]
  const walk = [['ArrowDown', 0], ['ArrowDown', 1], ['ArrowUp', 0], ['ArrowUp', last], ['ArrowDown', 0],
                ['ArrowDown', 1]];
  for (const [key, active] of walk) {
    await page.keyboard.press(key);
    const now = await combobox();
    assert.equal(now.active, `place-option-${active}`, `${key} to ${active}`);
    assert.deepEqual(now.options, options(active), `${key} to ${active}`);
    assert.equal(now.focus, 'place-search');
  }
  await page.keyboard.press('Escape');
  assert.deepEqual(await combobox(), { role: 'combobox', expanded: 'false', controls: 'place-suggestions',
                                       active: null, list: 'listbox', focus: 'place-search', options: [] });
  assert.equal(await page.$eval('#place-search', (e) => e.value), 'toledo');
  // Down opens it again; Enter opens the active suggestion, the second.
  await page.keyboard.press('ArrowDown');
  assert.deepEqual((await combobox()).options, options(-1));
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  assert.equal((await combobox()).active, 'place-option-1');
  const [name, country] = places[1].match(/^(.*) \((..)\)$/).slice(1);
  await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
  assert.equal(new URL(page.url()).search, `?fecha=2027-07-15&reloj=20:30&lugar=${encodeURIComponent(name)},%20${country}`);
  assert.deepEqual(await page.evaluate(() => noctivisora.keysDelivered), []);
  await page.browserContext().close();
});

// --- axe-core in each of the page's states --------------------------------------------
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(axeSource);
  const found = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  return found;
}

test('axe-core: no violations at the title, the first question, the chart, the search, the shared link, at night', { skip: chromiumOnly }, async () => {
  const page = await newPage();
  const seen = {};
  await page.goto(url + '?clock=virtual');
  await page.waitForFunction(() => window.noctivisora && noctivisora.state !== 'loading', { polling: 20 });
  await page.evaluate(() => noctivisora.snap('title'));
  await page.waitForFunction(() => noctivisora.state === 'held' && noctivisora.text.includes('ESPERA UN POCO'),
                             { polling: 10 });
  seen.title = await axeViolations(page);
  await page.evaluate(() => { noctivisora.wait(2500); noctivisora.snap('firstpage'); });
  await page.waitForFunction(() => noctivisora.snapshots.includes('firstpage') && noctivisora.state === 'held',
                             { polling: 10 });
  await page.focus('#screen');
  await page.keyboard.press(' ');
  await page.evaluate(() => noctivisora.snap('question'));
  await page.waitForFunction(() => noctivisora.snapshots.includes('question') && noctivisora.state === 'held',
                             { polling: 10 });
  seen['first question'] = await axeViolations(page);

  await page.goto(url + '?fecha=1988-03-05&hora=21:30&lat=40:25&lon=-3:41');
  await chartShown(page);
  seen.chart = await axeViolations(page);
  await page.click('[data-action="describe"]');
  seen['chart described'] = await axeViolations(page);
  await page.click('#place-search');
  await page.keyboard.type('toledo');
  await page.waitForFunction(() => document.querySelectorAll('#place-suggestions [role="option"]').length > 1,
                             { polling: 20 });
  await page.keyboard.press('ArrowDown');
  seen['search open'] = await axeViolations(page);
  await page.keyboard.press('Escape');
  await page.click('[data-action="share"]');
  await page.waitForFunction(() => !document.getElementById('share-link').hidden, { polling: 20 });
  seen['share link shown'] = await axeViolations(page);
  await page.click('[data-action="night"]');
  await page.waitForFunction(() => document.body.classList.contains('night'), { polling: 20 });
  seen['night mode'] = await axeViolations(page);
  await page.click('#place-search');
  await page.keyboard.press('ArrowDown');
  seen['night mode, search open'] = await axeViolations(page);

  const states = Object.keys(seen);
  assert.deepEqual(states.filter((s) => seen[s].length > 0).map((s) => `${s}: ${seen[s].join('; ')}`), []);
  assert.equal(states.length, 8);
  await page.browserContext().close();
});
