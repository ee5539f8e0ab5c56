/**
 * @fileoverview What the program's JavaScript (the EM_JS functions of
 * WebBackend.cpp and main_web.cpp) uses of the page: page.js's
 * noctivisoraPage. The Closure Compiler keeps these names when it shrinks
 * the program's JavaScript.
 * @externs
 */

/** @const */
var noctivisoraPage = {};

/** @type {boolean} The keys come from the test's steps, on a virtual clock. */
noctivisoraPage.virtualClock;

/** @type {boolean} Charts drawn with the precise sky. */
noctivisoraPage.precise;

/**
 * The screen's pixels, its border colour and its text rows.
 * @param {!Uint8Array} rgba
 * @param {number} border
 * @param {string} text
 */
noctivisoraPage.present = function(rgba, border, text) {};

/** @return {number} The next key's code, 0 when none. */
noctivisoraPage.nextKey = function() {};

/**
 * A step of the virtual clock.
 * @record
 */
function NoctivisoraStep() {}
/** @type {number} 1 a key, 2 a wait, 3 a snapshot. */
NoctivisoraStep.prototype.kind;
/** @type {number|undefined} */
NoctivisoraStep.prototype.value;
/** @type {string|undefined} */
NoctivisoraStep.prototype.name;

/** @return {?NoctivisoraStep} */
noctivisoraPage.nextStep = function() {};

/**
 * @param {number} ms
 * @return {!Promise<void>}
 */
noctivisoraPage.waitForInput = function(ms) {};

/**
 * @param {string} state
 * @param {number} clock
 */
noctivisoraPage.setState = function(state, clock) {};

/**
 * @param {number} hertz
 * @param {number} seconds
 */
noctivisoraPage.tone = function(hertz, seconds) {};

/** @param {string} line */
noctivisoraPage.log = function(line) {};

/** @param {string} name */
noctivisoraPage.snapshotTaken = function(name) {};

noctivisoraPage.storeFiles = function() {};

/** @param {number} status */
noctivisoraPage.programEnded = function(status) {};

/** @param {string} problem */
noctivisoraPage.linkRefused = function(problem) {};

/**
 * A place found by name: its latitude and longitude in degrees, or why not.
 * @record
 */
function NoctivisoraPlace() {}
/** @type {number|undefined} */
NoctivisoraPlace.prototype.lat;
/** @type {number|undefined} */
NoctivisoraPlace.prototype.lon;
/** @type {string|undefined} The tz database's name of its zone. */
NoctivisoraPlace.prototype.zone;
/** @type {string|undefined} */
NoctivisoraPlace.prototype.why;

/**
 * @param {string} query
 * @return {!NoctivisoraPlace}
 */
noctivisoraPage.findPlace = function(query) {};

/**
 * The zone of a position by the page's zone grid: its name ("" for none
 * known), or why not.
 * @record
 */
function NoctivisoraZone() {}
/** @type {string|undefined} */
NoctivisoraZone.prototype.zone;
/** @type {string|undefined} */
NoctivisoraZone.prototype.why;

/**
 * @param {number} north
 * @param {number} east
 * @return {!NoctivisoraZone}
 */
noctivisoraPage.zoneAt = function(north, east) {};

/**
 * @param {string} zone
 * @return {boolean}
 */
noctivisoraPage.zoneKnown = function(zone) {};

/**
 * What a zone's clocks read at a moment.
 * @record
 */
function NoctivisoraReading() {}
/** @type {number} */
NoctivisoraReading.prototype.year;
/** @type {number} */
NoctivisoraReading.prototype.month;
/** @type {number} */
NoctivisoraReading.prototype.day;
/** @type {number} */
NoctivisoraReading.prototype.hour;
/** @type {number} */
NoctivisoraReading.prototype.minute;
/** @type {number} */
NoctivisoraReading.prototype.second;
/** @type {number} Seconds east of UTC. */
NoctivisoraReading.prototype.offset;
/** @type {boolean} */
NoctivisoraReading.prototype.summer;

/**
 * @param {string} zone
 * @param {number} seconds Seconds of UT since 1970.
 * @return {?NoctivisoraReading}
 */
noctivisoraPage.zoneReading = function(zone, seconds) {};

/**
 * The moment a clock reading names, or what is to blame and why.
 * @record
 */
function NoctivisoraMoment() {}
/** @type {number|undefined} Seconds of UT since 1970. */
NoctivisoraMoment.prototype.unixSeconds;
/** @type {number|undefined} 1 the zone, 2 the date, 3 the time, 4 the time read twice. */
NoctivisoraMoment.prototype.blame;
/** @type {!Array<number>|undefined} The two offsets of a time read twice. */
NoctivisoraMoment.prototype.twice;
/** @type {string|undefined} */
NoctivisoraMoment.prototype.why;

/**
 * @param {string} zone
 * @param {number} year
 * @param {number} month
 * @param {number} day
 * @param {number} hour
 * @param {number} minute
 * @param {number} second
 * @param {?number} offset Seconds east of UTC, or null.
 * @return {!NoctivisoraMoment}
 */
noctivisoraPage.clockMoment = function(zone, year, month, day, hour, minute, second, offset) {};
