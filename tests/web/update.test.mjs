// The offline copy and new versions, against a copy of the site on a server
// that counts what it sends: a first visit downloads each file once; a new
// build arrives whole (every cached file from it, none from the old one),
// downloading only what changed; a build the server holds only in part is
// not taken, and the version in use stays.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { startServer } from '../../scripts/serve-web.mjs';
import { ceiling, launch, newTab, root, siteName, tempFolder, webBuild } from './support.mjs';

let browser;
const servers = [];  // closed at the end, also after a failed test
before(async () => { browser = await launch(); });
after(async () => {
  if (browser) await browser.close();
  for (const server of servers) {
    server.closeAllConnections();
    server.close();
  }
});

// Fetched by the page on first use, kept by the worker from then on, but
// never part of what a visit or an update downloads: the worker's own list.
// The build writes the worker shrunk (double quotes, no blanks), a test's
// own site as the template has it.
const LAZY = JSON.parse(/\bLAZY ?= ?(\[[^\]]*\])/
  .exec(fs.readFileSync(path.join(webBuild, 'site', 'sw.js'), 'utf8'))[1].replaceAll("'", '"'));

const web = path.join(root, 'src', 'platform', 'web');
const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// The build's last steps, from a stage folder to the site: the hashed names,
// the worker's list, then the compressed copies.
function finishSite(stage, folder) {
  execFileSync('cmake', [`-DSTAGE=${stage}`, `-DSITE=${folder}`,
                         '-P', path.join(web, 'HashNames.cmake')]);
  execFileSync('cmake', [`-DSITE=${folder}`, `-DTEMPLATE=${path.join(web, 'sw.js.in')}`,
                         '-P', path.join(web, 'ServiceWorker.cmake')]);
  execFileSync('cmake', [`-DSITE=${folder}`, '-DBROTLI=brotli', '-DGZIP=gzip',
                         '-P', path.join(web, 'Compress.cmake')]);
}

