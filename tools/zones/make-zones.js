#!/usr/bin/env node
// Builds data/ZONAS, the time zone of every cell of a grid over the globe, from
// the zone boundaries of the npm package @photostructure/tz-lookup, so that the
// programs find the zone of a position given without a place.
//
//   node make-zones.js           write data/ZONAS
//   node make-zones.js --check   compare data/ZONAS with a fresh build and
//                                print a summary
//
// The file (text, LF line ends):
//   line 1        ZONAS<TAB>COLUMNS<TAB>ROWS<TAB>ZONES
//   ZONES lines   the zone names, numbered 1, 2, ... in this order (sorted)
//   ROWS lines    one row of cells each, north to south; a row is its runs
//                 parted by single spaces, west to east from longitude -180,
//                 each run "ZONE" (one cell) or "ZONE*COUNT", where ZONE is a
//                 zone's number and 0 means no zone known; the counts of a row
//                 add up to COLUMNS.
// Row r (from 0) spans latitudes 90 - r * 180 / ROWS down to
// 90 - (r + 1) * 180 / ROWS, column c longitudes -180 + c * 360 / COLUMNS to
// -180 + (c + 1) * 360 / COLUMNS; each cell holds the zone of its centre.
// The sea (where tz-lookup gives an hour's band, Etc/GMT+3) and Antarctica
// (south of 60 degrees south, where a station keeps the time it chooses) have
// no zone known.
//
// The output depends only on the package's data, so a rerun gives the same bytes.
'use strict';

const fs = require('fs');
const path = require('path');

const OUTPUT = path.join(__dirname, '..', '..', 'data', 'ZONAS');
const COLUMNS = 3600;  // 0.1 degree
const ROWS = 1800;
const ANTARCTICA = -60;

// A zone name as the tz database writes it; the program checks the same form.
const ZONE_NAME = /^[A-Za-z][A-Za-z0-9_+-]*(\/[A-Za-z0-9_+-]+)*$/;
const ZONE_NAME_MOST = 64;

function build() {
    const zoneOf = require('@photostructure/tz-lookup');
    const cells = new Array(ROWS);
    const names = new Set();
    for (let r = 0; r < ROWS; r++) {
        const latitude = 90 - (r + 0.5) * 180 / ROWS;
        const row = new Array(COLUMNS);
        for (let c = 0; c < COLUMNS; c++) {
            const longitude = -180 + (c + 0.5) * 360 / COLUMNS;
            let zone = latitude < ANTARCTICA ? '' : zoneOf(latitude, longitude);
            if (zone.startsWith('Etc/')) zone = '';
            if (zone) {
                if (!ZONE_NAME.test(zone) || zone.length > ZONE_NAME_MOST) {
                    throw new Error(`the zone at ${latitude}, ${longitude} cannot be written: ${JSON.stringify(zone)}`);
                }
                names.add(zone);
            }
            row[c] = zone;
        }
        cells[r] = row;
    }
    // Sorted by code unit, so the numbering does not depend on the locale.
    const zones = [...names].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
    const number = new Map(zones.map((z, i) => [z, i + 1]));
    const lines = [`ZONAS\t${COLUMNS}\t${ROWS}\t${zones.length}`, ...zones];
    let runs = 0;
    for (const row of cells) {
        const parts = [];
        for (let c = 0; c < COLUMNS;) {
            let end = c + 1;
            while (end < COLUMNS && row[end] === row[c]) end++;
            const zone = row[c] ? number.get(row[c]) : 0;
            parts.push(end - c === 1 ? String(zone) : `${zone}*${end - c}`);
            c = end;
        }
        runs += parts.length;
        lines.push(parts.join(' '));
    }
    return { zones, runs, text: lines.join('\n') + '\n' };
}

function main() {
    const { zones, runs, text } = build();
    console.log(`${COLUMNS} x ${ROWS} cells of ${360 / COLUMNS} degree, ${zones.length} zones, ` +
                `${runs} runs, ${Buffer.byteLength(text)} bytes`);
    if (process.argv.includes('--check')) {
        const old = fs.existsSync(OUTPUT) ? fs.readFileSync(OUTPUT, 'utf8') : '';
        if (old !== text) {
            console.log(`${OUTPUT} differs from a fresh build`);
            process.exit(1);
        }
        console.log('data/ZONAS matches a fresh build');
        return;
    }
    fs.writeFileSync(OUTPUT, text);
}

main();
