// The page's "Save chart" and "Print" keys (emscripten --pre-js, beside page.js).
//
// Save chart downloads the chart as it is shown: the view the page draws at the device's own
// pixels (page.js), as a PNG file; where the picture is shown in parts (a phone held upright),
// the whole picture scaled by the whole number nearest to the device's pixels per picture pixel.
//
// Print fills the print view and opens the browser's print dialog (so does the browser's own
// print command): the same chart in the print palette, black on white (each picture pixel's
// brightest channel turned over, so that the night's reds print too), with a title block (the
// chart's options in words, the moment it was printed; the chart's instant is in its status
// line) and a log block to fill in at the telescope. Only the print view is printed
// (shell.html's print stylesheet).
//
// Scripting (tests): window.uranusFinderPrint.savedPicture() resolves to the PNG Save chart
// makes, as a Blob; .fill() lays out the print view at once.
(function () {
  'use strict';
  const screen = document.getElementById('screen');

  // The picture scaled by a whole number, pixel for pixel, optionally in the print palette.
  function scaledPicture(scale, printPalette) {
    const source = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height);
    const picture = document.createElement('canvas');
    picture.width = screen.width * scale;
    picture.height = screen.height * scale;
    const context = picture.getContext('2d', { alpha: false });
    const target = context.createImageData(picture.width, picture.height);
    const from = source.data;
    const to = target.data;
    for (let y = 0; y < picture.height; ++y) {
      const row = Math.floor(y / scale) * screen.width;
      for (let x = 0; x < picture.width; ++x) {
        const i = (row + Math.floor(x / scale)) * 4;
        const o = (y * picture.width + x) * 4;
        if (printPalette) {
          const ink = 255 - Math.max(from[i], from[i + 1], from[i + 2]);
          to[o] = to[o + 1] = to[o + 2] = ink;
        } else {
          to[o] = from[i];
          to[o + 1] = from[i + 1];
          to[o + 2] = from[i + 2];
        }
        to[o + 3] = 255;
      }
    }
    context.putImageData(target, 0, 0);
    return picture;
  }

  // The chart as shown, at the device's pixels.
  function shownPicture() {
    const whole = document.getElementById('whole-view');
    if (whole && !whole.hidden && whole.width >= screen.width) return whole;
    const ratio = window.devicePixelRatio || 1;
    const shownWidth = Math.max(...[...document.querySelectorAll('#stage canvas')]
      .filter((view) => view !== screen && !view.hidden).map((view) => view.width), screen.width);
    return scaledPicture(Math.max(1, Math.round(Math.max(shownWidth, screen.width * ratio) /
                                                screen.width)), false);
  }

  const savedPicture = () => new Promise((resolve, reject) => {
    shownPicture().toBlob((blob) => (blob ? resolve(blob) : reject(new Error('no picture'))),
                          'image/png');
  });

  async function saveChart() {
    const blob = await savedPicture();
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    const stamp = new Date().toISOString().slice(0, 16).replace(/[-:]/g, '').replace('T', '-');
    link.download = `uranus-finder-chart-${stamp}.png`;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // The chart's options, from the page's address, in words.
  function optionWords() {
    const params = new URLSearchParams(window.location.search);
    const has = (name) => params.has(name);
    const words = [];
    if (has('zenith-up')) {
      words.push(has('south-up') ? 'zenith down' : 'zenith up');
    } else {
      words.push(has('south-up') ? 'south up' : 'north up');
    }
    if (has('rotate')) words.push(`turned by ${params.get('rotate')} degrees`);
    if (has('mirror')) words.push('mirror image');
    const lines = [`Orientation: ${words.join(', ')}`];
    lines.push(`Positions: ${has('precise') || has('stars') ? 'precise' : "the chart's theory"}` +
               (has('stars') ? ', with the field stars' : ''));
    const equipment = ['telescope', 'eyepiece', 'barlow', 'camera']
      .filter(has).map((name) => `${name} ${params.get(name)}`);
    if (equipment.length > 0) lines.push(`Equipment: ${equipment.join(', ')}`);
    if (has('site')) lines.push(`Site: ${params.get('site')}`);
    return lines;
  }

  let printView = null;
  function fill() {
    if (!printView) {
      printView = document.createElement('div');
      printView.id = 'print-view';
      document.body.append(printView);
    }
    printView.textContent = '';
    const add = (tag, text, parent = printView) => {
      const element = document.createElement(tag);
      if (text !== undefined) element.textContent = text;
      parent.append(element);
      return element;
    };
    add('h1', 'Uranus and its satellites: finder chart');
    const now = new Date();
    add('p', `Printed ${now.toLocaleString()} (the chart's instant is in its status line, UT)`);
    for (const line of optionWords()) add('p', line);
    const image = add('img');
    image.alt = 'The chart in the print palette';
    image.src = scaledPicture(3, true).toDataURL('image/png');
    const log = add('table');
    log.className = 'log';
    for (const field of ['Observer', 'Seeing', 'Transparency', 'Notes', '', '']) {
      const row = add('tr', undefined, log);
      add('th', field, row);
      add('td', '', row);
    }
  }

  window.addEventListener('beforeprint', fill);
  const saveKey = document.getElementById('save-chart');
  if (saveKey) saveKey.addEventListener('click', () => { saveChart(); });
  const printKey = document.getElementById('print');
  if (printKey) {
    printKey.addEventListener('click', () => {
      fill();
      window.print();
    });
  }
  window.uranusFinderPrint = { savedPicture, fill };
})();
