// A small static server for the browser build, on the loopback address only.
//   node scripts/serve-web.mjs FOLDER [PORT]     (PORT 0 picks a free one)
// Imported, startServer(folder, port) gives { server, url }.
//
// Each file goes out as its compressed copy when there is one beside it and
// the browser takes it (FILE.br, else FILE.gz, with Content-Encoding), with
// a strong ETag, so a browser checking its copy gets a bare 304. Names that
// carry a content hash (name.0123abcd.ext) never change and are cached for a
// year; every other file (index.html, sw.js, the program) is checked with
// the server each time (no-cache). The page's Content-Security-Policy goes
// in a header too.
import http from 'node:http';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
};
export const CONTENT_SECURITY_POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";
const HASHED = /\.[0-9a-f]{8,}\.[a-z0-9]+$/;

export function cacheControl(name) {
  return HASHED.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache';
}

// Which copy to send: [file, encoding or ''] for the request's Accept-Encoding.
function variant(file, acceptEncoding) {
  const accepted = new Set();
  for (const part of String(acceptEncoding || '').split(',')) {
    const [name, ...params] = part.split(';').map((p) => p.trim().toLowerCase());
    const q = params.find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (accepted.has(encoding) && fs.existsSync(file + suffix)) return [file + suffix, encoding];
  }
  return [file, ''];
}

export function startServer(folder, port = 0, host = '127.0.0.1') {
  const root = path.resolve(folder);
  const tags = new Map();  // file -> { mtime, size, tag }
  const etag = (file, stat) => {
    const known = tags.get(file);
    if (known && known.mtime === stat.mtimeMs && known.size === stat.size) return known.tag;
    const digest = crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');
    const tag = `"${digest.slice(0, 32)}"`;
    tags.set(file, { mtime: stat.mtimeMs, size: stat.size, tag });
    return tag;
  };
  const server = http.createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      response.writeHead(400).end('bad request');
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end('forbidden');
      return;
    }
    let sent, encoding, stat, tag;
    try {
      [sent, encoding] = variant(file, request.headers['accept-encoding']);
      if (!fs.statSync(file).isFile()) throw new Error('not a file');
      stat = fs.statSync(sent);
      tag = etag(sent, stat);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': cacheControl(path.basename(file)),
      ETag: tag,
      Vary: 'Accept-Encoding',
    };
    if (path.extname(file) === '.html') headers['Content-Security-Policy'] = CONTENT_SECURITY_POLICY;
    if (encoding) headers['Content-Encoding'] = encoding;
    const wanted = String(request.headers['if-none-match'] || '').split(',').map((t) => t.trim());
    if (wanted.includes(tag) || wanted.includes('*')) {
      response.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = stat.size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    fs.createReadStream(sent).on('error', () => response.destroy()).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      resolve({ server, url: `http://${host}:${server.address().port}/` });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2];
  const port = Number(process.argv[3] ?? 8080);
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    console.error('usage: node scripts/serve-web.mjs FOLDER [PORT]  (FOLDER holds index.html)');
    process.exit(2);
  }
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`not a port number: ${process.argv[3]}`);
    process.exit(2);
  }
  startServer(folder, port).then(({ url }) => {
    console.log(`The planisphere is served at ${url} (Ctrl+C stops the server)`);
  }, (error) => {
    console.error(`cannot serve on port ${port}: ${error.message}`);
    process.exit(1);
  });
}
