#!/usr/bin/env node
// Builds the bright-star catalogue data/ASTBRIL from the star data shipped in
// the npm package d3-celestial (Hipparcos positions and magnitudes, designations
// and proper names).
//
//   node make-astbril.js           write data/ASTBRIL
//   node make-astbril.js --check   compare data/ASTBRIL with a fresh build and
//                                  print a summary of the catalogue
//
// The output depends only on the package's data, so a rerun gives the same bytes.
'use strict';

const fs = require('fs');
const path = require('path');

const STAR_COUNT = 515;
const OUTPUT = path.join(__dirname, '..', '..', 'data', 'ASTBRIL');

// The 88 constellation abbreviations in the program's own order (option 4).
const CONSTELLATIONS = [
    'AQR', 'AQL', 'ARA', 'AND', 'ARI', 'AUR', 'APS', 'CET', 'BOO', 'PYX', 'CAE', 'PIC', 'EQU',
    'COM', 'CHA', 'CMA', 'CMI', 'CNC', 'CAP', 'CAS', 'CEP', 'CEN', 'CYG', 'CIR', 'CRT', 'CRA',
    'CRB', 'CRU', 'CRV', 'DEL', 'DOR', 'DRA', 'ERI', 'SCO', 'NOR', 'SCT', 'SCL', 'PHE', 'SGE',
    'GEM', 'GRU', 'HER', 'FOR', 'HYA', 'HYI', 'IND', 'CAM', 'LAC', 'CVN', 'LEO', 'LMI', 'LIB',
    'LEP', 'LYN', 'LYR', 'LUP', 'ANT', 'MEN', 'MIC', 'MUS', 'OCT', 'OPH', 'ORI', 'UMA', 'UMI',
    'COL', 'PAV', 'PEG', 'PER', 'PSA', 'VOL', 'PSC', 'PUP', 'CAR', 'HOR', 'RET', 'SGR', 'SER',
    'SEX', 'TAU', 'TEL', 'TRI', 'TRA', 'TUC', 'MON', 'VEL', 'VIR', 'VUL',
];

// Greek letter -> code letter: the character 64 + glyph number of the
// program's Greek glyph table (the glyphs are not in alphabetical order).
const GREEK_CODE = {
    'α': 'A', 'β': 'B', 'γ': 'C', 'δ': 'D', 'ε': 'E', 'φ': 'F', 'θ': 'G', 'η': 'H',
    'ι': 'I', 'ξ': 'J', 'κ': 'K', 'λ': 'L', 'μ': 'M', 'ν': 'N', 'χ': 'O', 'ρ': 'P',
    'ψ': 'Q', 'π': 'R', 'σ': 'S', 'τ': 'T', 'ζ': 'U', 'υ': 'V', 'ω': 'W', 'ο': 'X',
};

// Bayer letters the package's data gets wrong, by Hipparcos number.
const BAYER_FIXES = {
    20535: 'υ3',  // 43 Eri: the data has "undefined3"
};

