// The page around the program (emscripten --pre-js): the URL's parameters as the command line,
// the queue of keys from the keyboard and the on-screen keys, the canvas the picture is drawn
// into, the messages the program writes, the settings file kept in the browser's storage, and
// the panel of the tonight and ephemeris tables.
//
// Scripting (tests, automation): window.uranusFinder.idle(n) queues n polls that find no key, as
// a script's "idle n"; uranusFinder.waitForInput() resolves when the program waits for input and
// every queued entry is used; uranusFinder.passes() is the number of chart passes so far (each
// paced poll); uranusFinder.ended is the exit status once the run is over. With
// window.uranusFinderOptions = { hold: true } set before the page loads, a poll waits for a
// queued entry instead of its time slot, so the animation moves on only as far as the keys and
// idle entries take it.

// The device's time zone under short names ("CET", "EST", or "GMT+5:30" where the zone has no
// letters), as the C library's tzname gives them natively: the browser's own names are long
// ("Central European Standard Time") and would break the columns of the tables.
function shortZoneName(date) {
  for (const locale of ['en-US', 'en-GB']) {
    try {
      const part = new Intl.DateTimeFormat(locale, { timeZoneName: 'short' }).formatToParts(date)
        .find((p) => p.type === 'timeZoneName');
      if (part && /^[A-Z]{2,5}$/.test(part.value)) return part.value;
    } catch {
      break;
    }
  }
  const minutes = -date.getTimezoneOffset();
  const size = Math.abs(minutes);
  return minutes === 0 ? 'UTC' : 'GMT' + (minutes < 0 ? '-' : '+') + Math.floor(size / 60) +
         (size % 60 ? ':' + String(size % 60).padStart(2, '0') : '');
}
if (typeof _tzset_impl === 'function') {
  // emscripten's tzset (the same offsets; the names above).
  _tzset_impl = function (timezone, daylight, tzname) {
    const year = new Date().getFullYear();
    const winter = new Date(year, 0, 1);
    const summer = new Date(year, 6, 1);
    const winterOffset = winter.getTimezoneOffset();
    const summerOffset = summer.getTimezoneOffset();
    HEAP32[timezone >> 2] = Math.max(winterOffset, summerOffset) * 60;
    HEAP32[daylight >> 2] = Number(winterOffset !== summerOffset);
    const winterName = allocateUTF8(shortZoneName(winter));
    const summerName = allocateUTF8(shortZoneName(summer));
    HEAP32[tzname >> 2] = summerOffset < winterOffset ? winterName : summerName;
    HEAP32[(tzname + 4) >> 2] = summerOffset < winterOffset ? summerName : winterName;
  };
}

