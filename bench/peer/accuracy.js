// How far the exporter's sky is from Astronomy Engine's: for seeded instants
// and places (1800-2200, latitudes within 70 degrees) runs
// `noctivisora-chart --csv -` in the classic and in the precise sky and
// compares every listed object's altitude and azimuth x cos(altitude) with the
// library's topocentric apparent place of date (no refraction). Prints the
// median, 95th percentile and maximum per kind of object.
//   node accuracy.js CHART [INSTANTS]
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const Astronomy = require('astronomy-engine');

const root = path.resolve(__dirname, '..', '..');
const chart = process.argv[2];
const instants = Number(process.argv[3] || 200);
if (!chart) throw new Error('usage: node accuracy.js CHART [INSTANTS]');

const { generator, drawCase, instantOf } = require('./seeded');

const stars = [];
for (const line of fs.readFileSync(path.join(root, 'data', 'ASTBRIL'), 'latin1').split(/\r?\n/)) {
    const f = line.match(/^"[^"]*",([^,]+),([^,]+),/);
    if (f) stars.push({ ra: Number(f[1]) * 12 / Math.PI, dec: Number(f[2]) * 180 / Math.PI });
}
const bodies = { 1: Astronomy.Body.Moon, 2: Astronomy.Body.Sun, 3: Astronomy.Body.Mercury,
                 4: Astronomy.Body.Venus, 5: Astronomy.Body.Mars, 6: Astronomy.Body.Jupiter,
                 7: Astronomy.Body.Saturn };
const kindOf = (index) => (index === 1 ? 'Moon' : index === 2 ? 'Sun' : index <= 7 ? 'planets' : 'stars');

const errors = {};  // sky -> kind -> { alt: [], az: [] }
const random = generator(4242);
const angle = (minutes) => `${minutes < 0 ? '-' : ''}${Math.floor(Math.abs(minutes) / 60)}:${Math.abs(minutes) % 60}`;
for (let n = 0; n < instants; ++n) {
    const c = drawCase(random);
    const { year, month, day, hour, minute, latMinutes, lonMinutes } = c;
    const time = Astronomy.MakeTime(instantOf(c, hour + minute / 60));
    const observer = new Astronomy.Observer(latMinutes / 60, lonMinutes / 60, 0);
    const args = ['--date', `${year}-${String(month).padStart(2, '0')}-${String(day).padStart(2, '0')}`,
                  '--time', `${hour}:${minute}`, '--lat', angle(latMinutes), '--lon', angle(lonMinutes),
                  '--csv', '-'];
    for (const sky of ['classic', 'precise']) {
        const out = execFileSync(chart, sky === 'precise' ? [...args, '--precise'] : args, { encoding: 'utf8' });
        for (const line of out.trim().split('\n').slice(1)) {
            const f = line.split(',');
            const index = Number(f[0]);
            let eq;
            if (index <= 7) {
                eq = Astronomy.Equator(bodies[index], time, observer, true, true);
            } else {
                const star = stars[index - 8];
                Astronomy.DefineStar(Astronomy.Body.Star1, star.ra, star.dec, 1000);
                eq = Astronomy.Equator(Astronomy.Body.Star1, time, observer, true, true);
            }
            const hor = Astronomy.Horizon(time, observer, eq.ra, eq.dec);
            const alt = Number(f[5]);
            let dAz = Math.abs(Number(f[6]) - hor.azimuth) % 360;
            if (dAz > 180) dAz = 360 - dAz;
            const slot = ((errors[sky] ??= {})[kindOf(index)] ??= { alt: [], az: [] });
            slot.alt.push(Math.abs(alt - hor.altitude));
            slot.az.push(dAz * Math.cos(hor.altitude * Math.PI / 180));
        }
    }
}

const stat = (list) => {
    const s = [...list].sort((a, b) => a - b);
    const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
    return `${at(0.5).toFixed(4)} / ${at(0.95).toFixed(4)} / ${s[s.length - 1].toFixed(4)}`;
};
const version = JSON.parse(fs.readFileSync(path.join(__dirname, 'node_modules', 'astronomy-engine', 'package.json'), 'utf8')).version;
console.log(`${instants} instants 1800-2200, latitudes within 70 degrees, against Astronomy Engine ${version}`);
console.log('degrees, median / 95th percentile / maximum');
for (const sky of ['classic', 'precise']) {
    for (const kind of ['Sun', 'Moon', 'planets', 'stars']) {
        const e = errors[sky][kind];
        console.log(`${sky.padEnd(8)} ${kind.padEnd(8)} ${String(e.alt.length).padStart(6)} objects` +
                    `  altitude ${stat(e.alt)}  azimuth x cos(alt) ${stat(e.az)}`);
    }
}
