// The replay built with Emscripten, run under Node, against the native one:
// the same text rows, object lists and events on the tour of every option.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { replays, runNativeReplay, tempFolder, webBuild } from './support.mjs';

for (const name of ['tour', 'typical']) {
  test(`the replay under Node writes what the native replay writes: ${name}`, () => {
    const script = fs.readFileSync(path.join(replays, `${name}.keys`), 'utf8');
    const native = runNativeReplay(name, script);
    const web = tempFolder(`node-${name}`);
    // From a copy of the data, so the run reads exactly the files the native one did.
    const work = tempFolder(`node-${name}-data`);
    fs.cpSync(path.join(webBuild, 'data'), work, { recursive: true });
    execFileSync('node', ['--no-experimental-fetch',
                          path.join(webBuild, 'src', 'noctivisora-replay.js'),
                          path.join(replays, `${name}.keys`), '--out', web],
                 { cwd: work, stdio: 'pipe' });
    const expected = fs.readdirSync(native).filter((f) => !f.endsWith('.png')).sort();
    assert.ok(expected.includes('events.log') && expected.includes('chart.objects.csv'));
    assert.deepEqual(fs.readdirSync(web).sort(), expected);
    for (const file of expected) {
      const a = fs.readFileSync(path.join(web, file), 'utf8');
      const b = fs.readFileSync(path.join(native, file), 'utf8');
      assert.equal(a, b, `${file} differs`);
    }
  });
}
