// Shared pieces of the browser tests: the builds to test, key scripts, PNG
// reading, running the native replay, and driving the page.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const nativeBuild = path.resolve(process.env.NV_BUILD || path.join(root, 'build'));
export const webBuild = path.resolve(process.env.NV_BUILD_WEB || path.join(root, 'build-web'));
export const nativeReplay = path.join(nativeBuild, 'src', 'noctivisora-replay');
export const replays = path.join(root, 'tests', 'replays');

// The name a file of the page has in a built site folder (the build gives
// most of them names with a hash of their contents, listed in index.html).
export function siteName(name, folder = path.join(webBuild, 'site')) {
  const html = fs.readFileSync(path.join(folder, 'index.html'), 'utf8');
  const list = /<meta name="noctivisora-files" content="([^"]*)">/.exec(html);
  const pairs = new Map((list ? list[1] : '').split(/\s+/).filter(Boolean).map((p) => p.split('=')));
  return pairs.get(name) || name;
}

// A site file's name with its hash taken out: "page.0123456789.css" is "page.css".
export function plainName(name) {
  return name.replace(/\.[0-9a-f]{10}(\.[a-z0-9]+)$/, '$1');
}

// How long a test waits for what it needs (a page state, a file, a worker)
// before it fails: a ceiling only, generous for a loaded machine; the tests
// wait for the event itself, never for a fixed time.
export const ceiling = 1000 * Number(process.env.NV_TEST_CEILING || 120);

// Polls test() until it gives a true value, and gives that value; fails
// naming what was awaited once the ceiling has passed.
export async function until(test, what) {
  const start = Date.now();
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() - start > ceiling) throw new Error(`${what}: not within ${ceiling / 1000} s`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A folder of this test file's own, removed when its process ends.
const madeFolders = [];
process.on('exit', () => {
  for (const folder of madeFolders) fs.rmSync(folder, { recursive: true, force: true });
});
export function tempFolder(name) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), `noctivisora-${name}-`));
  madeFolders.push(folder);
  return folder;
}

// --- key scripts, read as the replay reads them ----------------------------------
// Each step: { kind: 'key', press, code, text } | { kind: 'wait', ms } | { kind: 'snap', name }.
// press is the key's name for puppeteer, code what the page hands the program.
const NAMED = {
  ENTER: ['Enter', 13], ESC: ['Escape', 27], BACKSPACE: ['Backspace', 8], TAB: ['Tab', 9],
  SPACE: [' ', 32], UP: ['ArrowUp', -72], DOWN: ['ArrowDown', -80], LEFT: ['ArrowLeft', -75],
  RIGHT: ['ArrowRight', -77], HOME: ['Home', -71], END: ['End', -79], PGUP: ['PageUp', -73],
  PGDN: ['PageDown', -81], INS: ['Insert', -82], DEL: ['Delete', -83], F12: ['F12', -134],
};
for (let i = 1; i <= 10; ++i) NAMED[`F${i}`] = [`F${i}`, -(58 + i)];

