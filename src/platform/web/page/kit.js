// The printable planisphere: the button under the screen makes the star wheel
// and the holder for the latitude of the chart on the screen and downloads
// them as two SVG files, to print at 100 %. They are drawn by a module of
// their own (noctivisora-kit.js and its .wasm), fetched only the first time
// the kit is asked for; the single-file page carries it inline.
(() => {
  'use strict';
  const page = window.noctivisoraPage;
  if (!page || typeof page.addAction !== 'function') return;

  function download(svg, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // "40° 25′ N" in the wheel's title, as "40N25" for the file names.
  function latitudeTag(svg) {
    const m = /PLANISFERIO PARA (\d+)\u00b0 (\d+)\u2032 ([NS])/.exec(svg);
    return m ? m[1] + m[3] + m[2].padStart(2, '0') : 'kit';
  }

  // The kit's module, loaded once; a failed load is tried again next time.
  let kitModule = null;
  function loadKit() {
    if (!kitModule) {
      kitModule = new Promise((resolve, reject) => {
        const start = () => window.noctivisoraKit({
          locateFile: (name, prefix) => prefix + page.siteFile(name),
        }).then(resolve, reject);
        if (typeof window.noctivisoraKit === 'function') {
          start();
          return;
        }
        const script = document.createElement('script');
        script.src = page.siteFile('noctivisora-kit.js');
        script.onload = start;
        script.onerror = () => reject(new Error('noctivisora-kit.js'));
        document.head.appendChild(script);
      });
      kitModule.catch(() => { kitModule = null; });
    }
    return kitModule;
  }

  let busy = false;
  page.addAction('kit', async () => {
    const program = window.Module;
    if (!program || typeof program._noctivisora_kit_latitude !== 'function') {
      page.showNote('El planisferio para imprimir estará listo cuando cargue el programa.');
      return;
    }
    // Called directly, not through ccall: while the program waits for a
    // key, ccall would take this call for the start of an asynchronous one.
    const latitude = program._noctivisora_kit_latitude();
    if (Number.isNaN(latitude)) {
      page.showNote('Dibuja primero el mapa de un lugar entre 10° y 85° de latitud, norte o sur: ' +
                    'el planisferio de cartón se hace para esa latitud.');
      return;
    }
    if (busy) return;
    busy = true;
    try {
      let kit;
      try {
        kit = await loadKit();
      } catch (error) {
        console.warn('noctivisora: the kit could not be loaded', error);
        page.showNote('No se ha podido cargar el planisferio para imprimir' +
                      (navigator.onLine === false ? ': no hay conexión.' : '.') +
                      ' Se intentará de nuevo al pulsar el botón.');
        return;
      }
      const wheel = kit.UTF8ToString(kit._noctivisora_kit_page(latitude, 0));
      const holder = kit.UTF8ToString(kit._noctivisora_kit_page(latitude, 1));
      if (!wheel || !holder) {
        page.showNote('No se ha podido dibujar el planisferio para imprimir.');
        return;
      }
      const tag = latitudeTag(wheel);
      download(wheel, 'planisferio-' + tag + '.svg');
      download(holder, 'planisferio-' + tag + '-soporte.svg');
      page.showNote('Planisferio para ' + tag + ': la rueda y el soporte, para imprimir al 100 %.');
      window.noctivisoraKitDownloads = (window.noctivisoraKitDownloads || 0) + 1;
    } finally {
      busy = false;
    }
  });
})();
