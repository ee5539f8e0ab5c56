// The page's ways to a chart without typing: a link that names the
// observation (index.html?fecha=1988-03-05&hora=21:30&lat=40:25&lon=-3:41,
// north and east positive; lugar=NAME for lat/lon, utc=YYYY-MM-DDTHH:MMZ for
// fecha/hora), the share button that makes the link of the chart on screen,
// "now, here" from the device's clock and position, and a search of the
// gazetteer (fetched on first use). The observation always reaches the program
// as options, which it types at its own data entry.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const OPTIONS = { fecha: '--date', hora: '--time', lat: '--lat', lon: '--lon', lugar: '--place',
                    utc: '--utc' };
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
  function linkTo(query) {
    return location.origin + location.pathname + '?' + query;
  }
  // The page's own way to a chart (now, here; a place chosen): in the sky
  // chosen on the page, which the link then names.
  function open(query) {
    const page = window.noctivisoraPage;
    location.assign(linkTo(page && page.precise ? `${query}&precise=1` : query));
  }

  // --- the gazetteer: name, country, latitude, longitude, population, zone -------
  let places = null;
  let loading = null;
  function gazetteer() {
    if (places) return Promise.resolve(places);
    if (!loading) {
      loading = fetch('LUGARES').then((response) => {
        if (!response.ok) throw new Error(`LUGARES: ${response.status}`);
        // Kept offline from now on, however the page came to fetch it (the
        // worker keeps what passes through it, and is asked for the rest).
        if (navigator.serviceWorker && location.protocol !== 'file:') {
          navigator.serviceWorker.ready.then((r) => r.active && r.active.postMessage({ keep: 'LUGARES' }))
            .catch(() => {});
        }
        return response.text();
      }).then((text) => {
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
      return { lat: first.lat, lon: first.lon };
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

  function showSuggestions() {
    list.replaceChildren();
    if (!places) return;
    for (const place of search(field.value).slice(0, SUGGESTIONS)) {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = `${place.name} (${place.country})`;
      button.addEventListener('click', () => choose(place));
      item.appendChild(button);
      list.appendChild(item);
    }
    relayout();
  }
  function firstUse() {
    gazetteer().then(showSuggestions, () => say('No se ha podido cargar la lista de lugares.'));
  }
  field.addEventListener('focus', firstUse);
  // A click in the field keeps the focus there (elsewhere a click gives it to the screen).
  field.addEventListener('click', (event) => event.stopPropagation());
  field.addEventListener('input', () => (places ? showSuggestions() : firstUse()));
  field.addEventListener('keydown', (event) => {
    // The field's keys are its own, not the program's.
    event.stopPropagation();
    if (event.key === 'Enter' && places) {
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

  // A place: its position with the clock (after "now", or with no chart on
  // screen), else with the date and time of the chart on screen.
  function choose(place) {
    field.value = `${place.name}, ${place.country}`;
    list.replaceChildren();
    const position = `lat=${degreesMinutes(place.lat)}&lon=${degreesMinutes(place.lon)}`;
    const shown = new URLSearchParams(currentQuery());
    if (!withNow && shown.has('fecha')) {
      open(`fecha=${shown.get('fecha')}&hora=${shown.get('hora')}&${position}`);
    } else {
      open(`utc=${utcNow()}&${position}`);
    }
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
      (position) => open(`utc=${utcNow()}&lat=${degreesMinutes(position.coords.latitude)}` +
                         `&lon=${degreesMinutes(position.coords.longitude)}`),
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
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).catch(() => {});
    }
    if (navigator.share) {
      navigator.share({ title: document.title, url: link }).catch(() => {});
    }
  });

  window.noctivisoraLink = {
    programArguments,
    // Before the program starts: the gazetteer when the link names a place,
    // which the program then asks for (findPlace).
    preRun() {
      if (!params.has('lugar')) return;
      Module.addRunDependency('places');
      gazetteer().catch((error) => console.warn('noctivisora: no gazetteer', error))
        .finally(() => Module.removeRunDependency('places'));
    },
    findPlace,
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
    [/^--(\w+) is missing$/, (all, o) => `falta ${PARAMS[o] || o}=`],
    [/^--(\w+) goes without (.*)$/, (all, o, rest) => `${PARAMS[o] || o}= no va con ` +
      rest.split(/, | and /).map((x) => (PARAMS[x.slice(2)] || x.slice(2)) + '=').join(' ni ')],
    [/^--(\w+) needs a value$/, (all, o) => `falta el valor de ${PARAMS[o] || o}=`],
    [/^--(\w+) is given twice$/, (all, o) => `${PARAMS[o] || o}= está dos veces en el enlace`],
    [/^--(\w+) needs a value \((.*) is an option\)$/s,
     (all, o, v) => `falta el valor de ${PARAMS[o] || o}= («${v}» es una opción del programa)`],
  ];
  // A value longer than a line is cut where it is shown.
  const LONGEST_SHOWN = 40;
  function shortened(text) {
    return text.replace(/\S{41,}/g, (word) => Array.from(word).slice(0, LONGEST_SHOWN).join('') + '…');
  }
  function inSpanish(text) {
    // "--date 1988-02-30: ..." names the link's "fecha=1988-02-30".
    let out = text.replace(/^--(date|time|lat|lon|place|utc) (\S.*?)(?=: | \(solar date)/s,
                           (all, o, v) => `${PARAMS[o]}=${v}`);
    for (const [pattern, spanish] of REASONS) out = out.replace(pattern, spanish);
    return shortened(out);
  }
})();
