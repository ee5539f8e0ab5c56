// The browser build in headless Chromium: the page types the typical run and
// the tour and shows, at every snapshot point, the text rows and the pixels
// of the native replay's snapshot; real-time waits, idle cost, keyboard,
// storage of the calibration and failures to load.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { startServer } from '../../scripts/serve-web.mjs';
import {
  chromiumOnly, differences, engine, launch, newTab, openPage, parseKeys, readPng, replays, runNativeReplay,
  runRealTime, runVirtual, siteName, tempFolder, until, webBuild,
} from './support.mjs';

let browser, server, url;
const script = (name) => fs.readFileSync(path.join(replays, `${name}.keys`), 'utf8');

before(async () => {
  ({ server, url } = await startServer(path.join(webBuild, 'site')));
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

async function freshPage(query = '') {
  const context = await browser.createBrowserContext();
  return { context, page: await openPage(context, url + query) };
}

for (const name of ['typical', 'tour']) {
  test(`virtual clock: the ${name} run shows every snapshot of the native replay`, async () => {
    const native = runNativeReplay(name, script(name));
    const { context, page } = await freshPage('?clock=virtual');
    const steps = parseKeys(script(name));
    const { problems, compared } = await runVirtual(page, steps, native);
    const events = (await page.evaluate(() => noctivisora.events)).join('\n') + '\n';
    const expected = fs.readFileSync(path.join(native, 'events.log'), 'utf8');
    assert.deepEqual(problems, []);
    assert.equal(compared.length, steps.filter((s) => s.kind === 'snap').length + 1);
    assert.equal(events, expected, 'the events (keys read, tones, files, snapshots) differ');
    assert.deepEqual(page.errors, []);
    console.log(`${name}: ${compared.length} snapshots equal: ${compared.join(' ')}`);
    // Every tone after the first key went to Web Audio as a note.
    const tones = expected.split('\n').filter((e) => / tone /.test(e)).length;
    assert.equal(await page.evaluate(() => noctivisora.notesPlayed), tones);
    if (name === 'tour') {
      assert.ok(tones > 0);
      // The notes had an audio context; once all is quiet it is closed again.
      assert.ok(await page.evaluate(() => noctivisora.audioOpened) > 0);
      await page.waitForFunction(() => noctivisora.audioState === 'none');
    }

    if (name === 'typical') {
      // The end keeps the last screen and offers to start again.
      assert.equal(await page.$eval('#ended', (e) => e.hidden), false);
      await page.click('#again');
      await page.evaluate(() => noctivisora.snap('title'));
      await page.waitForFunction(() => noctivisora.state === 'held' &&
                                       noctivisora.snapshots.filter((s) => s === 'title').length === 2);
      assert.deepEqual(await differences(page, native, 'title'), []);
      assert.equal(await page.$eval('#ended', (e) => e.hidden), true);
    }
    await context.close();
  });
}

test('real time: the typical run waits at each prompt and idles cheaply', async () => {
  const native = runNativeReplay('typical', script('typical'));
  const { context, page } = await freshPage();
  const idle = {};
  const measure = async (p) => {
    // No note has played: no audio context keeps the browser's audio awake.
    idle.audio = await p.evaluate(() => noctivisora.audioState);
    if (engine !== 'chromium') return;  // the metrics come from the DevTools protocol
    const client = await p.target().createCDPSession();
    await client.send('Performance.enable');
    const sample = async () => {
      const { metrics } = await client.send('Performance.getMetrics');
      const get = (n) => metrics.find((m) => m.name === n).value;
      return { task: get('TaskDuration'), time: get('Timestamp') };
    };
    const a = await sample();
    await new Promise((resolve) => setTimeout(resolve, 4000));
    const b = await sample();
    idle.cpu = (b.task - a.task) / (b.time - a.time);
  };
  const { problems, compared } = await runRealTime(page, parseKeys(script('typical')), native, {
    // The title is shown during a timed pause, not at a prompt.
    skip: { title: true },
    at: { chart: measure },
  });
  assert.deepEqual(problems, []);
  assert.deepEqual(compared, ['firstpage', 'chart', 'menu', 'final']);
  const timing = await page.evaluate(() => noctivisora.timing);
  console.log(`load to the title: ${Math.round(timing.firstFrame)} ms after navigation ` +
              `(runtime ready at ${Math.round(timing.runtimeReady)} ms)`);
  if (engine === 'chromium') {
    console.log(`idle at the chart's prompt: ${(idle.cpu * 100).toFixed(2)} % of a core`);
  }
  const latencies = (await page.evaluate(() => noctivisora.keyLatencies)).sort((a, b) => a - b);
  const slowest = latencies[latencies.length - 1];
  console.log(`key to screen: median ${latencies[latencies.length >> 1].toFixed(1)} ms, ` +
              `slowest ${slowest.toFixed(1)} ms over ${latencies.length} keys`);
  // A frame is 17 ms; the bound leaves room for a busy machine.
  assert.ok(latencies.length >= 10 && slowest < 100, `key to screen ${slowest} ms`);
  // The goal is 1 %; the bound leaves room for a busy machine.
  if (engine === 'chromium') assert.ok(idle.cpu < 0.05, `idle CPU ${idle.cpu}`);
  assert.equal(idle.audio, 'none');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('keyboard: the window\'s key codes, browser keys kept from the program', async () => {
  const { context, page } = await freshPage('?clock=virtual');
  await page.evaluate(() => {
    window.prevented = [];
    window.addEventListener('keydown', (e) => window.prevented.push([e.key, e.defaultPrevented]));
  });
  const keys = [
    ['a', 97], ['5', 53], ['Enter', 13], ['Escape', 27], ['Backspace', 8],
    [' ', 32], ['ArrowUp', -72], ['ArrowDown', -80], ['ArrowLeft', -75], ['ArrowRight', -77],
    ['Home', -71], ['End', -79], ['PageUp', -73], ['PageDown', -81], ['Insert', -82],
    ['Delete', -83], ['F1', -59], ['F2', -60], ['F3', -61], ['F4', -62], ['F5', -63],
    ['F6', -64], ['F7', -65], ['F8', -66], ['F9', -67], ['F10', -68], ['F12', -134],
    // WebDriver BiDi in this puppeteer has no name for the keypad's Enter.
    ...(engine === 'chromium' ? [['NumpadEnter', 13]] : []),
  ];
  for (const [key] of keys) await page.keyboard.press(key);
  await page.keyboard.down('Shift');
  await page.keyboard.press('KeyM');
  await page.keyboard.up('Shift');
  // A key no US layout has, as a Spanish keyboard sends it.
  await page.evaluate(() => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'ñ', cancelable: true })));
  // Browser shortcuts: not for the program, not stopped.
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyL');
  await page.keyboard.up('Control');
  const delivered = await page.evaluate(() => noctivisora.keysDelivered);
  assert.deepEqual(delivered, [...keys.map(([, code]) => code), 77, 241]);
  const prevented = await page.evaluate(() => window.prevented);
  for (const [key, stopped] of prevented) {
    if (key === 'Shift' || key === 'Control') continue;
    assert.equal(stopped, key !== 'l', `${key} ${stopped ? 'kept from' : 'left to'} the browser`);
  }
  await context.close();
});

test('keyboard: Tab leaves the screen and comes back; a focused button takes its keys', async () => {
  const { context, page } = await freshPage('?clock=virtual');
  const focused = () => page.evaluate(() => {
    const e = document.activeElement;
    return e.id || e.dataset.action || e.tagName;
  });
  const ring = () => page.evaluate(() => {
    const style = getComputedStyle(document.activeElement);
    return document.activeElement.matches(':focus-visible') && style.outlineStyle !== 'none' &&
           parseFloat(style.outlineWidth) >= 2;
  });
  assert.equal(await focused(), 'screen');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'night', 'Tab did not leave the screen');
  assert.ok(await ring(), 'no focus ring on the button');
  // Space and Enter on the focused button press it; the program gets neither.
  await page.keyboard.press(' ');
  assert.equal(await page.evaluate(() => noctivisora.night), true);
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => noctivisora.night), false);
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await focused(), 'screen', 'Shift+Tab did not come back to the screen');
  assert.ok(await ring(), 'no focus ring on the screen');
  assert.deepEqual(await page.evaluate(() => noctivisora.keysDelivered), []);
  // Back on the screen, keys are the program's again.
  await page.keyboard.press(' ');
  assert.deepEqual(await page.evaluate(() => noctivisora.keysDelivered), [32]);
  await context.close();
});