export function parseKeys(text) {
  const steps = [];
  const tokens = /\s*(?:#[^\n]*|"((?:[^"\\]|\\.)*)"|(\S+))/gy;
  let match;
  const words = [];
  while ((match = tokens.exec(text)) !== null && match[0] !== '') {
    if (match[1] !== undefined) words.push({ string: match[1].replace(/\\(.)/g, '$1') });
    else if (match[2] !== undefined) words.push({ word: match[2] });
  }
  for (let i = 0; i < words.length; ++i) {
    const w = words[i];
    if (w.string !== undefined) {
      for (const ch of w.string) steps.push({ kind: 'key', press: ch, code: ch.codePointAt(0), text: ch });
    } else if (w.word === 'WAIT') {
      steps.push({ kind: 'wait', ms: Number(words[++i].word) });
    } else if (w.word === 'SNAP') {
      steps.push({ kind: 'snap', name: words[++i].word });
    } else if (NAMED[w.word]) {
      const [press, code] = NAMED[w.word];
      steps.push({ kind: 'key', press, code, text: w.word });
    } else {
      throw new Error(`cannot type ${w.word} in the browser`);
    }
  }
  return steps;
}

// --- PNG (RGB or RGBA at 8 bits, palette at 1 to 8 bits, any filter) ------------
export function readPng(file) {
  const bytes = fs.readFileSync(file);
  let offset = 8;
  let width = 0, height = 0, depth = 8, colourType = 2;
  let palette = null;
  const chunks = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      colourType = body[9];
      const rgb = (colourType === 2 || colourType === 6) && depth === 8;
      const indexed = colourType === 3 && [1, 2, 4, 8].includes(depth);
      if (!rgb && !indexed) throw new Error(`${file}: unsupported PNG`);
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      chunks.push(body);
    }
    offset += 12 + length;
  }
  if (colourType === 3 && !palette) throw new Error(`${file}: palette image without PLTE`);
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const bitsPerPixel = colourType === 3 ? depth : colourType === 6 ? 32 : 24;
  const stride = Math.ceil((width * bitsPerPixel) / 8);
  const unit = Math.max(1, bitsPerPixel >> 3);  // the filters' byte distance
  const out = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= unit ? line[i - unit] : 0;
      const b = previous[i];
      const c = i >= unit ? previous[i - unit] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 3;
      if (colourType === 3) {
        const bit = x * depth;
        const index = (line[bit >> 3] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        if (3 * index + 2 >= palette.length) throw new Error(`${file}: palette index out of range`);
        for (let k = 0; k < 3; ++k) out[o + k] = palette[3 * index + k];
      } else {
        const channels = bitsPerPixel >> 3;
        for (let k = 0; k < 3; ++k) out[o + k] = line[x * channels + k];
      }
    }
    previous = line;
  }
  return { width, height, rgb: out };
}

// --- the native replay ------------------------------------------------------------
// Runs it on a script in a folder of its own (its ESCL is a copy, so a
// calibration in the script leaves the build's data alone).
// work: a folder of data files to read first, instead; options: more arguments.
export function runNativeReplay(name, scriptText, work = '', options = []) {
  const folder = tempFolder(`native-${name}`);
  const script = path.join(folder, `${name}.keys`);
  fs.writeFileSync(script, scriptText);
  if (!work) {
    work = path.join(folder, 'run');
    fs.mkdirSync(work);
    fs.copyFileSync(path.join(nativeBuild, 'data', 'ESCL'), path.join(work, 'ESCL'));
  }
  const out = path.join(folder, 'out');
  try {
    execFileSync(nativeReplay, [script, '--out', out, ...options], { cwd: work, stdio: 'pipe' });
  } catch (error) {
    // Status 1 is a program error the replay has recorded (error.txt).
    if (error.status !== 1 || !fs.existsSync(path.join(out, 'error.txt'))) throw error;
  }
  return out;
}

// --- comparing the page with a snapshot ----------------------------------------------
// Gives a list of differences (empty when the page shows the snapshot).
export async function differences(page, nativeOut, name) {
  const problems = [];
  const shown = await page.evaluate(() => ({ text: noctivisora.text, pixels: noctivisora.pixels() }));
  const text = fs.readFileSync(path.join(nativeOut, `${name}.txt`), 'utf8');
  if (shown.text !== text) {
    const a = shown.text.split('\n'), b = text.split('\n');
    for (let i = 0; i < Math.max(a.length, b.length); ++i) {
      if (a[i] !== b[i]) problems.push(`${name}: row ${i + 1} is "${a[i]}", expected "${b[i]}"`);
    }
  }
  const png = readPng(path.join(nativeOut, `${name}.png`));
  const rgba = Buffer.from(shown.pixels, 'base64');
  let wrong = 0, first = '';
  for (let i = 0; i < png.width * png.height; ++i) {
    for (let k = 0; k < 3; ++k) {
      if (rgba[i * 4 + k] !== png.rgb[i * 3 + k]) {
        if (wrong === 0) first = ` first at (${i % png.width}, ${Math.floor(i / png.width)})`;
        ++wrong;
        break;
      }
    }
  }
  if (wrong > 0) problems.push(`${name}: ${wrong} pixels differ,${first}`);
  return problems;
}

// --- driving the page ---------------------------------------------------------------
// The browser the tests drive: NV_ENGINE=chromium (the default, over the
// DevTools protocol) or firefox (Firefox ESR over WebDriver BiDi).
export const engine = process.env.NV_ENGINE || 'chromium';
if (!['chromium', 'firefox'].includes(engine)) throw new Error(`NV_ENGINE=${engine}: chromium or firefox`);
// For test(name, { skip: chromiumOnly }, ...): what only the DevTools protocol
// can do (touch, network and CPU emulation, downloads, performance metrics).
export const chromiumOnly = engine === 'chromium' ? false : 'needs the DevTools protocol (Chromium)';