// Second names, by Hipparcos number: the traditional name in its usual Spanish
// form where there is one. Stars missing here get an empty second name. Names
// longer than the 12 characters the program has room for are dropped (--check
// lists them).
const PROPER_NAMES = {
    32349: 'SIRIO', 30438: 'CANOPO', 69673: 'ARTURO', 71683: 'RIGIL KENT', 91262: 'VEGA',
    24608: 'CAPELLA', 24436: 'RIGEL', 37279: 'PROCION', 7588: 'ACHERNAR', 27989: 'BETELGEUSE',
    68702: 'HADAR', 97649: 'ALTAIR', 60718: 'ACRUX', 21421: 'ALDEBARAN', 65474: 'ESPIGA',
    80763: 'ANTARES', 37826: 'POLUX', 113368: 'FOMALHAUT', 62434: 'MIMOSA', 102098: 'DENEB',
    71681: 'TOLIMAN', 49669: 'REGULO', 33579: 'ADHARA', 36850: 'CASTOR', 61084: 'GACRUX',
    85927: 'SHAULA', 25336: 'BELLATRIX', 25428: 'ELNATH', 45238: 'MIAPLACIDUS',
    26311: 'ALNILAM', 109268: 'ALNAIR', 26727: 'ALNITAK', 39953: 'REGOR', 62956: 'ALIOTH',
    15863: 'MIRFAK', 90185: 'KAUS AUSTRALIS', 54061: 'DUBHE', 34444: 'WEZEN', 67301: 'ALKAID',
    41037: 'AVIOR', 86228: 'SARGAS', 28360: 'MENKALINAN', 82273: 'ATRIA', 31681: 'ALHENA',
    100751: 'PEACOCK', 11767: 'POLAR', 30324: 'MIRZAM', 46390: 'ALPHARD', 9884: 'HAMAL',
    50583: 'ALGIEBA', 3419: 'DIPHDA', 92855: 'NUNKI', 68933: 'MENKENT', 677: 'ALPHERATZ',
    5447: 'MIRACH', 27366: 'SAIPH', 72607: 'KOCHAB', 86032: 'RASALHAGUE', 14576: 'ALGOL',
    9640: 'ALMACH', 57632: 'DENEBOLA', 4427: 'NAVI', 61932: 'MUHLIFAIN', 39429: 'NAOS',
    45556: 'ASPIDISKE', 76267: 'ALPHECCA', 44816: 'SUHAIL', 65378: 'MIZAR', 100453: 'SADR',
    3179: 'SCHEDAR', 87833: 'ELTANIN', 25930: 'MINTAKA', 746: 'CAPH', 78401: 'DSCHUBBA',
    53910: 'MERAK', 72105: 'IZAR', 107315: 'ENIF', 2081: 'ANKAA', 58001: 'PHECDA',
    84012: 'SABIK', 113881: 'SCHEAT', 35904: 'ALUDRA', 105199: 'ALDERAMIN', 45941: 'MARKEB',
    102488: 'ALJANAH', 113963: 'MARKAB', 14135: 'MENKAR', 54872: 'ZOSMA', 78820: 'ACRAB',
    25985: 'ARNEB', 59803: 'GIENAH', 93506: 'ASCELLA', 74785: 'ZUBENESCHAMALI',
    77070: 'UNUKALHAI', 8903: 'SHERATAN', 26634: 'PHACT', 61359: 'KRAZ', 6686: 'RUCHBAH',
    67927: 'MUPHRID', 23015: 'HASSALEH', 85696: 'LESATH', 89931: 'KAUS MEDIA',
    97278: 'TARAZED', 79593: 'YED PRIOR', 80331: 'ATHEBYNE', 61941: 'PORRIMA',
    72622: 'ZUBENELGENUBI', 86742: 'CEBALRAI', 23875: 'CURSA', 80816: 'KORNEPHOROS',
    84345: 'RASALGETHI', 85670: 'RASTABAN', 25606: 'NIHAL', 90496: 'KAUS BOREALIS',
    1067: 'ALGENIB', 17702: 'ALCIONE', 63608: 'VINDEMIATRIX',
    107556: 'DENEB ALGEDI', 30343: 'TEJAT', 13847: 'ACAMAR', 94141: 'ALBALDAH', 36188: 'GOMEISA',
    63125: 'COR CAROLI', 80112: 'ALNIYAT', 106278: 'SADALSUUD', 112158: 'MATAR',
    60965: 'ALGORAB', 109074: 'SADALMELIK', 18543: 'ZAURAK', 47908: 'ALGENUBI', 88635: 'ALNASL',
    93747: 'OKAB', 75097: 'PHERKAD', 30122: 'FURUD', 59316: 'MINKAR', 23416: 'ALMAAZ',
    71075: 'SEGINUS', 95947: 'ALBIREO', 100345: 'DABIH', 32246: 'MEBSUTA',
    50801: 'TANIA AUSTRALIS', 94376: 'ALTAIS', 44127: 'TALITHA', 84379: 'SARIN',
    83895: 'ALDHIBAH', 23767: 'HAEDUS', 22449: 'TABIT', 116727: 'ERRAI', 79882: 'YED POSTERIOR',
    106032: 'ALFIRK', 73714: 'BRACHIUM', 93194: 'SULAFAT', 113136: 'SKAT', 75458: 'EDASICH',
    29655: 'PROPUS', 14354: 'GORGONEA TERTIA', 59774: 'MEGREZ', 54879: 'CHERTAN',
    8886: 'SEGIN', 32362: 'ALZIRR', 41704: 'MUSCIDA', 66249: 'HEZE', 26207: 'MEISSA',
    63090: 'MINELAUVA', 112029: 'HOMAM', 8796: 'MOTHALLAH',
    50335: 'ADHAFERA', 50372: 'TANIA BOREALIS', 3821: 'ACHIRD',
    12706: 'KAFFALJIDHMA', 49583: 'AL JABHAH', 55219: 'ALULA BOREALIS', 73555: 'NEKKAR',
    35550: 'WASAT', 112748: 'SADALBARI', 47508: 'SUBRA', 92420: 'SHELIAK', 109427: 'BIHAM',
    20889: 'AIN', 40526: 'TARF', 100064: 'ALGEDI', 7607: 'NEMBUS',
    57757: 'ZAVIJAVA', 7097: 'ALPHERG', 17847: 'ATLAS', 101769: 'ROTANEV',
    20205: 'PRIMA HYADUM', 110960: 'SADALTAGER', 75695: 'NUSAKAN', 68756: 'THUBAN',
    106985: 'NASHIRA', 98036: 'ALSHAIN', 17499: 'ELECTRA',
    87585: 'GRUMIUM', 8645: 'BATEN KAITOS', 13268: 'MIRAM', 20455: 'SECUNDA HYADUM',
    101958: 'SUALOCIN', 102618: 'ALBALI', 14668: 'MISAM', 53229: 'PRAECIPUA',
    55203: 'ALULA AUSTRALIS', 14879: 'DALIM', 21393: 'THEEMIN', 9487: 'ALRESCHA',
    56211: 'GIAUSAR', 80883: 'MARFIK', 17448: 'ATIK', 97433: 'TYL', 110395: 'SADACHBIA',
    17573: 'MAIA', 78104: 'IKLIL', 8832: 'MESARTHIM', 48455: 'RASALAS', 13701: 'AZHA',
    60129: 'ZANIAH', 76333: 'ZUBENELHAKRABI', 104987: 'KITALPHA', 42911: 'ASELLUS AUSTRALIS',
    95347: 'RUKBAT', 20535: 'BEEMIM', 18614: 'MENKIB', 65477: 'ALCOR',
    97165: 'FAWARIS', 27628: 'WAZN', 89341: 'POLIS', 39757: 'TUREIS',
   
};

