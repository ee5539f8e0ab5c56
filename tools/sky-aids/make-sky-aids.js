#!/usr/bin/env node
// Builds data/GUIAS, the aids the printed planisphere draws besides the
// stars, from the data shipped in the npm package d3-celestial: the
// constellation lines, the Milky Way's outline (its two outer brightness
// steps, simplified) and the Messier objects.
//
//   node make-sky-aids.js           write data/GUIAS
//   node make-sky-aids.js --check   compare data/GUIAS with a fresh build and
//                                   print a summary
//
// The output depends only on the package's data, so a rerun gives the same bytes.
'use strict';

const fs = require('fs');
const path = require('path');

const OUTPUT = path.join(__dirname, '..', '..', 'data', 'GUIAS');
const DATA = path.join(__dirname, 'node_modules', 'd3-celestial', 'data');

// The Milky Way's steps kept (1 the faint outer edge, 2 the brighter band),
// and how far a simplified outline may stray from the catalogue's, degrees.
const MILKY_WAY_STEPS = ['ol1', 'ol2'];
const MILKY_WAY_TOLERANCE = 0.2;

// The package's kinds of Messier object, as the file codes them: G a galaxy,
// A an open cluster, C a globular cluster, N a nebula, P a planetary nebula,
// R a supernova remnant, E a group of stars (an asterism, a double, a cloud).
const MESSIER_KINDS = {
    s: 'G', e: 'G', i: 'G', gc: 'C', oc: 'A', sfr: 'N', rn: 'N', pn: 'P', snr: 'R', pos: 'E',
};

function read(name) {
    return JSON.parse(fs.readFileSync(path.join(DATA, name), 'utf8'));
}

// GeoJSON longitude (-180..180) to right ascension (0..360), both degrees.
function rightAscension(lon) {
    return lon < 0 ? lon + 360 : lon;
}

function degrees(value) {
    const text = value.toFixed(2);
    return text === '-0.00' ? '0.00' : text;
}

function point([lon, lat]) {
    const ra = rightAscension(lon);
    return `${degrees(ra >= 359.995 ? 0 : ra)},${degrees(lat)}`;
}

// The direction of a place on the sky as a unit vector.
function vector([lon, lat]) {
    const a = lon * Math.PI / 180;
    const d = lat * Math.PI / 180;
    return [Math.cos(d) * Math.cos(a), Math.cos(d) * Math.sin(a), Math.sin(d)];
}

// The angle, degrees, from point p to the chord between a and b (for the
// short arcs of an outline, the distance to the arc).
function offChord(p, a, b) {
    const ab = [b[0] - a[0], b[1] - a[1], b[2] - a[2]];
    const ap = [p[0] - a[0], p[1] - a[1], p[2] - a[2]];
    const length2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
    const t = length2 > 0 ? Math.max(0, Math.min(1, (ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / length2)) : 0;
    const q = [ap[0] - t * ab[0], ap[1] - t * ab[1], ap[2] - t * ab[2]];
    return Math.sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]) * 180 / Math.PI;
}

// Ramer-Douglas-Peucker on the sphere: the points kept of an open run.
function simplify(points, tolerance) {
    const keep = new Array(points.length).fill(false);
    keep[0] = keep[points.length - 1] = true;
    const vectors = points.map(vector);
    const stack = [[0, points.length - 1]];
    while (stack.length) {
        const [first, last] = stack.pop();
        let worst = -1;
        let index = -1;
        for (let i = first + 1; i < last; ++i) {
            const off = offChord(vectors[i], vectors[first], vectors[last]);
            if (off > worst) {
                worst = off;
                index = i;
            }
        }
        if (worst > tolerance) {
            keep[index] = true;
            stack.push([first, index], [index, last]);
        }
    }
    return points.filter((_, i) => keep[i]);
}

// A closed ring (its last point repeats its first) simplified and written
// without the repeat.
function simplifiedRing(ring, tolerance) {
    const open = ring.length > 1 && ring[0][0] === ring[ring.length - 1][0] && ring[0][1] === ring[ring.length - 1][1]
        ? ring.slice(0, -1) : ring.slice();
    // Split at the point farthest from the first, so neither half is closed.
    const start = vector(open[0]);
    let far = 1;
    let farthest = -1;
    open.forEach((p, i) => {
        const v = vector(p);
        const d = (v[0] - start[0]) ** 2 + (v[1] - start[1]) ** 2 + (v[2] - start[2]) ** 2;
        if (d > farthest) {
            farthest = d;
            far = i;
        }
    });
    const first = simplify(open.slice(0, far + 1), tolerance);
    const second = simplify(open.slice(far).concat([open[0]]), tolerance);
    return first.concat(second.slice(1, -1));
}

function build() {
    const lines = [];
    const summary = {};

    // The constellation lines, each polyline a line, in the package's order.
    const constellations = read('constellations.lines.json');
    let segments = 0;
    for (const feature of constellations.features) {
        for (const run of feature.geometry.coordinates) {
            lines.push(`LINEA\t${feature.id.toUpperCase()}\t${run.map(point).join(' ')}`);
            segments += run.length - 1;
        }
    }
    summary.constellationLines = lines.length;
    summary.segments = segments;

    // The Milky Way: each ring of each step kept, simplified.
    const milkyWay = read('mw.json');
    let rings = 0;
    let points = 0;
    let before = 0;
    for (const feature of milkyWay.features) {
        const step = MILKY_WAY_STEPS.indexOf(feature.id) + 1;
        if (step === 0) continue;
        for (const polygon of feature.geometry.coordinates) {
            for (const ring of polygon) {
                const kept = simplifiedRing(ring, MILKY_WAY_TOLERANCE);
                if (kept.length < 3) continue;
                lines.push(`VIA\t${step}\t${kept.map(point).join(' ')}`);
                rings += 1;
                points += kept.length;
                before += ring.length;
            }
        }
    }
    summary.milkyWayRings = rings;
    summary.milkyWayPoints = `${points} of ${before}`;

    // The Messier objects by number.
    const messier = read('messier.json').features
        .map((f) => ({ number: Number(f.id.slice(1)), f }))
        .sort((a, b) => a.number - b.number);
    for (const { number, f } of messier) {
        const kind = MESSIER_KINDS[f.properties.type];
        if (!kind) throw new Error(`M${number}: unknown kind ${f.properties.type}`);
        lines.push(`MESSIER\t${number}\t${point(f.geometry.coordinates).replace(',', '\t')}\t` +
                   `${f.properties.mag.toFixed(1)}\t${kind}`);
    }
    summary.messier = messier.length;
    return { text: `GUIAS\t1\n${lines.join('\n')}\n`, summary };
}

const { text, summary } = build();
if (process.argv.includes('--check')) {
    console.log(summary, `${Buffer.byteLength(text)} bytes`);
    const current = fs.existsSync(OUTPUT) ? fs.readFileSync(OUTPUT, 'utf8') : '';
    if (current !== text) {
        console.error(`${OUTPUT} differs from a fresh build`);
        process.exit(1);
    }
    console.log(`${OUTPUT} is the fresh build`);
} else {
    fs.writeFileSync(OUTPUT, text);
    console.log(summary, `${Buffer.byteLength(text)} bytes written to ${OUTPUT}`);
}