export async function launch() {
  const { default: puppeteer } = await import('puppeteer-core');
  if (engine === 'firefox') {
    return puppeteer.launch({
      product: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: process.env.NV_FIREFOX || '/usr/bin/firefox-esr',
      headless: true,
      timeout: ceiling,
      protocolTimeout: 2 * ceiling,
      extraPrefsFirefox: { 'media.autoplay.default': 0, 'media.volume_scale': '0.0' },
    });
  }
  const args = ['--autoplay-policy=no-user-gesture-required', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.NV_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    timeout: ceiling,
    protocolTimeout: 2 * ceiling,
    dumpio: !!process.env.NV_DUMPIO,
    args,
  });
}

// A new tab whose waits and navigations have the tests' ceiling.
export async function newTab(context) {
  const page = await context.newPage();
  page.setDefaultTimeout(ceiling);
  page.setDefaultNavigationTimeout(ceiling);
  return page;
}

export async function openPage(context, url) {
  const page = await newTab(context);
  await page.setViewport({ width: 1024, height: 768 });
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(url);
  await page.waitForFunction(() => window.noctivisora && noctivisora.state !== 'loading');
  return page;
}

async function press(page, step) {
  const before = await page.evaluate(() => noctivisora.keysDelivered.length);
  await page.keyboard.press(step.press);
  await page.waitForFunction((n) => noctivisora.keysDelivered.length > n, { polling: 5 }, before);
}

// Types the steps with the page's virtual clock; at every SNAP (and at the
// end, "final") compares the page with the native replay's snapshot.
export async function runVirtual(page, steps, nativeOut, { ending = true } = {}) {
  const problems = [];
  const compared = [];
  for (const step of steps) {
    if (step.kind === 'key') {
      await press(page, step);
    } else if (step.kind === 'wait') {
      await page.evaluate((ms) => noctivisora.wait(ms), step.ms);
    } else {
      await page.evaluate((name) => noctivisora.snap(name), step.name);
      try {
        await page.waitForFunction(
          (name) => noctivisora.snapshots.includes(name) && noctivisora.state === 'held',
          { polling: 10 }, step.name);
      } catch (error) {
        const shown = await page.evaluate(() => [noctivisora.state, noctivisora.text]);
        problems.push(`${step.name}: never reached (${error.message}); the page is ` +
                      `${shown[0]} and shows:\n${shown[1]}`);
        return { problems, compared };
      }
      problems.push(...await differences(page, nativeOut, step.name));
      compared.push(step.name);
    }
  }
  if (ending) {
    await page.waitForFunction(() => noctivisora.state === 'ended', { polling: 10 });
    problems.push(...await differences(page, nativeOut, 'final'));
    compared.push('final');
  }
  const delivered = await page.evaluate(() => noctivisora.keysDelivered);
  const typed = steps.filter((s) => s.kind === 'key').map((s) => s.code);
  if (JSON.stringify(delivered) !== JSON.stringify(typed)) {
    problems.push(`keys delivered ${JSON.stringify(delivered)}, typed ${JSON.stringify(typed)}`);
  }
  return { problems, compared };
}

// Types the steps in real time, each key only once the program waits at a
// prompt; compares the snapshots that are taken at a prompt.
export async function runRealTime(page, steps, nativeOut, { skip = {}, at = {} } = {}) {
  const problems = [];
  const compared = [];
  const prompt = () => page.waitForFunction(
    () => noctivisora.state === 'waiting' && noctivisora.pendingKeys === 0,
    { polling: 10 });
  for (const step of steps) {
    if (step.kind === 'key') {
      await prompt();
      await press(page, step);
    } else if (step.kind === 'snap' && !skip[step.name]) {
      await prompt();
      problems.push(...await differences(page, nativeOut, step.name));
      compared.push(step.name);
      if (at[step.name]) await at[step.name](page);
    }
  }
  await page.waitForFunction(() => noctivisora.state === 'ended', { polling: 10 });
  problems.push(...await differences(page, nativeOut, 'final'));
  compared.push('final');
  return { problems, compared };
}
