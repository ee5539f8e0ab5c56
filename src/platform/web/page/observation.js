// The page's ways to a chart without typing: a link that names the
// observation (index.html?fecha=1988-03-05&hora=21:30&lat=40:25&lon=-3:41,
// north and east positive; lugar=NAME for lat/lon, utc=YYYY-MM-DDTHH:MMZ for
// fecha/hora, reloj=HH:MM instead of hora for the time on the clock of the
// place's zone or of zona=NAME), the share button that makes the link of the
// chart on screen, "now, here" from the device's clock, zone and position,
// and a search of the gazetteer (fetched on first use) with a date and a
// clock time. The observation always reaches the program as options, which it types
// at its own data entry. Clock times follow the browser's own zone rules.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const OPTIONS = { fecha: '--date', hora: '--time', lat: '--lat', lon: '--lon', lugar: '--place',
                    utc: '--utc', reloj: '--clock', zona: '--zone' };
  const PARAMS = Object.fromEntries(Object.entries(OPTIONS).map(([p, o]) => [o.slice(2), p]));
  const CHART_PROMPT = 'PULSA LA TECLA M PARA VER EL MENU DE OPCIONES';
  const SUGGESTIONS = 5;

  // Every value given, so that a parameter given twice is refused as the
  // programs refuse an option given twice.
  const programArguments = [];
  for (const [name, option] of Object.entries(OPTIONS)) {
    for (const value of params.getAll(name)) programArguments.push(option, value);
  }

  // --- degrees and minutes, as a person types them --------------------------------
  function degreesMinutes(value) {
    const minutes = Math.round(Math.abs(value) * 60);
    const sign = value < 0 && minutes !== 0 ? '-' : '';
    return `${sign}${Math.floor(minutes / 60)}:${minutes % 60}`;
  }
  function utcNow() {
    return new Date().toISOString().slice(0, 19) + 'Z';
  }
  // A value in a link's query: "+" (of an offset, of Etc/GMT+3) is no blank.
  function inQuery(value) {
    return encodeURIComponent(value).replace(/%2F/g, '/').replace(/%3A/g, ':').replace(/%2C/g, ',');
  }
  function linkTo(query) {
    return location.origin + location.pathname + '?' + query;
  }
  // The page's own way to a chart (now, here; a place chosen): in the sky
  // chosen on the page, which the link then names.
  function open(query) {
    const page = window.noctivisoraPage;
    location.assign(linkTo(page && page.precise ? `${query}&precise=1` : query));
  }

  // --- the files fetched on first use, kept offline from then on --------------------
  function fetchKept(name) {
    return fetch(name).then((response) => {
      if (!response.ok) throw new Error(`${name}: ${response.status}`);
      // Kept offline from now on, however the page came to fetch it (the
      // worker keeps what passes through it, and is asked for the rest).
      if (navigator.serviceWorker && location.protocol !== 'file:') {
        navigator.serviceWorker.ready.then((r) => r.active && r.active.postMessage({ keep: name }))
          .catch(() => {});
      }
      return response.text();
    });
  }

  // --- the gazetteer: name, country, latitude, longitude, population, zone -------
  let places = null;
  let loading = null;
  function gazetteer() {
    if (places) return Promise.resolve(places);
    if (!loading) {
      loading = fetchKept('LUGARES').then((text) => {
        places = text.split('\n').filter((line) => line).map((line) => {
          const [name, country, lat, lon, population, zone] = line.split('\t');
          return { name, country, lat: Number(lat), lon: Number(lon), population: Number(population),
                   zone, forms: fold(name).split(' / ') };
        });
        return places;
      }).catch((error) => {
        loading = null;
        throw error;
      });
    }
    return loading;
  }

  // --- the zone grid (ZONAS), for a clock time at a bare position ----------------
  // "ZONAS<TAB>COLUMNS<TAB>ROWS<TAB>ZONES", the zones' names, then a row of
  // cells per line from the north, each run "ZONE" or "ZONE*COUNT" from
  // longitude -180 eastward (ZONE a name's number from 1, 0 for none).
  let zoneGrid = null;
  function fetchZoneGrid() {
    return fetchKept('ZONAS').then((text) => {
      const lines = text.split('\n');
      const [magic, columns, rows, count] = lines[0].split('\t');
      const grid = { columns: Number(columns), rows: Number(rows), zones: lines.slice(1, 1 + Number(count)),
                     cells: lines.slice(1 + Number(count)) };
      if (magic !== 'ZONAS' || !(grid.columns > 0) || !(grid.rows > 0) || grid.cells.length < grid.rows) {
        throw new Error('ZONAS: not a zone grid');
      }
      zoneGrid = grid;
    });
  }
  // The zone of a position (degrees, north and east positive): its name, ''
  // for none known (at sea), or why not.
  function zoneAt(north, east) {
    if (!zoneGrid) return { why: 'the zone grid could not be fetched' };
    const { columns, rows, zones, cells } = zoneGrid;
    if (!Number.isFinite(north) || !Number.isFinite(east) || Math.abs(north) > 90) return { zone: '' };
    const row = Math.min(rows - 1, Math.max(0, Math.floor((90 - north) / 180 * rows)));
    let around = (east + 180) % 360;
    if (around < 0) around += 360;
    const column = Math.min(columns - 1, Math.max(0, Math.floor(around / 360 * columns)));
    let end = 0;
    for (const run of cells[row].split(' ')) {
      const [zone, count] = run.split('*');
      end += count === undefined ? 1 : Number(count);
      if (column < end) return { zone: Number(zone) > 0 ? (zones[Number(zone) - 1] || '') : '' };
    }
    return { zone: '' };
  }

  // --- time zones by the browser's rules (Intl) ---------------------------------------
  const ZONE_NAME = /^[A-Za-z][A-Za-z0-9_+-]*(\/[A-Za-z0-9_+-]+)*$/;
  const formats = new Map();
  // A zone's clock as the browser reads it, or null for a zone it does not
  // know. Names are told apart by their case, as in the tz database.
  function zoneFormat(zone) {
    if (!formats.has(zone)) {
      let format = null;
      if (zone.length <= 64 && ZONE_NAME.test(zone)) {
        try {
          format = new Intl.DateTimeFormat('en-US', {
            timeZone: zone, calendar: 'gregory', numberingSystem: 'latn', hourCycle: 'h23', era: 'short',
            year: 'numeric', month: 'numeric', day: 'numeric', hour: 'numeric', minute: 'numeric',
            second: 'numeric' });
          const known = format.resolvedOptions().timeZone;
          if (known !== zone && known.toLowerCase() === zone.toLowerCase()) format = null;
        } catch (error) {
          if (!(error instanceof RangeError)) throw error;
          format = null;
        }
      }
      formats.set(zone, format);
    }
    return formats.get(zone);
  }
  // Seconds since 1970 of a date and time of the proleptic Gregorian
  // calendar read as Universal Time (NaN beyond the browser's dates).
  function civilSeconds(year, month, day, hour, minute, second) {
    const date = new Date(0);
    date.setUTCFullYear(year, month - 1, day);
    date.setUTCHours(hour, minute, second, 0);
    return date.getTime() / 1000;
  }
  // What a zone's clocks read at a moment (seconds since 1970), with the
  // offset in force (seconds east); null beyond the browser's dates.
  function wallTime(format, seconds) {
    const date = new Date(seconds * 1000);
    if (!Number.isFinite(date.getTime())) return null;
    const parts = {};
    for (const { type, value } of format.formatToParts(date)) parts[type] = value;
    const number = (text) => Number(String(text).replace(/[^0-9]/g, ''));
    let year = number(parts.year);
    if (/^B/i.test(parts.era || '')) year = 1 - year;
    const read = { year, month: number(parts.month), day: number(parts.day), hour: number(parts.hour) % 24,
                   minute: number(parts.minute), second: number(parts.second) };
    read.offset = civilSeconds(read.year, read.month, read.day, read.hour, read.minute, read.second) - seconds;
    return Number.isFinite(read.offset) ? read : null;
  }
  // The reading of a zone at a moment, summer time when its offset is more
  // than the smaller of the year's January and July offsets.
  function zoneReading(zone, seconds) {
    const format = zoneFormat(zone);
    const read = format && wallTime(format, seconds);
    if (!read) return null;
    const january = wallTime(format, civilSeconds(read.year, 1, 1, 0, 0, 0));
    const july = wallTime(format, civilSeconds(read.year, 7, 1, 0, 0, 0));
    read.summer = Boolean(january && july) && read.offset > Math.min(january.offset, july.offset);
    return read;
  }
  // Texts as the programs write them: 02:30 (02:30:15), +02:00 (-00:14:44), 2027-03-28.
  const two = (n) => String(n).padStart(2, '0');
  function clockText(hour, minute, second) {
    return `${two(hour)}:${two(minute)}` + (second ? `:${two(second)}` : '');
  }
  function offsetText(offset) {
    const size = Math.abs(offset);
    return (offset < 0 ? '-' : '+') + clockText(Math.floor(size / 3600), Math.floor(size % 3600 / 60), 0) +
           (size % 60 ? `:${two(size % 60)}` : '');
  }
  function dateText(year, month, day) {
    return (year < 0 ? '-' : '') + String(Math.abs(year)).padStart(4, '0') + `-${two(month)}-${two(day)}`;
  }
  function timeOfDay(seconds) {
    const rest = ((seconds % 86400) + 86400) % 86400;
    return clockText(Math.floor(rest / 3600), Math.floor(rest % 3600 / 60), rest % 60);
  }
  // The moment (seconds since 1970) a zone's clocks read a date and time: of
  // the offsets in force within a day of it, those whose moment has them in
  // force are its readings; none, the clocks jumped over it; two, it happens
  // twice and the offset given (east, seconds) must pick one. Else what is
  // to blame (1 the zone, 2 the date, 3 the time, 4 the time read twice)
  // and why, in the programs' words.
  function clockMoment(zone, year, month, day, hour, minute, second, offset) {
    const format = zoneFormat(zone);
    if (!format) return { blame: 1, why: 'no zone of that name in the tz database' };
    const local = civilSeconds(year, month, day, hour, minute, second);
    const check = new Date(local * 1000);
    if (!Number.isFinite(local) || check.getUTCDate() !== day || check.getUTCMonth() !== month - 1 ||
        hour > 23 || minute > 59 || second > 59 || (offset !== null && Math.abs(offset) >= 86400)) {
      return { blame: 2, why: 'not a date and time of a clock' };
    }
    const offsetAt = (seconds) => {
      const read = wallTime(format, seconds);
      return read ? read.offset : null;
    };
    const around = [offsetAt(local - 86400), offsetAt(local), offsetAt(local + 86400)];
    if (around.includes(null)) return { blame: 2, why: 'the browser\'s zone rules do not reach that date' };
    const readings = [...new Set(around)].filter((o) => offsetAt(local - o) === o).sort((a, b) => b - a);
    const reading = clockText(hour, minute, second);
    const where = ` in ${zone} on ${dateText(year, month, day)}`;
    if (readings.length === 0) {
      // The change of the clocks: the last second of the offset before.
      const before = around[0];
      let early = local - 86400, late = local + 86400;
      while (late - early > 1) {
        const middle = Math.floor((early + late) / 2);
        if (offsetAt(middle) === before) early = middle;
        else late = middle;
      }
      return { blame: 3, why: `${reading} does not exist${where}: the clocks go from ` +
                              `${timeOfDay(late + before)} to ${timeOfDay(late + offsetAt(late))}` };
    }
    if (offset !== null) {
      if (!readings.includes(offset)) {
        return { blame: 3, why: `${reading}${offsetText(offset)} is no reading of ${zone} on ` +
                                `${dateText(year, month, day)}: ${reading} there is ` +
                                readings.map((o) => `at ${offsetText(o)}`).join(' or ') };
      }
      return { unixSeconds: local - offset };
    }
    if (readings.length > 1) {
      return { blame: 4, twice: readings.slice(0, 2),
               why: `${reading} happens twice${where}: at ${offsetText(readings[0])} and at ${offsetText(readings[1])}` };
    }
    return { unixSeconds: local - readings[0] };
  }
  // The device's own zone, when the browser tells it.
  function deviceZone() {
    try {
      const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;
      return zone && zoneFormat(zone) ? zone : '';
    } catch (error) {
      return '';
    }
  }

  // Lower case without accents, as the program compares names; the letters
  // that carry no separable accent are given their plain letter.
  const PLAIN = { 'ł': 'l', 'đ': 'd', 'ø': 'o', 'æ': 'a', 'ß': 's', 'þ': 't', 'ð': 'd', 'ı': 'i',
                  'ŀ': 'l', 'ħ': 'h', 'ŧ': 't', 'ŋ': 'n', 'œ': 'o', 'ĳ': 'i', 'ĸ': 'k', 'ſ': 's' };
  function fold(text) {
    return text.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase()
      .replace(/[łđøæßþðıŀħŧŋœĳĸſ]/g, (c) => PLAIN[c]);
  }
  // Lower case with the accents kept: "CÁDIZ" and a decomposed "Cádiz" are "cádiz".
  function accentedLower(text) {
    return text.normalize('NFC').toLowerCase();
  }
  // Blanks, tabs and line ends around a query (a pasted name) do not count.
  const trimBlanks = (text) => text.replace(/^[ \t\r\n]+|[ \t\r\n]+$/g, '');
  // Spain and the countries where Spanish is spoken: a choice between
  // namesakes goes to their places, as the programs choose.
  const SPANISH_SPEAKING = new Set(['ES', 'MX', 'CO', 'AR', 'PE', 'VE', 'CL', 'EC', 'GT', 'CU', 'BO',
                                    'DO', 'HN', 'PY', 'SV', 'NI', 'CR', 'PA', 'UY', 'PR', 'GQ']);
  // 0: the query is one of the forms, 1: it begins one, 2: neither.
  function matchKind(forms, query) {
    if (forms.includes(query)) return 0;
    return forms.some((form) => form.startsWith(query)) ? 1 : 2;
  }
  // The places that pass, unless none does.
  function preferring(group, passes) {
    const kept = group.filter(passes);
    return kept.length ? kept : group;
  }
  // What a query names, as the programs search (catalogue/Gazetteer.cpp): the
  // contenders (among the whole names, else the beginnings: those spelt with
  // the query's accents if it has any and some are, then those in Spain and
  // the Spanish-speaking countries if any), then the other whole names, then
  // the other beginnings, each most populous first (the file's order);
  // "NAME, CC" keeps a country.
  function rank(query) {
    let country = '';
    const comma = query.lastIndexOf(',');
    if (comma >= 0 && /^[ \t\r\n]*[A-Za-z]{2}[ \t\r\n]*$/.test(query.slice(comma + 1))) {
      country = trimBlanks(query.slice(comma + 1)).toUpperCase();
      query = query.slice(0, comma);
    }
    query = trimBlanks(query);
    const wanted = fold(query);
    const kinds = [[], []];
    const unknownCountry = Boolean(country) && !places.some((p) => p.country === country);
    if (!wanted) return { matches: [], contenders: [], country, unknownCountry };
    for (const place of places) {
      if (country && place.country !== country) continue;
      const kind = matchKind(place.forms, wanted);
      if (kind < 2) kinds[kind].push(place);
    }
    const kind = kinds[0].length ? 0 : 1;
    let group = kinds[kind];
    const accented = accentedLower(query);
    if (accented !== wanted) {
      group = preferring(group, (p) => matchKind(accentedLower(p.name).split(' / '), accented) === kind);
    }
    group = preferring(group, (p) => SPANISH_SPEAKING.has(p.country));
    const others = kinds[0].concat(kinds[1]).filter((p) => !group.includes(p));
    return { matches: group.concat(others), contenders: group, country, unknownCountry };
  }
  // The matches, best first.
  function search(query) {
    return rank(query).matches;
  }
  // The place a link's lugar= names, as the programs take a --place: the first
  // contender when it is alone or has ten times the people of the next (and
  // more than none); else why not, in the programs' words.
  function findPlace(query) {
    if (!places) return { why: 'the gazetteer could not be fetched' };
    const found = rank(query);
    const [first, second] = found.contenders;
    if (!first && found.unknownCountry) {
      return { why: `no place of the gazetteer lies in the country ${found.country} ` +
                    '(give the country\'s two-letter code, as ES or MX)' };
    }
    if (!first) return { why: 'no place of that name' };
    if (!second || (first.population >= 10 * second.population && first.population > second.population)) {
      return { lat: first.lat, lon: first.lon, zone: first.zone || '', place: first };
    }
    // Namesakes in one country are told apart by their position only.
    const hint = first.country === second.country && fold(first.name) === fold(second.name)
      ? 'give --lat and --lon instead'
      : `add the country's code after a comma, as "${first.name}, ${first.country}"`;
    return { why: `more than one place matches equally well; ${hint}` };
  }

  // --- the controls -----------------------------------------------------------------
  const panel = $('observation');
  const field = $('place-search');
  const list = $('place-suggestions');
  const dateField = $('clock-date');
  const timeField = $('clock-time');
  const shareButton = document.querySelector('[data-action="share"]');
  const nowButton = document.querySelector('[data-action="now"]');
  const shareLink = $('share-link');
  const problem = $('link-problem');
  let chartShown = false;
  let withNow = false;  // the search was opened by "now, here": the place takes the clock too

  // The screen is laid out again when the controls take more or less room.
  function relayout() {
    window.dispatchEvent(new Event('resize'));
  }
  function say(text) {
    problem.textContent = text;
    problem.hidden = !text;
    relayout();
  }

  // The search is a combobox: the field keeps the focus while Down and Up
  // move through the suggestions (aria-activedescendant), Enter opens the
  // active one (else the best), Esc closes the list.
  let suggested = [];
  let active = -1;
  function showSuggestions() {
    suggested = places && trimBlanks(field.value) ? search(field.value).slice(0, SUGGESTIONS) : [];
    list.replaceChildren(...suggested.map((place, i) => {
      const item = document.createElement('li');
      item.id = `place-option-${i}`;
      item.setAttribute('role', 'option');
      item.setAttribute('aria-selected', 'false');
      item.textContent = `${place.name} (${place.country})`;
      // A press on a suggestion leaves the focus in the field.
      item.addEventListener('pointerdown', (event) => event.preventDefault());
      item.addEventListener('click', (event) => {
        event.stopPropagation();
        choose(place);
      });
      return item;
    }));
    field.setAttribute('aria-expanded', String(suggested.length > 0));
    activate(-1);
    relayout();
  }
  function activate(index) {
    active = index;
    list.querySelectorAll('[role="option"]').forEach((item, i) => {
      item.setAttribute('aria-selected', String(i === index));
    });
    if (index >= 0) field.setAttribute('aria-activedescendant', `place-option-${index}`);
    else field.removeAttribute('aria-activedescendant');
  }
  function closeSuggestions() {
    suggested = [];
    list.replaceChildren();
    field.setAttribute('aria-expanded', 'false');
    activate(-1);
    relayout();
  }
  // The date and the clock time start at today and now on the device's clock.
  function setToNow() {
    const now = new Date();
    dateField.value = `${String(now.getFullYear()).padStart(4, '0')}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
    timeField.value = `${two(now.getHours())}:${two(now.getMinutes())}`;
  }
  setToNow();
  for (const input of [dateField, timeField]) {
    input.addEventListener('click', (event) => event.stopPropagation());
    input.addEventListener('keydown', (event) => {
      event.stopPropagation();
      if (event.key === 'Enter' && places && trimBlanks(field.value)) {
        const found = search(field.value);
        if (found.length) choose(found[0]);
      }
    });
  }
  function firstUse() {
    gazetteer().then(showSuggestions, () => say('No se ha podido cargar la lista de lugares.'));
  }
  // The gazetteer comes with the first letter typed, not with the focus.
  field.addEventListener('focus', () => panel.classList.add('searching'));
  // A click in the field keeps the focus there (elsewhere a click gives it to the screen).
  field.addEventListener('click', (event) => event.stopPropagation());
  field.addEventListener('input', () => (places ? showSuggestions() : firstUse()));
  field.addEventListener('keydown', (event) => {
    // The field's keys are its own, not the program's.
    event.stopPropagation();
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      if (!suggested.length) {
        if (places) showSuggestions();
        return;
      }
      const step = event.key === 'ArrowDown' ? 1 : -1;
      activate(active < 0 ? (step > 0 ? 0 : suggested.length - 1)
                          : (active + step + suggested.length) % suggested.length);
    } else if (event.key === 'Escape') {
      if (suggested.length) {
        event.preventDefault();
        closeSuggestions();
      }
    } else if (event.key === 'Enter' && places) {
      event.preventDefault();
      if (active >= 0) {
        choose(suggested[active]);
        return;
      }
      const found = search(field.value);
      if (found.length) choose(found[0]);
    }
  });

  function currentQuery() {
    if (!chartShown || !window.Module || !Module._noctivisora_link) return '';
    try {
      // Called straight, not through ccall: the program is suspended at its prompt.
      return Module.UTF8ToString(Module._noctivisora_link());
    } catch (error) {
      return '';
    }
  }

  // A place: after "now", its position at the device's clock; else the date
  // and time of the fields on the place's own clock. By its name when the
  // name finds it again, else by its position and zone.
  function choose(place) {
    field.value = `${place.name}, ${place.country}`;
    closeSuggestions();
    const position = `lat=${degreesMinutes(place.lat)}&lon=${degreesMinutes(place.lon)}`;
    if (withNow) {
      const zone = deviceZone();
      open(`utc=${utcNow()}&${position}` + (zone ? `&zona=${inQuery(zone)}` : ''));
      return;
    }
    if (!dateField.value || !timeField.value) {
      say('Escribe la fecha y la hora del reloj del lugar.');
      (dateField.value ? timeField : dateField).focus();
      return;
    }
    const named = findPlace(field.value).place === place;
    const where = named ? `lugar=${inQuery(field.value)}`
                        : `${position}` + (place.zone ? `&zona=${inQuery(place.zone)}` : '');
    open(`fecha=${dateField.value}&reloj=${timeField.value}&${where}`);
  }

  function openSearch(why) {
    panel.classList.add('searching');
    if (why) say(why);
    field.focus();
  }

  nowButton.addEventListener('click', () => {
    withNow = true;
    if (!navigator.geolocation) {
      openSearch('Este navegador no da la posición: busca tu lugar.');
      return;
    }
    navigator.geolocation.getCurrentPosition(
      (position) => {
        // The device's zone too: the panel gives its official time.
        const zone = deviceZone();
        open(`utc=${utcNow()}&lat=${degreesMinutes(position.coords.latitude)}` +
             `&lon=${degreesMinutes(position.coords.longitude)}` + (zone ? `&zona=${inQuery(zone)}` : ''));
      },
      () => openSearch('Sin permiso para conocer tu posición: busca tu lugar.'),
      { timeout: 15000, maximumAge: 600000 });
  });

  shareButton.addEventListener('click', () => {
    const query = currentQuery();
    if (!query) {
      say('Este mapa no se puede escribir como enlace.');
      return;
    }
    const link = linkTo(query);
    shareLink.href = link;
    shareLink.textContent = link;
    shareLink.hidden = false;
    relayout();
    const page = window.noctivisoraPage;
    const told = (copied) => page && page.showNote(copied ? 'Enlace de este mapa copiado; está bajo los botones.'
                                                          : 'El enlace de este mapa está bajo los botones.');
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).then(() => told(true), () => told(false));
    } else {
      told(false);
    }
    if (navigator.share) {
      navigator.share({ title: document.title, url: link }).catch(() => {});
    }
  });

  window.noctivisoraLink = {
    programArguments,
    // Before the program starts: the gazetteer when the link names a place,
    // which the program then asks for (findPlace); the zone grid when it
    // gives a clock time at a position without its zone (zoneAt).
    preRun() {
      if (params.has('lugar')) {
        Module.addRunDependency('places');
        gazetteer().catch((error) => console.warn('noctivisora: no gazetteer', error))
          .finally(() => Module.removeRunDependency('places'));
      }
      if (params.has('reloj') && !params.has('zona') && !params.has('lugar')) {
        Module.addRunDependency('zones');
        fetchZoneGrid().catch((error) => console.warn('noctivisora: no zone grid', error))
          .finally(() => Module.removeRunDependency('zones'));
      }
    },
    findPlace,
    zoneAt,
    zoneKnown: (zone) => zoneFormat(zone) !== null,
    zoneReading,
    clockMoment,
    // The program's word that the link's observation is wrong: named here,
    // with the option's name turned back into the link's.
    refused(text) {
      say(`El enlace no vale y el programa empieza como siempre: ${inSpanish(text)}`);
    },
    // Every picture: the share button works while a chart is on screen.
    screenShown(text) {
      const shown = text.includes(CHART_PROMPT);
      if (shown === chartShown) return;
      chartShown = shown;
      shareButton.disabled = !shown;
    },
  };
  // The program's reasons, as the page says them (an unknown one as it comes).
  const REASONS = [
    [/write the date as YEAR-MONTH-DAY.*/, 'escribe la fecha como AÑO-MES-DÍA, así: 1988-03-05'],
    [/the month must be 1 to 12/, 'el mes va de 1 a 12'],
    [/the year must be (\S+) to (\S+)/, 'el año va de $1 a $2'],
    [/the day must be 1 to (\d+) in that month/, 'ese mes tiene $1 días'],
    [/write the solar time as HOURS:MINUTES.*/, 'escribe la hora solar como HORAS:MINUTOS, así: 21:30'],
    [/the hour must be 0 to 23 and the minutes below 60/, 'la hora va de 0 a 23 y los minutos, de 0 a 59'],
    [/write degrees and minutes.*/, 'escribe grados y minutos, así: 40:25 o -3:41'],
    [/the latitude must lie within 90 degrees.*/, 'la latitud va de -90 a 90 grados, con minutos de 0 a 59'],
    [/the longitude must lie within 180 degrees.*/, 'la longitud va de -180 a 180 grados, con minutos de 0 a 59'],
    [/write the moment of Universal Time as.*/, 'escribe el tiempo universal como AAAA-MM-DDTHH:MMZ, así: 1988-03-05T21:45Z'],
    [/ \(solar date ([^)]*)\)/, ' (fecha solar $1)'],
    // After the ": " that ends the option's name, so that a long value is read once.
    [/: (\S+) has more than (\d+) characters/, ': $1 tiene más de $2 caracteres'],
    [/no place of that name.*/s, 'no hay ningún lugar con ese nombre'],
    [/no place of the gazetteer lies in the country (\S+) .*/s,
     'ningún lugar de la lista está en el país $1 (escribe el código de dos letras del país, como ES o MX)'],
    [/more than one place matches equally well; add the country's code after a comma, as "([^"]*)".*/s,
     'hay varios lugares con ese nombre: añade el código del país tras una coma, como «$1»'],
    [/more than one place matches equally well; give --lat and --lon instead.*/s,
     'hay varios lugares con ese nombre en el mismo país: da lat y lon'],
    [/the gazetteer could not be fetched/, 'no se ha podido cargar la lista de lugares'],
    [/write the time on the clock as HH:MM.*/, 'escribe la hora del reloj como HH:MM o HH:MM:SS, con su ' +
      'diferencia con UTC cuando haga falta, así: 21:00 o 02:30+02:00'],
    [/give the day on the clock with --date/, 'da el día del reloj con fecha='],
    [/(\S+) does not exist in (\S+) on (\S+): the clocks go from (\S+) to (\S+)/,
     (all, time, zone, date, from, to) => `${the(time)} ${time} no ${one(time) ? 'existe' : 'existen'} en ${zone} ` +
       `el ${date}: los relojes pasan de ${the(from)} ${from} a ${the(to)} ${to}`],
    [/(\S+) happens twice in (\S+) on (\S+): at (\S+) and at ([^;\s]+); give --clock (\S+) or (\S+)/,
     (all, time, zone, date, first, second, a, b) => `${the(time)} ${time} ${one(time) ? 'pasa' : 'pasan'} dos ` +
       `veces en ${zone} el ${date}: a ${first} y a ${second} de UTC; da reloj=${a} o reloj=${b}`],
    [/(\S+) is no reading of (\S+) on (\S+): (\S+) there is (.*)/,
     (all, clock, zone, date, time, readings) => `${clock} no es una hora de los relojes de ${zone} el ${date}: ` +
       `allí ${the(time)} ${time} ${one(time) ? 'es' : 'son'} ${readings.replace(/at /g, 'a ').replace(/ or /g, ' o ')} de UTC`],
    [/no zone of that name in the tz database/, 'no hay ninguna zona horaria con ese nombre'],
    [/no time zone is known for (.*) \(north and east positive\).*/s,
     'no se conoce la zona horaria de $1 (norte y este positivos): da la del reloj con zona=, así: zona=Europe/Madrid'],
    [/the zone grid could not be fetched/, 'no se ha podido cargar el mapa de zonas horarias'],
    [/the browser's zone rules do not reach that date/, 'las reglas de zonas horarias del navegador no llegan a esa fecha'],
    [/not a date and time of a clock/, 'no es una fecha y hora de un reloj'],
    [/ \(zone ([^)]*)\)/, ' (zona $1)'],
    [/^--(\w+) is missing$/, (all, o) => `falta ${PARAMS[o] || o}=`],
    [/^--(\w+) goes without (.*)$/, (all, o, rest) => `${PARAMS[o] || o}= no va con ` +
      rest.split(/, | and /).filter((x) => PARAMS[x.slice(2)]).map((x) => PARAMS[x.slice(2)] + '=').join(' ni ')],
    [/^--(\w+) needs a value$/, (all, o) => `falta el valor de ${PARAMS[o] || o}=`],
    [/^--(\w+) is given twice$/, (all, o) => `${PARAMS[o] || o}= está dos veces en el enlace`],
    [/^--(\w+) needs a value \((.*) is an option\)$/s,
     (all, o, v) => `falta el valor de ${PARAMS[o] || o}= («${v}» es una opción del programa)`],
  ];
  // "la 01:30", "las 02:30".
  function one(time) {
    return time.startsWith('01:');
  }
  function the(time) {
    return one(time) ? 'la' : 'las';
  }
  // A value longer than a line is cut where it is shown.
  const LONGEST_SHOWN = 40;
  function shortened(text) {
    return text.replace(/\S{41,}/g, (word) => Array.from(word).slice(0, LONGEST_SHOWN).join('') + '…');
  }
  function inSpanish(text) {
    // "--date 1988-02-30: ..." names the link's "fecha=1988-02-30".
    let out = text.replace(/^--(date|time|lat|lon|place|utc|clock|zone) (\S.*?)(?=: | \(solar date| \(zone )/s,
                           (all, o, v) => `${PARAMS[o]}=${v}`);
    for (const [pattern, spanish] of REASONS) out = out.replace(pattern, spanish);
    return shortened(out);
  }
})();
