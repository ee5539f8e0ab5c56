// Makes, once, the reference tables of the precise sky from the pinned
// Astronomy Engine (run from bench/peer after `npm ci`):
//   tests/ephemeris/data/reference-sky.csv     seeded instants and places
//     (1800-2200, latitudes within 70 degrees), the seven bodies at any altitude
//     and 20 catalogue stars each: topocentric apparent altitude and azimuth
//     of date, no refraction, to 1e-5 degree;
//   tests/ephemeris/data/reference-events.csv  seeded nights: rise, set and
//     transit of the seven bodies and the Sun's twilights, as Julian days (UT).
// node make-reference.js
'use strict';

const fs = require('fs');
const path = require('path');
const Astronomy = require('astronomy-engine');

const root = path.resolve(__dirname, '..', '..');
const outDir = path.join(root, 'tests', 'ephemeris', 'data');

const { generator, whole, drawCase, instantOf } = require('./seeded');

function readStars() {
    const text = fs.readFileSync(path.join(root, 'data', 'ASTBRIL'), 'latin1');
    const stars = [];
    for (const line of text.split(/\r?\n/)) {
        const fields = line.match(/^"([^"]*)",([^,]+),([^,]+),/);
        if (fields) stars.push({ name: fields[1].trim(), ra: fields[2].trim(), dec: fields[3].trim() });
    }
    return stars;
}

const bodies = [['LUNA', Astronomy.Body.Moon], ['SOL', Astronomy.Body.Sun],
                ['MERCURIO', Astronomy.Body.Mercury], ['VENUS', Astronomy.Body.Venus],
                ['MARTE', Astronomy.Body.Mars], ['JUPITER', Astronomy.Body.Jupiter],
                ['SATURNO', Astronomy.Body.Saturn]];

const f5 = (v) => v.toFixed(5);
const julian = (time) => (time.ut + 2451545.0).toFixed(6);

function skyTable() {
    const random = generator(20261225);
    const stars = readStars();
    const rows = ['case,year,month,day,solar_hours,latitude_degrees,longitude_west_degrees,' +
                  'object,ra_j2000_radians,dec_j2000_radians,altitude_degrees,azimuth_degrees'];
    for (let n = 0; n < 300; ++n) {
        const c = drawCase(random);
        const solar = c.hour + c.minute / 60;
        const time = Astronomy.MakeTime(instantOf(c, solar));
        const observer = new Astronomy.Observer(c.latitude, -c.longitudeWest, 0);
        const head = `${n},${c.year},${c.month},${c.day},${solar.toFixed(6)},${c.latitude.toFixed(6)},` +
                     `${c.longitudeWest.toFixed(6)}`;
        for (const [name, body] of bodies) {
            const eq = Astronomy.Equator(body, time, observer, true, true);
            const hor = Astronomy.Horizon(time, observer, eq.ra, eq.dec);
            rows.push(`${head},${name},,,${f5(hor.altitude)},${f5(hor.azimuth)}`);
        }
        for (let k = 0; k < 20; ++k) {
            const star = stars[whole(random, 0, stars.length - 1)];
            Astronomy.DefineStar(Astronomy.Body.Star1, Number(star.ra) * 12 / Math.PI,
                                 Number(star.dec) * 180 / Math.PI, 1000);
            const eq = Astronomy.Equator(Astronomy.Body.Star1, time, observer, true, true);
            const hor = Astronomy.Horizon(time, observer, eq.ra, eq.dec);
            rows.push(`${head},${star.name},${star.ra},${star.dec},${f5(hor.altitude)},${f5(hor.azimuth)}`);
        }
    }
    fs.writeFileSync(path.join(outDir, 'reference-sky.csv'), rows.join('\n') + '\n');
    return rows.length - 1;
}

function eventsTable() {
    const random = generator(1225);
    const rows = ['night,year,month,day,latitude_degrees,longitude_west_degrees,object,event,julian_day_ut'];
    for (let n = 0; n < 60; ++n) {
        const c = drawCase(random);
        const start = Astronomy.MakeTime(instantOf(c, 12));
        const end = start.ut + 1;
        const observer = new Astronomy.Observer(c.latitude, -c.longitudeWest, 0);
        const head = `${n},${c.year},${c.month},${c.day},${c.latitude.toFixed(6)},${c.longitudeWest.toFixed(6)}`;
        // Every event of the window: a search again from just after each one
        // finds a second (a transit 23 h 56 m after the first, say).
        const add = (name, event, search) => {
            let from = start;
            for (;;) {
                const time = search(from);
                if (!time || time.ut >= end) break;
                rows.push(`${head},${name},${event},${julian(time)}`);
                from = time.AddDays(1 / 1440);
            }
        };
        for (const [name, body] of bodies) {
            add(name, 'rise', (t) => Astronomy.SearchRiseSet(body, observer, +1, t, end - t.ut));
            add(name, 'transit', (t) => Astronomy.SearchHourAngle(body, observer, 0, t).time);
            add(name, 'set', (t) => Astronomy.SearchRiseSet(body, observer, -1, t, end - t.ut));
        }
        for (const [event, altitude, direction] of [
            ['civil_dusk', -6, -1], ['nautical_dusk', -12, -1], ['astronomical_dusk', -18, -1],
            ['astronomical_dawn', -18, +1], ['nautical_dawn', -12, +1], ['civil_dawn', -6, +1]]) {
            add('SOL', event, (t) => Astronomy.SearchAltitude(Astronomy.Body.Sun, observer, direction, t,
                                                             end - t.ut, altitude));
        }
    }
    fs.writeFileSync(path.join(outDir, 'reference-events.csv'), rows.join('\n') + '\n');
    return rows.length - 1;
}

fs.mkdirSync(outDir, { recursive: true });
const sky = skyTable();
const events = eventsTable();
console.log(`${sky} places, ${events} events (Astronomy Engine ` +
            `${JSON.parse(fs.readFileSync(path.join(__dirname, 'node_modules', 'astronomy-engine', 'package.json'), 'utf8')).version})`);
