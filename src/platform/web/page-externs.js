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
/** @type {string|undefined} */
NoctivisoraPlace.prototype.why;

/**
 * @param {string} query
 * @return {!NoctivisoraPlace}
 */
noctivisoraPage.findPlace = function(query) {};