(function () {
  'use strict';
  const options = window.uranusFinderOptions || {};
  const hold = Boolean(options.hold);

  // The command line: ?start=now&mirror&step-hours=0.5 is --start now --mirror --step-hours 0.5.
  // ?tonight&site=52,4.4 and ?ephemeris&count=24 run those commands, their text in the panel;
  // tonight's times are the device's (--local) unless ?ut is given. With ?night the page's own
  // keys turn red too.
  const params = [...new URLSearchParams(window.location.search)];
  const commands = ['tonight', 'ephemeris'];
  const command = params.length > 0 && commands.includes(params[0][0]) ? params[0][0] : null;
  const args = command ? [command] : [];
  let universalTime = false;
  for (const [name, value] of command ? params.slice(1) : params) {
    if (name === 'night') {
      document.body.classList.add('night');
      if (command) continue;  // the tables have no colours: the page's reds are its own
    }
    if (command === 'tonight' && name === 'ut') {
      universalTime = true;
      continue;
    }
    args.push('--' + name);
    if (value !== '') args.push(value);
  }
  if (command === 'tonight' && !universalTime && !args.includes('--local')) args.push('--local');
  Module.arguments = args;
  const given = (name) => params.find(([n]) => n === name);

  const messages = document.getElementById('messages');
  const say = (text) => {
    messages.textContent += text + '\n';
    messages.hidden = false;
  };
  // The program's messages in the page's terms: its options are the address's parameters
  // (--site LAT,LON is &site=LAT,LON, --start: 'x' is &start=x), and a site may come from the
  // device.
  let siteWanted = false;  // the chart refused to start for want of the observer's site
  const pageTerms = (text) => {
    let words = text.replace(/^uranus-finder: /, '').replace(/ \(see uranus-finder --help\)$/, '')
      .replace(/ \(--no-config ignores the file\)$/, ' (&no-config in the address ignores it)')
      .replace(/--([a-z][a-z-]*): '([^']*)'/g, '&$1=$2')
      .replace(/--([a-z][a-z-]*)( (?=[A-Z]))?/g, (match, name, value) => '&' + name + (value ? '=' : ''));
    if (/needs the observer's site/.test(words)) {
      siteWanted = true;
      words += '; or "Where I am" under "Tonight & more" for the device\'s place';
    }
    return words;
  };
  const sayProblem = (text) => say(pageTerms(text));
  const tableText = document.getElementById('tonight-text');
  // Each line of a table a block of its own, so that a line wrapped on a narrow screen goes on
  // indented under itself (shell.html); the panel's text is still the program's, line by line.
  const tableLine = (text) => {
    const line = document.createElement('span');
    line.textContent = text + '\n';
    tableText.append(line);
  };
  Module.print = command ? tableLine : say;
  Module.printErr = sayProblem;

  // The settings file lives in the browser's storage: written into the program's file system
  // before it starts, and kept again when the run has changed it (?write-config).
  const settingsKey = 'uranus-finder/config.toml';
  const settingsFile = '/settings/uranus-finder/config.toml';
  const storage = (() => {
    try {
      return window.localStorage;
    } catch {
      return null;  // storage refused (a private window, a sandbox): nothing is kept
    }
  })();
  // A star file picked in the panel is kept likewise, and read by the program from starFile.
  const starKey = 'uranus-finder/stars.csv';
  const starFile = '/stars/user-stars.csv';
  const kept = (key) => {
    try {
      return storage ? storage.getItem(key) : null;
    } catch {
      return null;
    }
  };
  const keptSettings = () => kept(settingsKey);
  // Night kept in the settings turns the page's own controls red as well as the chart.
  if (!given('no-config') && /^\s*night\s*=\s*true\b/m.test(keptSettings() || '')) {
    document.body.classList.add('night');
  }
  const forget = document.getElementById('forget');
  forget.hidden = keptSettings() === null && kept(starKey) === null;
  Module.preRun = [].concat(Module.preRun || [], () => {
    ENV.XDG_CONFIG_HOME = '/settings';
    FS.mkdirTree('/settings/uranus-finder');
    const settings = keptSettings();
    if (settings !== null) FS.writeFile(settingsFile, settings);
    const stars = kept(starKey);
    if (stars !== null) {
      FS.mkdirTree('/stars');
      FS.writeFile(starFile, stars);
    }
  });
  const keepSettings = () => {
    let text = null;
    try {
      text = FS.readFile(settingsFile, { encoding: 'utf8' });
    } catch {
      return;
    }
    if (text === keptSettings()) return;
    try {
      storage.setItem(settingsKey, text);
      forget.hidden = false;
      say('The settings are kept in this browser: every visit of the page starts with them ' +
          '("Forget settings" clears them).');
    } catch {
      say('This browser keeps no settings for the page (its storage is refused or full).');
    }
  };
  Module.ufEnded = (status) => {
    keepSettings();
    window.uranusFinder.ended = status;  // for scripts: the run is over, with this status
    if (command) {
      if (status === 2) say(`The ${command} table did not start: change what is said above.`);
      else if (status !== 0) say(`The ${command} table has ended (status ${status}).`);
      return;
    }
    if (status === 2) {
      say('The chart did not start: change the address as said above and open it again.');
    } else {
      say(status === 0 ? 'The chart has ended. Reload the page to start again.'
                       : 'The chart has ended (status ' + status + '). Reload the page to start again.');
    }
  };

  // The queue: { code } for a key press (a character's code 0-255, or 256 + the identifying
  // character of a key without one), { idle: n } for n polls that find no key.
  const queue = [];
  let wake = null;       // resolves the program's wait for an entry
  let waiters = [];      // waitForInput() promises
  const settleWaiters = () => {
    const ready = waiters;
    waiters = [];
    ready.forEach((resolve) => resolve());
  };
  const push = (entry) => {
    queue.push(entry);
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  };
  const arrival = () => new Promise((resolve) => {
    wake = resolve;
    settleWaiters();
  });

  Module.ufReadKey = async () => {
    paced = false;  // a wait for a key starts the pacing afresh
    for (;;) {
      while (queue.length > 0 && queue[0].idle !== undefined) queue.shift();
      if (queue.length > 0) return queue.shift().code;
      await arrival();
    }
  };

  // This pass's slot ends one period after the previous one; a pass that fell behind by more
  // than a period starts a new series of slots instead of hurrying to catch up.
  let paced = false;
  let deadline = 0;
  let passes = 0;
  Module.ufPollKey = async (periodMs) => {
    ++passes;
    showMenu(false);  // the chart runs: no menu is open
    const now = performance.now();
    if (!paced || now > deadline + periodMs) deadline = now;
    deadline += periodMs;
    paced = true;
    if (hold) {
      while (queue.length === 0) await arrival();
    } else {
      const left = deadline - performance.now();
      if (left > 0) await new Promise((resolve) => setTimeout(resolve, left));
    }
    if (queue.length === 0) return -1;
    const entry = queue[0];
    if (entry.idle !== undefined) {
      if (--entry.idle <= 0) queue.shift();
      return -1;
    }
    queue.shift();
    // E on the running chart opens the eyepiece menu, which then waits for its letter.
    if (entry.code === 69 || entry.code === 101) showMenu(true);
    return entry.code;
  };

  // The picture: colour indices through the palette into the canvas, one canvas pixel each.
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(640, 480);
  const pixels = new Uint32Array(image.data.buffer);
  const colours = new Uint32Array(16);
  // What is shown are views of it, drawn at the device's own resolution (the browser scales
  // nothing, so no column or row is sampled twice at an edge): the whole picture, or in portrait
  // on a phone the top rows (dates, the satellites' magnitudes) and the chart box, each as wide
  // as the screen (the key-help column is what the on-screen keys say).
  const whole = { x: 0, y: 0, width: 640, height: 480 };
  const topRows = { x: 0, y: 0, width: 640, height: 64 };
  const chartBox = { x: 188, y: 76, width: 452, height: 328 };
  const views = [['whole-view', whole], ['top-view', topRows], ['box-view', chartBox]]
    .map(([id, part]) => {
      const view = document.getElementById(id);
      view.dataset.part = [part.x, part.y, part.width, part.height].join(' ');  // for the tests
      return { view, part, viewContext: view.getContext('2d', { alpha: false }) };
    });
  let shownViews = [];
  // Draws the views again where they show the rectangles [x, y, width, height, ...] of the
  // picture, or all of them: each whole view is scaled in one piece, clipped to the device pixels
  // that show the rectangles (and one more around), so that every pixel lands where it always
  // does; one drawing a view, however many the rectangles.
  const drawViews = (rects = [0, 0, 640, 480]) => {
    for (const shown of shownViews) {  // (no destructuring in for-of: emscripten's minifier)
      const part = shown.part;
      const across = shown.view.width / part.width;
      const down = shown.view.height / part.height;
      const drawing = shown.viewContext;
      drawing.save();
      drawing.beginPath();
      let clipped = false;
      for (let k = 0; k + 3 < rects.length; k += 4) {
        const left = Math.max(0, Math.floor((rects[k] - part.x) * across) - 1);
        const right = Math.min(shown.view.width,
                               Math.ceil((rects[k] + rects[k + 2] - part.x) * across) + 1);
        const top = Math.max(0, Math.floor((rects[k + 1] - part.y) * down) - 1);
        const bottom = Math.min(shown.view.height,
                                Math.ceil((rects[k + 1] + rects[k + 3] - part.y) * down) + 1);
        if (left >= right || top >= bottom) continue;
        drawing.rect(left, top, right - left, bottom - top);
        clipped = true;
      }
      if (!clipped) {
        drawing.restore();
        continue;
      }
      drawing.clip();
      drawing.imageSmoothingEnabled = false;
      drawing.drawImage(canvas, part.x, part.y, part.width, part.height, 0, 0, shown.view.width,
                        shown.view.height);
      drawing.restore();
    }
  };
  // Draws the rectangles [x, y, width, height, ...] of the 640x480 indices.
  Module.ufPresent = (indices, palette, rects) => {
    for (let i = 0; i < 16; ++i) {  // RGBA bytes in memory order, as ImageData holds them
      colours[i] = (255 << 24 | palette[3 * i + 2] << 16 | palette[3 * i + 1] << 8 |
                    palette[3 * i]) >>> 0;
    }
    shownPalette.set(palette);
    for (let k = 0; k + 3 < rects.length; k += 4) {
      const x = rects[k], y = rects[k + 1], width = rects[k + 2], height = rects[k + 3];
      for (let row = y; row < y + height; ++row) {
        for (let i = row * 640 + x, end = i + width; i < end; ++i) {
          pixels[i] = colours[indices[i] & 15];
          shownIndices[i] = indices[i] & 15;
        }
      }
      context.putImageData(image, 0, 0, x, y, width, height);
    }
    drawViews(rects);
    textsLater();
  };

  // The texts written large (screen_text.js): the status line, legend and instant above the
  // chart, the side panel's rows (the observer's panel, the eyepiece's lines, the prompts) below
  // or beside it, the dialog's rows while it is open, and the labels over the chart, each at the
  // device's resolution, wherever the picture's own are too small to read.
  const shownIndices = new Uint8Array(640 * 480);
  const shownPalette = new Uint8Array(48);
  const topText = document.getElementById('top-text');
  const panelText = document.getElementById('panel-text');
  const labelView = document.getElementById('label-view');
  let chartShown = false;  // the picture shows the chart (its box's four corners), not the dialog
  let textsShown = false;  // the texts are written large (the picture's are under 16 CSS px)
  let labelPart = null;    // the part of the picture the label overlay covers, and its view
  let labelViewOf = null;
  let textsPending = false;
  Module.ufFonts = (consoleFont, labelFont) => {
    uranusScreenText.setFonts(consoleFont, labelFont);
    fit();
  };
  const boxCorners = [[191, 80], [639, 80], [191, 400], [639, 400]];
  const writeTexts = () => {
    textsPending = false;
    if (!uranusScreenText.ready()) return;
    const chart = boxCorners.every((corner) => shownIndices[corner[1] * 640 + corner[0]] !== 0);
    if (chart !== chartShown) {
      chartShown = chart;
      fit();
      return;  // fit writes the texts again
    }
    let changed = false;
    if (textsShown) {
      const range = (first, last) => Array.from({ length: last - first + 1 }, (_, k) => first + k);
      if (chartShown) {
        changed = uranusScreenText.writeRows(topText, shownIndices, shownPalette, range(2, 5)) ||
                  changed;
        // The side panel: the eyepiece's lines and the observer's panel below the key help, or
        // the menu's prompt and the row of its focal-length prompt while the menu is open (its
        // letters are keys of their own).
        // Rows 7 to 26 stop at the box; the rows below it may run on (a prompt and its line).
        const rows = menuShown ? [7, 8, 9] : range(18, 26);
        changed = uranusScreenText.writeRows(panelText, shownIndices, shownPalette, rows, 1, 23,
                                             menuShown ? range(30, 30) : range(27, 30)) ||
                  changed;
      } else {
        changed = uranusScreenText.writeRows(topText, shownIndices, shownPalette, range(1, 30)) ||
                  changed;
        topText.scrollTop = topText.scrollHeight;  // the latest prompt in view
      }
    }
    // Labels only on a labelled chart, which writes the instant on row 5 (the search is the
    // costly part, done up to ten times a second while the chart animates).
    const labelled = chartShown && uranusScreenText.cellAt(shownIndices, 5, 1).text !== ' ';
    if (labelViewOf !== null && !labelled && shownLabels.length > 0) {
      labelView.getContext('2d').clearRect(0, 0, labelView.width, labelView.height);
      shownLabels = [];
    }
    if (labelViewOf !== null && labelled) {
      const ratio = window.devicePixelRatio || 1;
      // Capitals whose ink is at least 12 CSS px high (a font's capitals are about 0.7 of it).
      const size = Math.round(Math.max(18, 9 * labelViewOf.view.width / labelPart.width / ratio) *
                              ratio);
      shownLabels = uranusScreenText.drawLabels(labelView, shownIndices, shownPalette, labelPart,
                                                size);
    }
    if (changed && (topText.offsetHeight !== textHeights[0] ||
                    panelText.offsetHeight !== textHeights[1])) {
      fit();
    }
  };
  let shownLabels = [];
  const textHeights = [0, 0];
  // At most ten times a second, and once more after the last change.
  let textsWritten = 0;
  const textsLater = () => {
    if (textsPending) return;
    textsPending = true;
    setTimeout(() => requestAnimationFrame(() => {
      textsWritten = performance.now();
      writeTexts();
    }), Math.max(0, textsWritten + 100 - performance.now()));
  };

  // Square pixels as large as the page allows: a whole number of device pixels each when there
  // are at least two, otherwise the exact fit. On a phone in portrait the chart box fills the
  // screen's width, with the status line and legend above it and the side panel's rows below
  // (while the dialog is open: the whole picture, its rows written large below it); wherever the
  // picture's text rows come out under 16 CSS px, the texts are written large beside it.
  // CSS px of the texts' column beside the picture: the side panel's 23 columns in 13 px type,
  // or the dialog's longer lines.
  const columnWidth = () => (chartShown ? 230 : 340);
  const fit = () => {
    const keys = document.getElementById('keys');
    const menu = document.getElementById('menu-keys');
    const width = window.innerWidth;
    const height = window.innerHeight - keys.offsetHeight - menu.offsetHeight;
    const ratio = window.devicePixelRatio || 1;
    const portrait = window.innerHeight > window.innerWidth && width < 640;
    document.body.classList.toggle('portrait', portrait);
    const scales = new Map();  // CSS pixels per picture pixel of each view shown
    let column = 0;            // CSS px of the texts' column left of the picture
    let wholeScale = Math.max(Math.min(width / 640, height / 480), 0.25);
    textsShown = uranusScreenText.ready() && (portrait || wholeScale < 1);
    topText.hidden = !textsShown;
    panelText.hidden = !textsShown || !chartShown;
    if (textsShown && !portrait) {
      column = Math.min(columnWidth(), Math.max(0, width - 320));
      wholeScale = Math.max(Math.min((width - column) / 640, height / 480), 0.25);
    }
    for (const text of [topText, panelText]) {
      text.style.left = '0px';
      text.style.width = (portrait ? width : column) + 'px';
      text.style.maxHeight = '';
    }
    if (textsShown) writeTexts();
    const topHeight = textsShown ? topText.offsetHeight : 0;
    const panelHeight = textsShown && chartShown ? panelText.offsetHeight : 0;
    textHeights[0] = topText.offsetHeight;
    textHeights[1] = panelText.offsetHeight;
    if (portrait && chartShown) {
      scales.set(chartBox, Math.max(Math.min(width / chartBox.width,
                                             (height - topHeight - panelHeight) / chartBox.height),
                                    0.25));
      if (!textsShown) scales.set(topRows, width / 640);
    } else if (portrait) {
      scales.set(whole, width / 640);
    } else {
      let scale = wholeScale;
      const device = Math.floor(scale * ratio);
      if (device >= 2) scale = device / ratio;
      scales.set(whole, scale);
    }
    shownViews = views.filter((entry) => scales.has(entry.part));
    for (const entry of views) entry.view.hidden = !scales.has(entry.part);
    for (const entry of shownViews) {
      const scale = scales.get(entry.part);
      entry.view.width = Math.max(1, Math.floor(entry.part.width * scale * ratio + 1e-6));
      entry.view.height = Math.max(1, Math.floor(entry.part.height * scale * ratio + 1e-6));
    }
    // Portrait: the texts and views one below the other from the top; otherwise the views
    // centred in the room right of the texts' column, the texts from the top of the column.
    const place = (entry, left, top) => {
      entry.view.style.width = entry.view.width + 'px';
      entry.view.style.height = entry.view.height + 'px';
      entry.view.style.transform =
        `translate(${left / ratio}px, ${top / ratio}px) scale(${1 / ratio})`;
    };
    if (portrait) {
      let top = Math.ceil(topHeight * ratio);
      if (!textsShown) top = 0;
      if (!chartShown) {
        top = 0;
        topText.style.top = shownViews.reduce((sum, entry) => sum + entry.view.height, 0) / ratio +
                            'px';
        topText.style.maxHeight = Math.max(0, height - parseFloat(topText.style.top)) + 'px';
      } else {
        topText.style.top = '0px';
      }
      for (const entry of shownViews) {
        place(entry, Math.max(0, Math.floor((Math.floor(width * ratio) - entry.view.width) / 2)),
              top);
        top += entry.view.height;
      }
      panelText.style.top = top / ratio + 'px';
    } else {
      let free = Math.floor(height * ratio);
      for (const entry of shownViews) free -= entry.view.height;
      let top = Math.max(0, Math.floor(free / 2));
      for (const entry of shownViews) {
        const room = Math.floor((width - column) * ratio);
        place(entry, Math.floor(column * ratio) + Math.max(0, Math.floor((room - entry.view.width) / 2)),
              top);
        top += entry.view.height;
      }
      topText.style.top = '0px';
      topText.style.maxHeight = height + 'px';
      panelText.style.top = topHeight + 'px';
      panelText.style.maxHeight = Math.max(0, height - topHeight) + 'px';
    }
    // The labels' overlay over the view that shows the chart box.
    const chartView = shownViews.find((entry) => entry.part === chartBox) ||
                      shownViews.find((entry) => entry.part === whole);
    labelViewOf = chartShown && chartView ? chartView : null;
    labelPart = labelViewOf ? labelViewOf.part : null;
    labelView.hidden = labelViewOf === null;
    if (labelViewOf !== null) {
      labelView.width = labelViewOf.view.width;
      labelView.height = labelViewOf.view.height;
      labelView.style.width = labelView.width + 'px';
      labelView.style.height = labelView.height + 'px';
      labelView.style.transform = labelViewOf.view.style.transform;
    }
    drawViews();
    writeTexts();
  };
  window.addEventListener('resize', fit);
  window.addEventListener('load', fit);

  // The eyepiece menu's letters as keys of their own while the menu is open (the menu on the
  // screen may be out of view): the names come from the program (uf_web_eyepieces).
  const menuKeys = document.getElementById('menu-keys');
  let menuShown = false;
  const showMenu = (open) => {
    if (open === menuShown) return;
    menuShown = open;
    document.body.classList.toggle('menu-open', open);
    fit();
  };
  Module.ufEyepieces = (names) => {
    menuKeys.textContent = '';
    names.split('\n').forEach((name, k) => {
      const button = document.createElement('button');
      const letter = String.fromCharCode(65 + k);
      button.dataset.key = letter;
      button.textContent = letter + ' ' + name.trim();
      menuKeys.append(button);
    });
    const skip = document.createElement('button');
    skip.dataset.code = '27';
    skip.textContent = 'Esc skip';
    menuKeys.append(skip);
    for (const button of menuKeys.querySelectorAll('button')) onTap(button);
  };

  // Keys as the window gives them.
  const named = { Escape: 27, Enter: 13, Backspace: 8, Tab: 9 };
  const extended = {
    ArrowUp: '8', ArrowDown: '2', ArrowLeft: '4', ArrowRight: '6', Home: '7', End: '1',
    PageUp: '9', PageDown: '3', Insert: '0', Delete: '.', F1: '!', F2: '@', F3: '#', F4: '$',
    F6: '^', F7: '&', F8: '*', F9: '(', F10: ')',
  };  // F5, F11 and F12 stay the browser's: reload, full screen, developer tools
  const pushText = (text) => {
    for (const c of text) {
      const code = c.codePointAt(0);
      if ((code >= 32 && code < 127) || (code >= 0xA0 && code <= 0xFF)) push({ code });
    }
  };
  const typeBox = document.getElementById('type-box');
  document.addEventListener('keydown', (event) => {
    if (event.isComposing || event.key === 'Unidentified' || event.key === 'Process') return;
    if (event.ctrlKey || event.metaKey || (event.altKey && !event.getModifierState('AltGraph'))) {
      return;
    }
    if (event.key in named) {
      push({ code: named[event.key] });
    } else if (event.key in extended) {
      push({ code: 256 + extended[event.key].charCodeAt(0) });
    } else if ([...event.key].length === 1) {
      pushText(event.key);
    } else {
      return;
    }
    event.preventDefault();
  });
  // A phone's own keyboard (the ⌨ key) types into a hidden box: its text arrives as input.
  typeBox.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'deleteContentBackward') {
      push({ code: 8 });
    } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      push({ code: 13 });
    } else if (event.data) {
      pushText(event.data);
    }
    event.preventDefault();
  });

  // At the eyepiece the screen must stay on: a wake lock while the page is shown, asked for at
  // the first key or touch (browsers grant it only then) and again when the page is shown anew.
  let wakeLock = null;
  const keepAwake = async () => {
    if (wakeLock === null && navigator.wakeLock && document.visibilityState === 'visible') {
      try {
        wakeLock = await navigator.wakeLock.request('screen');
        wakeLock.addEventListener('release', () => { wakeLock = null; });
      } catch {
        wakeLock = null;  // refused (power saving, no secure context): the screen may dim
      }
    }
  };
  document.addEventListener('keydown', keepAwake);
  document.addEventListener('pointerdown', keepAwake);
  document.addEventListener('visibilitychange', keepAwake);

  // The on-screen keys: data-key is the key's text, or data-code its code.
  function onTap(button) {
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();  // keep the focus, and no second click on touch screens
      if (button.id === 'keyboard') {
        typeBox.focus();
      } else if (button.id === 'full-screen') {
        if (document.fullscreenElement) {
          document.exitFullscreen();
        } else if (document.documentElement.requestFullscreen) {
          document.documentElement.requestFullscreen().catch(() => {});
        }
      } else if (button.id === 'pad-toggle') {
        document.body.classList.toggle('pad-shown');
        fit();
      } else if (button.id === 'forget') {
        try {
          storage.removeItem(settingsKey);
          storage.removeItem(starKey);
        } catch {}
        forget.hidden = true;
        say('The settings and the star file kept in this browser are forgotten: the next visit ' +
            'starts without them.');
      } else if (button.dataset.code !== undefined) {
        push({ code: Number(button.dataset.code) });
      } else if (button.dataset.key !== undefined) {
        pushText(button.dataset.key);
      }
    });
  }
  for (const button of document.querySelectorAll('#keys button')) onTap(button);

  // Pinching the picture zooms: Z for each step of 1.25 times apart, M for each together.
  const touches = new Map();
  let pinchBase = 0;
  const spread = () => {
    const [a, b] = [...touches.values()];
    return Math.hypot(a.x - b.x, a.y - b.y);
  };
  const stage = document.getElementById('stage');
  stage.addEventListener('pointerdown', (event) => {
    touches.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (touches.size === 2) pinchBase = spread();
  });
  stage.addEventListener('pointermove', (event) => {
    if (!touches.has(event.pointerId)) return;
    touches.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (touches.size !== 2 || pinchBase <= 0) return;
    const now = spread();
    if (now > pinchBase * 1.25) {
      push({ code: 90 });  // Z
      pinchBase = now;
    } else if (now < pinchBase / 1.25) {
      push({ code: 77 });  // M
      pinchBase = now;
    }
  });
  for (const type of ['pointerup', 'pointercancel', 'pointerleave']) {
    stage.addEventListener(type, (event) => {
      touches.delete(event.pointerId);
      if (touches.size < 2) pinchBase = 0;
    });
  }

  // The panel of the tonight and ephemeris tables: their text as the program writes it. Its
  // buttons load the page again with the command's parameters; "Where I am" asks the device.
  const panelSite = document.getElementById('tonight-site');
  const panelDate = document.getElementById('tonight-date');
  const site = given('site');
  if (site) panelSite.value = site[1];
  const date = given('date');
  if (date) panelDate.value = date[1].slice(0, 10);
  // The chart's own address, kept for the way back while a table is shown.
  const chartQueryKey = 'uranus-finder/chart-query';
  const session = (() => {
    try {
      return window.sessionStorage;
    } catch {
      return null;
    }
  })();
  const openCommand = (name) => {
    if (!command && session) {
      try {
        session.setItem(chartQueryKey, window.location.search);
      } catch {}
    }
    const query = new URLSearchParams();
    query.append(name, '');
    if (panelSite.value.trim() !== '') query.append('site', panelSite.value.trim());
    if (name === 'tonight' && panelDate.value !== '') query.append('date', panelDate.value);
    if (name === 'ephemeris') {
      query.append('date', panelDate.value !== '' ? panelDate.value + 'T00:00' : 'now');
      query.append('count', '25');
      if (document.body.classList.contains('night')) query.append('night', '');
    }
    if (name === 'tonight' && document.body.classList.contains('night')) query.append('night', '');
    window.location.search = query.toString().replace(/=(&|$)/g, '$1');
  };
  const panelButtons = {
    'tonight-toggle': () => document.body.classList.add('tonight-shown'),
    'tonight-close': () => {
      if (command) {
        let back = null;
        try {
          back = session ? session.getItem(chartQueryKey) : null;
        } catch {}
        if (back === null) back = document.body.classList.contains('night') ? '?night' : '';
        // A chart that had no parameters opens with the dialog, as the bare page does.
        window.location.search = back;
      } else {
        document.body.classList.remove('tonight-shown');
      }
    },
    'tonight-run': () => openCommand('tonight'),
    'ephemeris-run': () => openCommand('ephemeris'),
    'tonight-locate': () => {
      if (!navigator.geolocation) {
        tableText.textContent = 'This browser does not tell the device\'s location.\n';
        return;
      }
      navigator.geolocation.getCurrentPosition((position) => {
        const { latitude, longitude, altitude } = position.coords;
        panelSite.value = latitude.toFixed(4) + ',' + longitude.toFixed(4) +
                          (altitude !== null && Number.isFinite(altitude)
                            ? ',' + Math.round(altitude) : '');
        if (siteWanted) {
          // The chart that asked for a site, opened again with the device's.
          const query = new URLSearchParams(window.location.search);
          query.set('site', panelSite.value);
          window.location.search = query.toString().replace(/=(&|$)/g, '$1');
          return;
        }
        openCommand('tonight');
      }, (error) => {
        tableText.textContent = 'No location from the device: ' + error.message + '\n';
      }, { timeout: 30000, maximumAge: 600000 });
    },
  };
  for (const [id, action] of Object.entries(panelButtons)) {
    document.getElementById(id).addEventListener('click', action);
  }
  if (command) document.body.classList.add('tonight-shown');

  // A star file picked: kept, then the chart opened with it (the chart's parameters kept).
  const starInput = document.getElementById('star-file');
  starInput.addEventListener('change', async () => {
    const file = starInput.files[0];
    if (!file) return;
    const text = await file.text();
    try {
      storage.setItem(starKey, text);
    } catch {
      tableText.textContent = 'This browser cannot keep the star file ' + file.name +
                              ' (its storage is refused or too small).\n';
      return;
    }
    const query = new URLSearchParams(command ? '' : window.location.search);
    query.set('stars', starFile);
    if (document.body.classList.contains('night')) query.set('night', '');
    window.location.search = query.toString().replace(/=(&|$)/g, '$1');
  });

  window.uranusFinder = {
    passes: () => passes,
    // The texts written large as they stand now: the rows above (or of the dialog) and of the
    // panel, and the labels drawn ({ letter, x, y, size } in device pixels of the overlay).
    texts: () => {
      writeTexts();
      return { top: topText.hidden ? null : topText.innerText,
               panel: panelText.hidden ? null : panelText.innerText, labels: shownLabels };
    },
    idle: (polls) => {
      if (polls > 0) push({ idle: polls });
    },
    waitForInput: () => new Promise((resolve) => {
      if (wake && queue.length === 0) {
        resolve();
      } else {
        waiters.push(resolve);
      }
    }),
  };
  fit();
})();