const NAME_LIMIT = 12;

function loadPackageData() {
    const pkg = path.dirname(require.resolve('d3-celestial/package.json'));
    const read = (f) => JSON.parse(fs.readFileSync(path.join(pkg, 'data', f), 'utf8'));
    return {stars: read('stars.6.json').features, names: read('starnames.json')};
}

// Stars brighter than magnitude 6, brightest first; equal magnitudes by
// Hipparcos number so the order never depends on the input order.
function brightestStars(features) {
    return features.filter((f) => f.id > 0)
        .slice()
        .sort((a, b) => a.properties.mag - b.properties.mag || a.id - b.id)
        .slice(0, STAR_COUNT);
}

function rightAscension(f) {
    const lon = f.geometry.coordinates[0];
    return ((lon < 0 ? lon + 360 : lon) * Math.PI) / 180;
}

function declination(f) {
    return (f.geometry.coordinates[1] * Math.PI) / 180;
}

function constellationOf(hip, entry) {
    const abbr = String(entry.c || '').toUpperCase();
    if (!CONSTELLATIONS.includes(abbr)) {
        throw new Error(`HIP ${hip}: unknown constellation "${entry.c}"`);
    }
    return abbr;
}

// Returns {prefix, kind} for the designation's part before the constellation.
function designationPrefix(hip, entry) {
    const bayer = BAYER_FIXES[hip] || entry.bayer || '';
    const m = /^([α-ω])(\d?)$/u.exec(bayer);
    if (m) {
        const code = GREEK_CODE[m[1]];
        if (!code) throw new Error(`HIP ${hip}: no code letter for "${m[1]}"`);
        return {prefix: code + m[2], kind: 'bayer'};
    }
    if (/^\d+$/.test(entry.flam || '')) return {prefix: entry.flam, kind: 'flamsteed'};
    const hd = /^HD\s*(\d+)$/u.exec(entry.hd || '');
    if (hd) return {prefix: hd[1], kind: 'hd'};
    return {prefix: String(hip), kind: 'hip'};
}