// The site's files as its worker lists them: name -> SHA-256, and the cache's name.
function listed(folder) {
  const worker = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
  const files = Object.fromEntries([...worker.matchAll(/\[['"]([^'"]+)['"], ?['"]([0-9a-f]{64})['"]\]/g)]
    .filter((m) => !LAZY.includes(m[1])).map((m) => [m[1], m[2]]));
  return { cache: /\bCACHE ?= ?['"]([^'"]+)['"]/.exec(worker)[1], files };
}

async function servedSite() {
  const stage = tempFolder('stage');
  fs.cpSync(path.join(webBuild, 'stage'), stage, { recursive: true });
  const folder = path.join(tempFolder('site'), 'site');
  finishSite(stage, folder);
  const { server, url } = await startServer(folder);
  servers.push(server);
  const sent = [];  // [path, status]
  server.on('request', (request, response) => {
    response.on('finish', () => sent.push([new URL(request.url, url).pathname, response.statusCode]));
  });
  return { stage, folder, server, url, sent };
}

// What the page's caches hold: cache name -> { name: SHA-256 }.
async function cached(page) {
  return page.evaluate(async () => {
    const hex = (b) => Array.from(new Uint8Array(b), (x) => x.toString(16).padStart(2, '0')).join('');
    const out = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      out[name] = {};
      for (const request of await cache.keys()) {
        const body = await (await cache.match(request)).arrayBuffer();
        const key = new URL(request.url).pathname.split('/').pop() || './';
        out[name][key] = hex(await crypto.subtle.digest('SHA-256', body));
      }
    }
    return out;
  });
}

// Asks the page's worker to look for a new version; gives how the new worker ended.
function checkForUpdate(page) {
  return page.evaluate((ceiling) => new Promise((resolve, reject) => {
    navigator.serviceWorker.getRegistration().then((registration) => {
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker.addEventListener('statechange', () => {
          if (worker.state === 'activated' || worker.state === 'redundant') resolve(worker.state);
        });
      });
      registration.update().catch(reject);
    });
    setTimeout(() => reject(new Error('no new worker')), ceiling);
  }), ceiling);
}

// A new build of the served site: page.css changed, so it has another name,
// and index.html and the worker are written again. Gives the new file.
function changePage(site) {
  fs.appendFileSync(path.join(site.stage, 'page.css'), '\n#note { letter-spacing: 0.01em; }\n');
  finishSite(site.stage, site.folder);
  return path.join(site.folder, siteName('page.css', site.folder));
}

// The page's caches hold exactly the listed build, and nothing else.
async function holdsOnly(page, { cache, files }) {
  const held = await cached(page);
  assert.deepEqual(Object.keys(held), [cache], 'another cache is there');
  assert.deepEqual(held[cache], { ...files, './': files['index.html'] });
}

async function firstVisit(site) {
  const context = await browser.createBrowserContext();
  const page = await newTab(context);
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(site.url + '?clock=virtual');
  await page.waitForFunction(() => window.noctivisora && noctivisora.offlineReady &&
                             navigator.serviceWorker.controller);
  return { context, page };
}

test('a first visit downloads each file once and caches exactly this build', async () => {
  const site = await servedSite();
  const { context, page } = await firstVisit(site);
  const { cache, files } = listed(site.folder);
  // Not even a check with the server (a 304) for what the page has just loaded.
  const asked = site.sent.map(([p]) => p);
  const twice = asked.filter((p, i) => asked.indexOf(p) !== i);
  assert.deepEqual(twice, [], `asked for more than once: ${twice.join(' ')}`);
  assert.ok(site.sent.every(([p, status]) => status === 200 || p === '/favicon.ico'),
            JSON.stringify(site.sent));
  for (const name of Object.keys(files)) {
    assert.ok(asked.includes(name === 'index.html' ? '/' : `/${name}`), `${name} never sent`);
  }
  for (const name of LAZY) assert.ok(!asked.includes(`/${name}`), `${name} was sent on a first visit`);
  // A name with a hash of the contents is kept for good; the page and the
  // worker, whose names stay, are checked with the server each time.
  for (const [name, rule] of [[siteName('page.js', site.folder), /immutable/],
                              [siteName('noctivisora.wasm', site.folder), /immutable/],
                              ['index.html', /^no-cache$/], ['sw.js', /^no-cache$/]]) {
    const response = await fetch(`${site.url}${name}`, { method: 'HEAD' });
    assert.match(response.headers.get('cache-control'), rule, name);
  }
  console.log(`first visit: ${asked.length} requests: ${asked.join(' ')}`);

  await holdsOnly(page, { cache, files });
  assert.deepEqual(page.errors, []);
  await context.close();
  site.server.close();
});

test('a new build arrives whole: every cached file from it, none from the old one', async () => {
  const site = await servedSite();
  const { context, page } = await firstVisit(site);
  const old = listed(site.folder);

  // A changed page file: a new worker with another list and cache name.
  const oldCss = siteName('page.css', site.folder);
  const css = path.basename(changePage(site));
  const fresh = listed(site.folder);
  assert.notEqual(fresh.cache, old.cache);
  assert.notEqual(css, oldCss);
  assert.ok(fresh.files[css] && !(css in old.files) && !(oldCss in fresh.files));

  site.sent.length = 0;
  assert.equal(await checkForUpdate(page), 'activated');
  await page.waitForFunction(() => noctivisora.newVersion &&
                             /nueva versión/.test(document.getElementById('note').textContent));
  await holdsOnly(page, fresh);
  // Only what changed came down again.
  const downloads = site.sent.filter(([, status]) => status === 200).map(([p]) => p).sort();
  assert.deepEqual(downloads, ['/index.html', `/${css}`, '/sw.js']);

  // The next load is the new version, from the cache.
  await page.reload();
  await page.waitForFunction(() => window.noctivisora && noctivisora.state !== 'loading');
  const shown = await page.evaluate(async (name) => (await (await fetch(name)).text()), css);
  assert.equal(sha256(shown), fresh.files[css]);
  assert.deepEqual(page.errors, []);
  await context.close();
  site.server.close();
});

test('a build the server holds only in part is not taken; the version in use stays', async () => {
  const site = await servedSite();
  const { context, page } = await firstVisit(site);
  const old = listed(site.folder);

  // The new worker lists one page.css, the server sends another.
  const css = changePage(site);
  fs.appendFileSync(css, '\n#note { letter-spacing: 0.02em; }\n');
  for (const suffix of ['.br', '.gz']) fs.rmSync(css + suffix);

  assert.equal(await checkForUpdate(page), 'redundant');
  await holdsOnly(page, old);
  assert.equal(await page.evaluate(() => noctivisora.newVersion), false);
  await context.close();
  site.server.close();
});