test('screen readers: the live region holds the screen\'s rows at each prompt', async () => {
  const native = runNativeReplay('typical', script('typical'));
  const { context, page } = await freshPage();
  const rowsOf = (text) => text.split('\n').map((r) => r.replace(/\s+/g, ' ').trim())
    .filter((r) => r !== '');
  const region = () => page.$eval('#spoken', (e) => ({
    live: e.getAttribute('aria-live'), label: e.getAttribute('aria-label'),
    rows: [...e.children].map((c) => c.textContent).filter((r) => r !== ''),
  }));
  await page.evaluate(() => {
    window.spokenUpdates = 0;
    new MutationObserver(() => { window.spokenUpdates++; })
      .observe(document.getElementById('spoken'), { subtree: true, childList: true, characterData: true });
  });
  const seen = {};
  const look = (name) => async () => { seen[name] = await region(); };
  const { problems } = await runRealTime(page, parseKeys(script('typical')), native, {
    skip: { title: true }, at: { firstpage: look('firstpage'), chart: look('chart') },
  });
  assert.deepEqual(problems, []);
  for (const name of ['firstpage', 'chart']) {
    const expected = rowsOf(fs.readFileSync(path.join(native, `${name}.txt`), 'utf8'));
    assert.equal(seen[name].live, 'polite');
    // Its content speaks, no name of its own over it.
    assert.equal(seen[name].label, null);
    assert.deepEqual(seen[name].rows, expected, `${name}: the live region`);
  }
  // The chart's panel and its question.
  for (const text of ['FECHA:', '5 - 3 - 1988', 'HORA OFICIAL EN ESPAÑA', '22 h. , 45 m.',
                      'PULSA LA TECLA M PARA VER EL MENU DE OPCIONES']) {
    assert.ok(seen.chart.rows.includes(text), `"${text}" is not in the live region`);
  }
  // Rewritten at prompts only, not as the program draws: at most once a key
  // (and once for the first page), each time only in the rows that changed.
  const { updates, keys } = await page.evaluate(() => ({
    updates: window.spokenUpdates, keys: noctivisora.keysDelivered.length,
  }));
  assert.ok(updates > 10 && updates <= keys + 2, `${updates} updates for ${keys} keys`);
  await context.close();
});

