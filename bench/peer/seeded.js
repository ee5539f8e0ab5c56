// The seeded instants and places of the comparisons with Astronomy Engine:
// a small generator (mulberry32) and one case as the program takes it, whole
// degrees and minutes and a solar time in whole minutes, 1800-2200, latitudes
// within 70 degrees.
'use strict';

function generator(seed) {
    let a = seed >>> 0;
    return () => {
        a = (a + 0x6D2B79F5) >>> 0;
        let t = a;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

const whole = (random, lo, hi) => lo + Math.floor(random() * (hi - lo + 1));

function drawCase(random) {
    const year = whole(random, 1800, 2199);
    const month = whole(random, 1, 12);
    const day = whole(random, 1, 28);
    const hour = whole(random, 0, 23);
    const minute = whole(random, 0, 59);
    const latMinutes = whole(random, -70 * 60, 70 * 60);
    const lonMinutes = whole(random, -180 * 60 + 1, 180 * 60 - 1);
    return { year, month, day, hour, minute, latMinutes, lonMinutes,
             latitude: latMinutes / 60, longitudeWest: -lonMinutes / 60 };
}

// The instant of a local mean solar time on the case's date (a plain UTC date).
function instantOf(c, solarHours) {
    const base = new Date(0);
    base.setUTCFullYear(c.year, c.month - 1, c.day);
    base.setUTCHours(0, 0, 0, 0);
    return new Date(base.getTime() + (solarHours + c.longitudeWest / 15) * 3600e3);
}

module.exports = { generator, whole, drawCase, instantOf };
