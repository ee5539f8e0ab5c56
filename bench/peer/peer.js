// Times, in Astronomy Engine, the sky the chart needs for one instant: the
// seven bodies' equatorial places and horizontal places, and the horizontal
// places of the 515 stars of data/ASTBRIL (at their catalogue places, as the
// classic sky takes them, and at their apparent places of date, as the
// precise sky does), for 5 March 1988, 21 h 30 m local
// mean solar time at Madrid (40 25' N, 3 41' W). With the project's own
// benchmark output (JSON) as its argument, prints both and their ratio.
'use strict';

const fs = require('fs');
const path = require('path');
const Astronomy = require('astronomy-engine');

const root = path.resolve(__dirname, '..', '..');

function readStars() {
    const text = fs.readFileSync(path.join(root, 'data', 'ASTBRIL'), 'latin1');
    const stars = [];
    for (const line of text.split(/\r?\n/)) {
        const fields = line.match(/^"[^"]*",([^,]+),([^,]+),/);
        if (!fields) continue;
        // Right ascension in hours and declination in degrees, as the library takes them.
        stars.push({ ra: Number(fields[1]) * 12 / Math.PI, dec: Number(fields[2]) * 180 / Math.PI });
    }
    if (stars.length !== 515) throw new Error(`ASTBRIL: ${stars.length} stars, expected 515`);
    return stars;
}

const longitudeWest = 3 + 41 / 60;
const latitude = 40 + 25 / 60;
// Local mean solar time 21 h 30 m at 3 41' W is 21.5 + 3.683 / 15 h universal time.
const universalHours = 21.5 + longitudeWest / 15;
const instant = new Date(Date.UTC(1988, 2, 5) + universalHours * 3600e3);
const observer = new Astronomy.Observer(latitude, -longitudeWest, 0);
const bodies = [Astronomy.Body.Moon, Astronomy.Body.Sun, Astronomy.Body.Mercury,
                Astronomy.Body.Venus, Astronomy.Body.Mars, Astronomy.Body.Jupiter,
                Astronomy.Body.Saturn];
const stars = readStars();

let sink = 0;
function bodiesAtOneInstant(time) {
    for (const body of bodies) {
        const eq = Astronomy.Equator(body, time, observer, true, true);
        const hor = Astronomy.Horizon(time, observer, eq.ra, eq.dec);
        sink += hor.altitude;
    }
}

// The stars as the classic chart takes them: their catalogue places turned
// to the horizon, with no precession, nutation or aberration.
function skyAtOneInstant() {
    const time = Astronomy.MakeTime(instant);
    bodiesAtOneInstant(time);
    for (const star of stars) {
        sink += Astronomy.Horizon(time, observer, star.ra, star.dec).altitude;
    }
}

// The same work as the precise sky: each star's apparent place of date
// (precession, nutation, aberration; seen from the place) and then its
// altitude and azimuth. The library takes a star as a user-defined body, at
// a distance that makes its parallax nothing.
function preciseSkyAtOneInstant() {
    const time = Astronomy.MakeTime(instant);
    bodiesAtOneInstant(time);
    for (const star of stars) {
        Astronomy.DefineStar(Astronomy.Body.Star1, star.ra, star.dec, 1000);
        const eq = Astronomy.Equator(Astronomy.Body.Star1, time, observer, true, true);
        sink += Astronomy.Horizon(time, observer, eq.ra, eq.dec).altitude;
    }
}

// The same work done the library's fastest way: the rotation from J2000 to
// the horizon of date (precession, nutation, sidereal time) made once, the
// Earth's velocity once; each star's direction moved by the aberration
// (to first order, v / c) and turned.
function preciseSkyByRotation() {
    const time = Astronomy.MakeTime(instant);
    bodiesAtOneInstant(time);
    const rotation = Astronomy.Rotation_EQJ_HOR(time, observer);
    const earth = Astronomy.BaryState(Astronomy.Body.Earth, time);
    const bx = earth.vx / Astronomy.C_AUDAY, by = earth.vy / Astronomy.C_AUDAY, bz = earth.vz / Astronomy.C_AUDAY;
    for (const star of stars) {
        const ra = star.ra * Math.PI / 12, dec = star.dec * Math.PI / 180;
        const x = Math.cos(dec) * Math.cos(ra) + bx, y = Math.cos(dec) * Math.sin(ra) + by, z = Math.sin(dec) + bz;
        const turned = Astronomy.RotateVector(rotation, new Astronomy.Vector(x, y, z, time));
        sink += Astronomy.HorizonFromVector(turned, null).lat;
    }
}

// Warm up, then the best of several timed batches (microseconds per instant).
function timePeer(work) {
    for (let i = 0; i < 300; ++i) work();
    let best = Infinity;
    for (let batch = 0; batch < 15; ++batch) {
        const runs = 100;
        const start = process.hrtime.bigint();
        for (let i = 0; i < runs; ++i) work();
        const elapsed = Number(process.hrtime.bigint() - start) / 1e3 / runs;
        best = Math.min(best, elapsed);
    }
    return best;
}

// The best of the project's repetitions, as the best of the batches here.
function projectMicroseconds(file, name = 'skyAtOneInstant') {
    const report = JSON.parse(fs.readFileSync(file, 'utf8'));
    const runs = report.benchmarks.filter((b) => b.run_name === name && b.run_type === 'iteration');
    if (runs.length === 0) throw new Error(`${file}: no ${name} result`);
    const scale = { ns: 1e-3, us: 1, ms: 1e3 }[runs[0].time_unit];
    return Math.min(...runs.map((r) => r.cpu_time)) * scale;
}

const peer = timePeer(skyAtOneInstant);
const peerPrecise = timePeer(preciseSkyByRotation);
const peerPerStar = timePeer(preciseSkyAtOneInstant);
const project = process.argv[2] ? projectMicroseconds(process.argv[2]) : NaN;
const moon = Astronomy.Equator(Astronomy.Body.Moon, Astronomy.MakeTime(instant), observer, true, true);
const version = JSON.parse(fs.readFileSync(path.join(__dirname, 'node_modules', 'astronomy-engine', 'package.json'), 'utf8')).version;
console.log(`instant ${instant.toISOString()}; the Moon at RA ${moon.ra.toFixed(3)} h, dec ${moon.dec.toFixed(2)} deg`);
console.log(`Astronomy Engine ${version} (Node ${process.version}), stars at their catalogue places: ${peer.toFixed(1)} us per instant`);
console.log(`Astronomy Engine ${version}, stars at their apparent places of date:    ${peerPrecise.toFixed(1)} us per instant`);
console.log(`  (each star as a body of the library, Equator then Horizon: ${peerPerStar.toFixed(1)} us per instant)`);
if (!Number.isNaN(project)) {
    console.log(`noctivisora (C++, Release), classic sky:   ${project.toFixed(1)} us per instant`);
    console.log(`ratio: ${(peer / project).toFixed(1)}x in noctivisora's favour, against the catalogue places`);
    const precise = projectMicroseconds(process.argv[2], 'preciseSkyAtOneInstant');
    console.log(`noctivisora, precise sky:                  ${precise.toFixed(1)} us per instant`);
    console.log(`ratio: ${(peerPrecise / precise).toFixed(1)}x in noctivisora's favour, the same work`);
}
if (sink === 42) console.log('');  // keeps the results alive