test('full screen on F11 and Alt+Enter; Ctrl+S downloads the screen as a PNG', { skip: chromiumOnly }, async () => {
  const { context, page } = await freshPage('?clock=virtual');
  await page.evaluate(() => noctivisora.snap('title'));
  await page.waitForFunction(() => noctivisora.state === 'held');
  await page.keyboard.press('F11');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => document.fullscreenElement === null);
  assert.deepEqual(await page.evaluate(() => noctivisora.keysDelivered), []);

  const downloads = tempFolder('download');
  const client = await browser.target().createCDPSession();
  await client.send('Browser.setDownloadBehavior',
                    { behavior: 'allow', downloadPath: downloads, browserContextId: context.id });
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyS');
  await page.keyboard.up('Control');
  const files = await until(() => {
    const pngs = fs.readdirSync(downloads).filter((f) => f.endsWith('.png'));
    return pngs.length > 0 && pngs;
  }, 'the downloaded picture');
  assert.equal(files.length, 1);
  assert.match(files[0], /^noctivisora-\d{8}-\d{6}\.png$/);
  const png = readPng(path.join(downloads, files[0]));
  const rgba = Buffer.from(await page.evaluate(() => noctivisora.pixels()), 'base64');
  assert.equal(png.width, 640);
  assert.equal(png.height, 200);
  let same = true;
  for (let i = 0; i < 640 * 200 && same; ++i) {
    for (let k = 0; k < 3; ++k) same &&= png.rgb[i * 3 + k] === rgba[i * 4 + k];
  }
  assert.ok(same, 'the saved PNG is not the screen');
  assert.deepEqual(await page.evaluate(() => noctivisora.keysDelivered), []);
  await context.close();
});

// Calibration with the third ellipse, then the typical data: the chart with that scale.
const calibrate = 'WAIT 2500 ESC "3" ENTER';
const toChart = '"5" ENTER "3" ENTER "1988" ENTER "21" ENTER "30" ENTER ' +
                '"40" ENTER "25" ENTER "3" ENTER "41" ENTER SNAP chart';

