// The printable planisphere: the button under the screen asks the program for
// the star wheel and the holder for the latitude of the chart on the screen
// and downloads them as two SVG files, to print at 100 %.
(() => {
  'use strict';
  const button = document.querySelector('[data-action="kit"]');
  if (!button) return;

  function say(text) {
    const note = document.getElementById('note');
    note.textContent = text;
    note.hidden = false;
  }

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

  button.addEventListener('click', () => {
    const module = window.Module;
    if (!module || typeof module._noctivisora_kit_page !== 'function' ||
        typeof module.UTF8ToString !== 'function') {
      say('El planisferio para imprimir estará listo cuando cargue el programa.');
      return;
    }
    // Called directly, not through ccall: while the program waits for a
    // key, ccall would take this call for the start of an asynchronous one.
    const wheel = module.UTF8ToString(module._noctivisora_kit_page(0));
    const holder = module.UTF8ToString(module._noctivisora_kit_page(1));
    if (!wheel || !holder) {
      say('Dibuja primero el mapa de un lugar entre 10° y 85° de latitud, norte o sur: ' +
          'el planisferio de cartón se hace para esa latitud.');
      return;
    }
    const tag = latitudeTag(wheel);
    download(wheel, 'planisferio-' + tag + '.svg');
    download(holder, 'planisferio-' + tag + '-soporte.svg');
    say('Planisferio para ' + tag + ': la rueda y el soporte, para imprimir al 100 %.');
    window.noctivisoraKitDownloads = (window.noctivisoraKitDownloads || 0) + 1;
  });
})();