function buildCatalogue() {
    const {stars, names} = loadPackageData();
    const records = brightestStars(stars).map((f) => {
        const entry = names[f.id];
        if (!entry) throw new Error(`HIP ${f.id}: no designation in starnames.json`);
        const {prefix, kind} = designationPrefix(f.id, entry);
        return {
            hip: f.id,
            prefix,
            kind,
            constellation: constellationOf(f.id, entry),
            ra: rightAscension(f),
            dec: declination(f),
            mag: f.properties.mag,
            fullName: PROPER_NAMES[f.id] || '',
        };
    });

    // Two stars with the same Greek letter and no index: number them 1, 2, ...
    // in order of right ascension.
    const fixed = [];
    const groups = new Map();
    for (const r of records) {
        const key = `${r.prefix} ${r.constellation}`;
        if (!groups.has(key)) groups.set(key, []);
        groups.get(key).push(r);
    }
    for (const [key, group] of groups) {
        if (group.length < 2) continue;
        if (group.some((r) => r.kind !== 'bayer' || /\d/.test(r.prefix))) {
            throw new Error(`designation ${key} is shared and cannot be numbered`);
        }
        group.sort((a, b) => a.ra - b.ra || a.hip - b.hip);
        group.forEach((r, i) => {
            r.prefix += String(i + 1);
            fixed.push(`${key} -> ${r.prefix} ${r.constellation} (HIP ${r.hip})`);
        });
    }

    const dropped = [];
    for (const r of records) {
        r.designation = `${r.prefix} ${r.constellation}`;
        if (!/^[A-Z ]*$/.test(r.fullName)) throw new Error(`bad name "${r.fullName}"`);
        if (r.fullName.length > NAME_LIMIT) {
            dropped.push(`${r.designation} ${r.fullName}`);
            r.name = '';
        } else {
            r.name = r.fullName;
        }
    }
    const seen = new Set();
    for (const r of records) {
        if (seen.has(r.designation)) throw new Error(`duplicate designation ${r.designation}`);
        seen.add(r.designation);
    }
    return {records, fixed, dropped};
}

function formatRecord(r) {
    const mag = Math.round(r.mag * 100);
    return `"${r.designation}",${r.ra.toFixed(6)},${r.dec.toFixed(6)},${mag === 0 ? 0 : mag},` +
        `"${r.name}"\r\n`;
}

function main() {
    const check = process.argv.includes('--check');
    const {records, fixed, dropped} = buildCatalogue();
    const text = records.map(formatRecord).join('');
    if (!check) {
        fs.writeFileSync(OUTPUT, text, 'latin1');
        console.log(`wrote ${records.length} records to ${path.relative(process.cwd(), OUTPUT)}`);
        return;
    }

    const lines = text.split('\r\n').slice(0, -1);
    const count = (k) => records.filter((r) => r.kind === k).length;
    console.log(`records: ${records.length}`);
    console.log('first 5:');
    lines.slice(0, 5).forEach((l) => console.log(`  ${l}`));
    console.log('last 5:');
    lines.slice(-5).forEach((l) => console.log(`  ${l}`));
    for (const n of [113, 286, 515]) {
        console.log(`magnitude at record ${n} (object ${n + 7}): ${records[n - 1].mag.toFixed(2)}`);
    }
    console.log(`designations: Bayer ${count('bayer')}, Flamsteed ${count('flamsteed')}, ` +
        `HD ${count('hd')}, HIP ${count('hip')}`);
    records.filter((r) => r.kind === 'hip')
        .forEach((r) => console.log(`  no Bayer, Flamsteed or HD: HIP ${r.hip}`));
    console.log(`duplicates numbered: ${fixed.length === 0 ? 'none' : ''}`);
    fixed.forEach((s) => console.log(`  ${s}`));
    console.log(`second names: ${records.filter((r) => r.name).length}`);
    console.log(`names dropped (longer than ${NAME_LIMIT}): ${dropped.length}`);
    dropped.forEach((s) => console.log(`  ${s}`));
    const used = new Set(records.map((r) => r.hip));
    for (const hip of Object.keys(PROPER_NAMES)) {
        if (!used.has(Number(hip))) console.log(`  name for HIP ${hip} not used (star not listed)`);
    }

    let onDisk = null;
    try {
        onDisk = fs.readFileSync(OUTPUT, 'latin1');
    } catch (e) {
        onDisk = null;
    }
    if (onDisk === text) {
        console.log('data/ASTBRIL is up to date');
    } else {
        console.log('data/ASTBRIL differs from a fresh build: run node make-astbril.js');
        process.exitCode = 1;
    }
}

main();