test('the calibration is kept in the browser across a visit', async () => {
  const native = runNativeReplay('calibrated', `${calibrate} ${toChart}`);
  const plain = runNativeReplay('plain', `WAIT 2500 SPACE ${toChart}`);
  const { context, page } = await freshPage('?clock=virtual');
  await runVirtual(page, parseKeys(calibrate), native, { ending: false });
  await page.waitForFunction(() => noctivisora.events.some((e) => e.endsWith(' write ESCL')) &&
                                   noctivisora.storedFiles > 0);
  await page.close();

  // The next visit reads it: the chart has the chosen scale.
  const again = await openPage(context, url + '?clock=virtual');
  const { problems } = await runVirtual(again, parseKeys(`WAIT 2500 SPACE ${toChart}`), native,
                                        { ending: false });
  assert.deepEqual(problems, []);
  assert.notDeepEqual(await differences(again, plain, 'chart'), [],
                      'the calibrated chart should differ from the default one');
  await context.close();

  // A fresh visitor gets the default.
  const fresh = await freshPage('?clock=virtual');
  const first = await runVirtual(fresh.page, parseKeys(`WAIT 2500 SPACE ${toChart}`), plain,
                                 { ending: false });
  assert.deepEqual(first.problems, []);
  await fresh.context.close();
});

test('without browser storage the calibration still holds for the visit', async () => {
  const native = runNativeReplay('calibrated', `${calibrate} ${toChart}`);
  const context = await browser.createBrowserContext();
  const page = await newTab(context);
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', {
      get() { throw new DOMException('storage is blocked', 'SecurityError'); },
    });
  });
  await page.goto(url + '?clock=virtual');
  await page.waitForFunction(() => window.noctivisora && noctivisora.state !== 'loading');
  const { problems } = await runVirtual(page, parseKeys(`${calibrate} ${toChart}`), native,
                                        { ending: false });
  assert.deepEqual(problems, []);
  assert.ok(await page.evaluate(() => noctivisora.storageErrors) > 0);
  assert.match(await page.$eval('#note', (e) => e.textContent), /calibración/);
  await context.close();
});

test('a wasm that cannot be loaded is reported on the page', async () => {
  const context = await browser.createBrowserContext();
  const page = await newTab(context);
  await page.setRequestInterception(true);
  page.on('request', (r) => (r.url().endsWith('.wasm') ? r.abort() : r.continue()));
  await page.goto(url);
  await page.waitForFunction(() => !document.getElementById('failure').hidden);
  const text = await page.$eval('#failure', (e) => e.textContent);
  assert.match(text, /No se ha podido cargar/);
  assert.match(text, /la descarga de noctivisora\.wasm ha fallado/);
  assert.equal(await page.$eval('#loading', (e) => e.hidden), true);
  await context.close();
});

test('the page\'s policy allows its program; a policy that forbids compiling it is named', async () => {
  // As served: the policy in force, no inline script, and the program runs.
  const { context, page } = await freshPage('?clock=virtual');
  const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (e) => e.content);
  assert.equal(policy, "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'");
  assert.equal(await page.$$eval('script:not([src])', (all) => all.length), 0);
  assert.notEqual(await page.evaluate(() => noctivisora.state), 'failed');
  assert.deepEqual(page.errors, []);
  await context.close();

  // Without 'wasm-unsafe-eval' the browser refuses to compile the program.
  const strict = await browser.createBrowserContext();
  const blocked = await newTab(strict);
  const html = fs.readFileSync(path.join(webBuild, 'site', 'index.html'), 'utf8')
    .replace(" 'wasm-unsafe-eval'", '');
  await blocked.setRequestInterception(true);
  blocked.on('request', (r) => (new URL(r.url()).pathname === '/'
    ? r.respond({ status: 200, contentType: 'text/html; charset=utf-8', body: html })
    : r.continue()));
  await blocked.goto(url);
  await blocked.waitForFunction(() => !document.getElementById('failure').hidden);
  const text = await blocked.$eval('#failure', (e) => e.textContent);
  assert.match(text, /no deja compilar su programa \(WebAssembly\)/);
  assert.doesNotMatch(text, /descarga/);
  await strict.close();
});

test('the single-file page opens from disk and reaches the chart', async () => {
  const keys = `SNAP title WAIT 2500 SPACE ${toChart}`;
  const native = runNativeReplay('single', keys);
  const context = await browser.createBrowserContext();
  const file = path.join(webBuild, 'single', 'noctivisora.html');
  const page = await openPage(context, `file://${file}?clock=virtual`);
  const { problems, compared } = await runVirtual(page, parseKeys(keys), native, { ending: false });
  assert.deepEqual(problems, []);
  assert.deepEqual(compared, ['title', 'chart']);
  assert.deepEqual(page.errors, []);
  await context.close();
});

