// The years over which the precise sky holds: for each year of a list,
// seeded instants and places of that year (latitudes within 70 degrees) run
// `noctivisora-chart --precise --csv -` and every listed body's and bright
// star's altitude and azimuth x cos(altitude) are compared with Astronomy
// Engine's topocentric apparent place of date (no refraction). Prints the
// largest error per year and kind of object, in degrees, or that the
// exporter refuses the precise sky for that year.
//   node range.js CHART [INSTANTS_PER_YEAR] [FIRST_YEAR LAST_YEAR STEP]
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const Astronomy = require('astronomy-engine');
const { generator, drawCase, instantOf } = require('./seeded');

const root = path.resolve(__dirname, '..', '..');
const chart = process.argv[2];
if (!chart) throw new Error('usage: node range.js CHART [INSTANTS_PER_YEAR] [FIRST LAST STEP]');
const perYear = Number(process.argv[3] || 20);
const first = Number(process.argv[4] || -4000);
const last = Number(process.argv[5] || 6000);
const step = Number(process.argv[6] || 250);
const starsCompared = 40;  // the brightest

const stars = [];
for (const line of fs.readFileSync(path.join(root, 'data', 'ASTBRIL'), 'latin1').split(/\r?\n/)) {
    const f = line.match(/^"[^"]*",([^,]+),([^,]+),/);
    if (f) stars.push({ ra: Number(f[1]) * 12 / Math.PI, dec: Number(f[2]) * 180 / Math.PI });
}
const bodies = { 1: Astronomy.Body.Moon, 2: Astronomy.Body.Sun, 3: Astronomy.Body.Mercury,
                 4: Astronomy.Body.Venus, 5: Astronomy.Body.Mars, 6: Astronomy.Body.Jupiter,
                 7: Astronomy.Body.Saturn };
const kinds = ['Sun', 'Moon', 'planets', 'stars'];
const kindOf = (index) => (index === 1 ? 'Moon' : index === 2 ? 'Sun' : index <= 7 ? 'planets' : 'stars');
const angle = (minutes) => `${minutes < 0 ? '-' : ''}${Math.floor(Math.abs(minutes) / 60)}:${Math.abs(minutes) % 60}`;
const pad = (n, w) => String(n).padStart(w, '0');

console.log(`${perYear} instants a year, latitudes within 70 degrees, the 7 bodies and the ` +
            `${starsCompared} brightest stars above the horizon, against Astronomy Engine`);
console.log('year   largest error, degrees (altitude or azimuth x cos(alt)): ' + kinds.join(' '));
const random = generator(2027);
for (let year = first; year <= last; year += step) {
    const worst = Object.fromEntries(kinds.map((k) => [k, 0]));
    let refused = false;
    for (let n = 0; n < perYear; ++n) {
        const c = { ...drawCase(random), year };
        const { month, day, hour, minute, latMinutes, lonMinutes } = c;
        const time = Astronomy.MakeTime(instantOf(c, hour + minute / 60));
        const observer = new Astronomy.Observer(latMinutes / 60, lonMinutes / 60, 0);
        const date = `${year < 0 ? '-' : ''}${pad(Math.abs(year), 4)}-${pad(month, 2)}-${pad(day, 2)}`;
        let out;
        try {
            out = execFileSync(chart, ['--date', date, '--time', `${hour}:${minute}`,
                                       '--lat', angle(latMinutes), '--lon', angle(lonMinutes),
                                       '--precise', '--csv', '-'],
                               { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
        } catch (e) {
            if (e.status !== 2) throw e;
            refused = true;  // a year the exporter's precise sky does not serve
            break;
        }
        for (const line of out.trim().split('\n').slice(1)) {
            const f = line.split(',');
            const index = Number(f[0]);
            if (index > 7 + starsCompared) continue;
            let eq;
            if (index <= 7) {
                eq = Astronomy.Equator(bodies[index], time, observer, true, true);
            } else {
                const star = stars[index - 8];
                Astronomy.DefineStar(Astronomy.Body.Star1, star.ra, star.dec, 1000);
                eq = Astronomy.Equator(Astronomy.Body.Star1, time, observer, true, true);
            }
            const hor = Astronomy.Horizon(time, observer, eq.ra, eq.dec);
            let dAz = Math.abs(Number(f[6]) - hor.azimuth) % 360;
            if (dAz > 180) dAz = 360 - dAz;
            const error = Math.max(Math.abs(Number(f[5]) - hor.altitude),
                                   dAz * Math.cos(hor.altitude * Math.PI / 180));
            const kind = kindOf(index);
            worst[kind] = Math.max(worst[kind], error);
        }
    }
    console.log(`${String(year).padStart(6)} ` +
                (refused ? '  refused (--precise exits 2)'
                         : kinds.map((k) => worst[k].toFixed(4).padStart(9)).join(' ')));
}