// A page that is given this package of data files instead of the built one.
async function pageWithData(context, data) {
  const page = await newTab(context);
  await page.setRequestInterception(true);
  page.on('request', (r) => (r.url().endsWith('.data')
    ? r.respond({ status: 200, contentType: 'application/octet-stream', body: data })
    : r.continue()));
  return page;
}

test('a program error is reported on the page, which then offers to start again', async () => {
  // The packaged star catalogue replaced by blank lines: the page's data
  // folder no longer holds what the build installed, and the program stops
  // with its error report naming the file and the folder.
  const shippedCatalogue = fs.readFileSync(path.join(webBuild, 'data', 'ASTBRIL'));
  const length = shippedCatalogue.length;
  const blank = Buffer.alloc(length, 0x0a);
  const folder = tempFolder('broken');
  fs.mkdirSync(path.join(folder, 'run'));
  fs.copyFileSync(path.join(webBuild, 'data', 'ESCL'), path.join(folder, 'run', 'ESCL'));
  fs.writeFileSync(path.join(folder, 'run', 'ASTBRIL'), blank);
  // The native program stops at the same point on the same file (its own,
  // in the current folder): the same events, a report of the same form.
  const native = runNativeReplay('broken', 'WAIT 100', path.join(folder, 'run'));

  const program = fs.readFileSync(path.join(webBuild, 'site', siteName('noctivisora.js')), 'utf8');
  // The package's list, its keys quoted or not (as Closure leaves them).
  const place = /"?filename"?:"\/data\/ASTBRIL","?start"?:(\d+),"?end"?:(\d+)/.exec(program);
  assert.ok(place, 'the package lists ASTBRIL');
  const data = Buffer.from(fs.readFileSync(path.join(webBuild, 'site', siteName('noctivisora.data'))));
  assert.equal(Number(place[2]) - Number(place[1]), length);
  blank.copy(data, Number(place[1]));

  const context = await browser.createBrowserContext();
  const page = await pageWithData(context, data);
  await page.goto(url + '?clock=virtual');
  await page.waitForFunction(() => window.noctivisora && noctivisora.state === 'ended');
  const sha = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 16);
  const report = 'Error 13: damaged data file "ASTBRIL" in folder /data: it is not the file ' +
    `this build installed (SHA-256 ${sha(blank)}..., expected ${sha(shippedCatalogue)}...)`;
  // The report's rows as they stand on the screen, and the native one's.
  const reportRows = (text) => {
    const rows = text.split('\n');
    const last = rows.findLastIndex((r) => r.trim() !== '');
    const prompt = rows[last];
    const body = rows.slice(0, last);
    const first = body.findIndex((r) => r.trim() !== '');
    const end = body.findLastIndex((r) => r.trim() !== '');
    return { before: first, after: last - end, prompt,
             text: body.slice(first, end + 1).map((r) => r.trim()).join(' ') };
  };
  const shown = await page.evaluate(() => ({ text: noctivisora.text, pixels: noctivisora.pixels() }));
  const expected = reportRows(fs.readFileSync(path.join(native, 'final.txt'), 'utf8'));
  assert.match(expected.text, /^Error 62: input past end of file "ASTBRIL" in folder /);
  assert.deepEqual(reportRows(shown.text), { ...expected, text: report });
  const events = (await page.evaluate(() => noctivisora.events)).join('\n') + '\n';
  assert.equal(events, fs.readFileSync(path.join(native, 'events.log'), 'utf8'));
  assert.match(events, /\berror\n/);
  assert.equal(await page.$eval('#ended', (e) => e.hidden), false);

  await context.close();

  // In real time the report stays until a key is pressed. (A context of its
  // own: the first one's offline copy holds the good data.)
  const liveContext = await browser.createBrowserContext();
  const live = await pageWithData(liveContext, data);
  await live.goto(url);
  await live.waitForFunction(() => window.noctivisora && noctivisora.state === 'waiting');
  assert.deepEqual(
    await live.evaluate(() => ({ text: noctivisora.text, pixels: noctivisora.pixels() })), shown);
  assert.equal(await live.$eval('#ended', (e) => e.hidden), true);
  await live.keyboard.press(' ');
  await live.waitForFunction(() => noctivisora.state === 'ended');
  assert.equal(await live.$eval('#ended', (e) => e.hidden), false);
  await liveContext.close();
});
