// The web page in headless Chromium: the README's example script typed on the page's keyboard
// and again on its on-screen keys, its screenshot compared pixel for pixel with the program's
// headless run of the same script; the golden screens of the chart opened from URL parameters
// and compared with tests/data/golden; and no network request of any kind.
//
// Before the page, web-parity (parity.cc) of both builds: the same number texts and digits, the
// same screens over thousands of chart passes, and a count of where the math libraries differ.
//
// Usage: node web_test.mjs PAGE PROGRAM README GOLDEN_DIR WEB_PARITY [PART]
// PART runs one part of it, for ctest to run the parts side by side: parity, scripts, sky,
// screens, tables, clock, settings, phone or offline (without it, all of them).
// (the web build's web-parity.js lies beside PAGE)
// Exit status 0 passed, 1 failed, 77 skipped (a tool the test needs cannot be found).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { browserTools, skip, verdicts } from './page_test_tools.mjs';

const [pagePath, programArg, readme, goldenDir, parityArg, part] = process.argv.slice(2);
const parts = ['parity', 'scripts', 'sky', 'screens', 'tables', 'clock', 'settings', 'phone',
               'offline'];
if (part !== undefined && !parts.includes(part)) {
  console.log(`FAILED: no part ${part} (${parts.join(', ')})`);
  process.exit(1);
}
const wanted = (name) => part === undefined || part === name;
const program = path.resolve(programArg);
const { failures, fail } = verdicts();

const { chromium, puppeteer } = await browserTools(pagePath);

// The README's example script: the indented block after "when the script runs out".
const readmeText = fs.readFileSync(readme, 'utf8').split('\n');
const start = readmeText.findIndex((line) => line.includes('when the script runs out'));
const scriptLines = [];
for (let i = start + 1; i < readmeText.length; ++i) {
  const line = readmeText[i];
  if (line.startsWith('    ')) {
    scriptLines.push(line.slice(4));
  } else if (scriptLines.length > 0) {
    break;
  }
}
if (start < 0 || !scriptLines.some((line) => line.startsWith('shot '))) {
  fail('no example script with a shot in the README');
}

// The native and the web build's output of web-parity MODE, as lines.
function parityLines(mode) {
  const options = { maxBuffer: 1 << 28, encoding: 'utf8' };
  const web = path.join(path.dirname(pagePath), 'web-parity.js');
  return [execFileSync(path.resolve(parityArg), [mode], options).split('\n'),
          execFileSync(process.execPath, [web, mode], options).split('\n')];
}

// The parity of the two builds, before the page.
if (wanted('parity')) {
  // Number texts, masked fields, digits, decimal reading and packed times: every line the same.
  {
    const [native, web] = parityLines('digits');
    const first = native.findIndex((line, i) => line !== web[i]);
    if (first >= 0 || native.length !== web.length) {
      fail(`number digits differ: native "${native[first]}", web "${web[first]}"`);
    } else {
      console.log(`ok: number texts and digits: ${native.length - 1} lines the same in both builds`);
    }
  }

  // Chart passes over 1900-2100: the screens the same; the satellite offsets, where the math
  // libraries part by a unit in the last place, measured.
  {
    const [native, web] = parityLines('screens');
    let screens = 0, differingScreens = 0, offsets = 0, differingOffsets = 0, largest = 0;
    const asDouble = (hex) => new Float64Array(new BigUint64Array([BigInt('0x' + hex)]).buffer)[0];
    native.forEach((line, i) => {
      const a = line.split(' ');
      const b = (web[i] || '').split(' ');
      if (a[0] === 'screen') {
        ++screens;
        if (a[3] !== b[3]) ++differingScreens;
      } else if (a[0] === 'satellite') {
        for (let k = 3; k < 6; ++k) {
          ++offsets;
          if (a[k] !== b[k]) {
            ++differingOffsets;
            largest = Math.max(largest, Math.abs(asDouble(a[k]) - asDouble(b[k])));
          }
        }
      }
    });
    const measured = `${differingOffsets} of ${offsets} satellite offsets differ, by at most ` +
                     `${largest.toExponential(2)} planet radii`;
    if (differingScreens !== 0 || native.length !== web.length) {
      fail(`${differingScreens} of ${screens} chart screens differ (${measured})`);
    } else {
      console.log(`ok: ${screens} chart screens the same in both builds; ${measured}`);
    }
  }

  // The math libraries themselves: how often sin, cos, atan and atan2 differ, and by how much.
  {
    const [native, web] = parityLines('trig');
    const names = ['sin', 'cos', 'atan', 'atan2'];
    const counts = [0, 0, 0, 0];
    let ulps = 0n;
    native.forEach((line, i) => {
      const a = line.split(' ');
      const b = (web[i] || '').split(' ');
      for (let k = 0; k < 4 && a.length === 4; ++k) {
        if (a[k] !== b[k]) {
          ++counts[k];
          const d = BigInt('0x' + a[k]) - BigInt('0x' + b[k]);
          if ((d < 0n ? -d : d) > ulps) ulps = d < 0n ? -d : d;
        }
      }
    });
    const total = native.length - 1;
    console.log(`measured: glibc and the web build's libm differ on ` +
                names.map((name, k) => `${name} ${(100 * counts[k] / total).toFixed(1)} %`)
                  .join(', ') + ` of ${total} arguments, by at most ${ulps} unit in the last place`);
  }
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'uranus-web-test-'));
const profile = path.join(work, 'profile');

// Runs the program's headless run of the script in a directory of its own, where its files go.
// env: more environment variables for it.
function nativeRun(name, options, lines, env = {}) {
  const dir = path.join(work, name);
  fs.mkdirSync(dir);
  fs.writeFileSync(path.join(dir, 'script.txt'), lines.join('\n') + '\n');
  execFileSync(program, [...options, '--headless', 'script.txt'],
               { cwd: dir, stdio: 'ignore', env: { ...process.env, ...env } });
  return dir;
}

const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
// The page's parts open it in Chromium; the parity alone needs none.
const browser = !parts.slice(1).some(wanted) ? null : await puppeteer.launch({
  executablePath: chromium, headless: true, args, userDataDir: profile,
  defaultViewport: { width: 1400, height: 1100 },
  protocolTimeout: 60000,
});

const requests = [];  // every request a page made, as URLs
let siteOrigin = null;  // the local server of the offline test
const keyNames = {
  ESC: 'Escape', ENTER: 'Enter', BACKSPACE: 'Backspace', TAB: 'Tab', SPACE: ' ', UP: 'ArrowUp',
  DOWN: 'ArrowDown', LEFT: 'ArrowLeft', RIGHT: 'ArrowRight', HOME: 'Home', END: 'End',
  PGUP: 'PageUp', PGDN: 'PageDown', INS: 'Insert', DEL: 'Delete',
};

// A page held at every poll, so that the animation moves on only by the keys and idle entries.
// base: the page's own URL, or another (the site's); timeZone: the device's zone.
async function openPage(query, viewport, { base = pageUrl, timeZone } = {}) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  if (timeZone) await page.emulateTimezone(timeZone);
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => fail(`page error: ${error.message}`));
  await page.evaluateOnNewDocument(() => {
    window.uranusFinderOptions = { hold: true };
  });
  await page.goto(base + query);
  await page.waitForFunction(() => window.uranusFinder !== undefined);
  return page;
}

// The text of the page's table once the command has ended.
async function pageTable(page) {
  await page.waitForFunction(() => window.uranusFinder.ended !== undefined, { timeout: 30000 });
  return page.evaluate(() => ({ status: window.uranusFinder.ended,
                                text: document.getElementById('tonight-text').textContent,
                                shown: document.body.classList.contains('tonight-shown') }));
}

// The program's and the page's table, compared field by field (runs of blanks apart).
function expectSameTable(what, native, shown) {
  const a = native.split('\n');
  const b = shown.split('\n');
  for (let i = 0; i < Math.max(a.length, b.length); ++i) {
    const x = (a[i] || '').trim().split(/\s+/);
    const y = (b[i] || '').trim().split(/\s+/);
    const k = x.findIndex((field, j) => field !== y[j]);
    if (k >= 0 || x.length !== y.length) {
      fail(`${what}: line ${i + 1} differs: program "${a[i]}", page "${b[i]}"`);
      return;
    }
  }
  console.log(`ok: ${what}: ${a.length} lines, every field the same`);
}

// The number of canvas pixels that differ from the PNG file, and the first one that does.
// With night set, the PNG's colours are first turned into the night palette's: pure reds of 17
// steps in the standard colours' order of brightness (BT.601 luma).
async function compareCanvas(page, pngPath, night = false) {
  await page.evaluate(() => window.uranusFinder.waitForInput());
  const png = fs.readFileSync(pngPath).toString('base64');
  return page.evaluate(async (base64, night) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                           { colorSpaceConversion: 'none' });
    const reference = new OffscreenCanvas(640, 480).getContext('2d');
    reference.drawImage(bitmap, 0, 0);
    const want = reference.getImageData(0, 0, 640, 480).data;
    if (night) {
      const standard = [[0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170], [170, 0, 0],
                        [170, 0, 170], [170, 85, 0], [170, 170, 170], [85, 85, 85], [85, 85, 255],
                        [85, 255, 85], [85, 255, 255], [255, 85, 85], [255, 85, 255],
                        [255, 255, 85], [255, 255, 255]];
      const luminance = ([r, g, b]) => 299 * r + 587 * g + 114 * b;
      const ranked = standard.map((c) => luminance(c)).sort((a, b) => a - b);
      for (let i = 0; i < want.length; i += 4) {
        want[i] = 17 * ranked.indexOf(luminance([want[i], want[i + 1], want[i + 2]]));
        want[i + 1] = 0;
        want[i + 2] = 0;
      }
    }
    const canvas = document.getElementById('screen');
    const have = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
    let differing = 0;
    let first = '';
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) {
        if (differing++ === 0) first = `pixel (${(i / 4) % 640}, ${Math.floor(i / 2560)})`;
      }
    }
    // The view shown whole or, in portrait on a phone, that of the chart box.
    const view = [...document.querySelectorAll('#stage canvas[data-part]')]
      .filter((shown) => !shown.hidden).pop();
    const box = view.getBoundingClientRect();
    const [, , partWidth, partHeight] = view.dataset.part.split(' ').map(Number);
    return { differing, first, width: canvas.width, height: canvas.height, ratio: devicePixelRatio,
             shownWidth: box.width, shownHeight: box.height, partWidth, partHeight };
  }, png, night);
}

function expectSame(what, result) {
  if (result.width !== 640 || result.height !== 480) fail(`${what}: canvas ${result.width}x${result.height}`);
  // Square pixels: the shown size in the ratio of the part shown, up to whole device pixels.
  if (Math.abs(result.shownWidth / result.partWidth - result.shownHeight / result.partHeight) >
      1 / result.partHeight) {
    fail(`${what}: pixels not square (${result.shownWidth} x ${result.shownHeight})`);
  }
  if (result.differing !== 0) {
    fail(`${what}: ${result.differing} pixels differ, the first at ${result.first}`);
  } else {
    const scale = (result.shownWidth * result.ratio / result.partWidth).toFixed(3);
    console.log(`ok: ${what}: 640x480 pixels identical, shown ${scale} device pixels each`);
  }
}

// Runs the script's events on the page; press(key) presses one key given as the script names it.
async function runScript(page, lines, press, what, dir) {
  for (const line of lines) {
    const blank = line.indexOf(' ');
    const word = blank < 0 ? line : line.slice(0, blank);
    const rest = blank < 0 ? '' : line.slice(blank + 1);
    if (word === 'key') {
      await press(rest);
    } else if (word === 'type') {
      for (const c of rest) await press(c);
      await press('ENTER');
    } else if (word === 'idle') {
      await page.evaluate((n) => window.uranusFinder.idle(n), Number(rest));
    } else if (word === 'shot') {
      expectSame(what, await compareCanvas(page, path.join(dir, rest)));
    }  // text and state files are the program's; the page writes no files
  }
}

// --stars --star-limit 9.5 as ?stars&star-limit=9.5
const queryOf = (options) => {
  const parts = [];
  for (const word of options) {
    if (word.startsWith('--')) {
      parts.push(word.slice(2));
    } else {
      parts[parts.length - 1] += '=' + encodeURIComponent(word);
    }
  }
  return '?' + parts.join('&');
};

const keyboardOf = (page) => async (key) => {
  if (key in keyNames) {
    await page.keyboard.press(keyNames[key]);
  } else {
    await page.keyboard.type(key);
  }
};

try {
  let page;
  if (wanted('scripts')) {
    // The README's script on the keyboard.
    const example = nativeRun('example', [], scriptLines);
    page = await openPage('');
    await runScript(page, scriptLines, keyboardOf(page), 'README script typed on the keyboard',
                    example);
    await page.close();

    // Trails over hundreds of passes: every place of every satellite in them, drawn in both.
    const trails = [
      ['trails-forward', ['--start', '2026-12-22T21:00', '--step-hours', '0.25'],
       '?start=2026-12-22T21:00&step-hours=0.25'],
      ['trails-mirrored-backwards', ['--start', '2000-01-01T12:00', '--step-hours', '-3', '--mirror'],
       '?start=2000-01-01T12:00&step-hours=-3&mirror'],
      ['trails-turned', ['--start', '2013-06-01T00:00', '--step-hours', '2', '--rotate', '333'],
       '?start=2013-06-01T00:00&step-hours=2&rotate=333'],
    ];
    const trailScript = ['key T', 'idle 400', 'shot trails.png'];
    // Keys without a character: Backspace edits the date; an arrow pauses, another resumes, Escape
    // goes back to the start dialog.
    const editingScript = ['key D', 'key 1', 'key ,', 'key 1', 'key ,', 'key 2', 'key 0', 'key 0',
                           'key 0', 'key 9', 'key BACKSPACE', 'key ENTER', 'type 12', 'type 1',
                           'key N', 'shot chart.png', 'key UP', 'key RIGHT', 'key ESC',
                           'shot dialog.png'];
    const editing = nativeRun('editing', [], editingScript);
    page = await openPage('');
    await runScript(page, editingScript, keyboardOf(page), 'Backspace, arrows and Escape', editing);
    await page.close();
    for (const [name, options, query] of trails) {
      const dir = nativeRun(name, options, trailScript);
      page = await openPage(query);
      await runScript(page, trailScript, keyboardOf(page), `${name}, 401 passes`, dir);
      await page.close();
    }

    // The same script on the on-screen keys and the dialog's keypad, tapped on a phone's screen.
    page = await openPage('', { width: 412, height: 860, deviceScaleFactor: 2.625, isMobile: true,
                                hasTouch: true });
    await (await page.$('#pad-toggle')).tap();
    await runScript(page, scriptLines, async (key) => {
      const selector = key === 'ENTER' ? '#keys button[data-code="13"]'
                                       : `#keys button[data-key="${key.toUpperCase()}"]`;
      const button = await page.$(selector);
      if (button === null) throw new Error(`no on-screen key for ${key}`);
      await button.tap();
    }, 'README script on the on-screen keys', example);
    await page.close();
  }

  if (wanted('sky')) {
    // The precise sky and the field stars (ERFA and libnova compiled into the page), over many
    // passes, turned, mirrored, zoomed and in the eyepiece view: the program's screens.
    // Each case: name, command line, script; the page gets the command line as URL parameters.
    const sky = [
      ['precise', ['--precise', '--start', '2026-12-22T21:00', '--step-hours', '0.25'],
       ['idle 120', 'shot a.png', 'key T', 'idle 80', 'shot b.png']],
      ['stars', ['--stars', '--start', '2026-12-22T21:00', '--step-hours', '0.5'],
       ['shot a.png', 'key M', 'key M', 'idle 60', 'shot b.png', 'key Z', 'idle 20', 'shot c.png']],
      ['stars-limit-mirrored-turned', ['--stars', '--star-limit', '9.5', '--mirror', '--rotate',
                                       '121.5', '--start', '2026-12-20T04:00', '--step-hours', '3'],
       ['key M', 'key M', 'idle 50', 'shot a.png', 'key M', 'idle 10', 'shot b.png']],
      ['stars-south-up-backwards', ['--stars', '--south-up', '--start', '2043-08-10T22:30',
                                    '--step-hours', '-1'],
       ['idle 100', 'shot a.png', 'key G', 'idle 5', 'shot b.png']],
      ['precise-eyepiece', ['--precise', '--start', '2031-11-05T00:00', '--step-hours', '2'],
       ['key E', 'idle 40', 'shot a.png', 'key ESC', 'shot b.png']],
      ['stars-night', ['--stars', '--night', '--start', '2026-12-22T21:00', '--step-hours', '1'],
       ['key M', 'key M', 'idle 30', 'shot a.png']],
      ['zenith-up-labels', ['--zenith-up', '--site', '52,4.4', '--labels', '--start',
                            '2026-12-22T18:00', '--step-hours', '0.5'],
       ['idle 40', 'shot a.png', 'key T', 'idle 30', 'shot b.png']],
      ['zenith-up-south-mirrored-precise', ['--zenith-up', '--site', '-33.9,18.4,20', '--south-up',
                                            '--mirror', '--precise', '--start', '2027-08-01T23:00',
                                            '--step-hours', '-0.25'],
       ['idle 60', 'shot a.png']],
    ];
    for (const [name, options, script] of sky) {
      // The program's night shots are in reds already: compared as they are.
      const dir = nativeRun(name, options, script);
      const query = queryOf(options);
      page = await openPage(query);
      await runScript(page, script, keyboardOf(page), query, dir);
      await page.close();
    }
  }

  if (wanted('screens')) {
    // The golden screens: 2026 December 22, 21:00 UT, the time standing still.
    const goldens = [
      ['chart-north-up.png', '', []],
      ['chart-south-up.png', '&south-up', []],
      ['chart-zoomed.png', '', ['Z', 'Z', 'Z']],
      ['chart-grid.png', '', ['#keys button[data-key="G"]']],  // the on-screen key
      ['chart-eyepiece.png', '', ['E', 'B']],
      ['labels-north-up.png', '&labels', []],
    ];
    for (const [file, extra, keys] of goldens) {
      page = await openPage(`?start=2026-12-22T21:00&step-hours=0${extra}`);
      for (const key of keys) {
        if (key.startsWith('#')) {
          await page.click(key);
        } else {
          await page.keyboard.type(key);
        }
      }
      expectSame(`golden ${file}`, await compareCanvas(page, path.join(goldenDir, file)));
      await page.close();
    }

    // The night palette: the picture in reds, every satellite at full red and labelled.
    page = await openPage('?night&start=2026-12-22T21:00&step-hours=0');
    expectSame('golden night-north-up.png',
               await compareCanvas(page, path.join(goldenDir, 'night-north-up.png')));
    await page.close();
  }

  if (wanted('tables')) {
    // tonight and ephemeris in the panel: the program's text, in UT and in the device's zone
    // (across a change to summer time, and in a polar night).
    const tables = [
      [['tonight', '--site', '52,4.4', '--date', '2026-12-22'], 'UTC'],
      [['tonight', '--site', '-33.92,18.42,10', '--date', '2027-06-15'], 'UTC'],
      [['tonight', '--site', '19.82,-155.47,4200', '--date', '2030-09-01', '--twilight',
        'astronomical', '--local'], 'Pacific/Honolulu'],
      [['tonight', '--site', '78.22,15.65', '--date', '2026-12-22', '--local'], 'Europe/Oslo'],
      [['tonight', '--site', '40.7,-74.0', '--date', '2031-03-08', '--min-altitude', '10',
        '--local'], 'America/New_York'],
      [['ephemeris', '--date', '2026-12-22T21:00', '--count', '12', '--step-hours', '2', '--site',
        '52,4.4', '--precise'], 'UTC'],
    ];
    for (const [words, timeZone] of tables) {
      const tonight = words[0] === 'tonight';  // (ephemeris reads no settings)
      const native = execFileSync(program, tonight ? [...words, '--no-config'] : words,
                                  { encoding: 'utf8', env: { ...process.env, TZ: timeZone } });
      // The page gives tonight's times in the device's zone unless ?ut is given.
      const local = words.includes('--local');
      const query = queryOf(words.slice(1).filter((word) => word !== '--local'))
        .replace('?', `?${words[0]}&${tonight ? 'no-config&' : ''}${tonight && !local ? 'ut&' : ''}`);
      page = await openPage(query, undefined, { timeZone });
      const table = await pageTable(page);
      if (table.status !== 0 || !table.shown) {
        fail(`${query}: status ${table.status}, panel shown ${table.shown}`);
      }
      expectSameTable(`${query} in ${timeZone}`, native, table.text);
      await page.close();
    }

    // "Where I am": the device's place (given to the browser here) becomes the site of tonight.
    {
      await browser.defaultBrowserContext().overridePermissions(pageUrl, ['geolocation']);
      page = await openPage('?tonight&no-config&ut&date=2026-12-22', undefined, { timeZone: 'UTC' });
      await page.setGeolocation({ latitude: -33.9, longitude: 18.4, accuracy: 10 });
      await pageTable(page);
      const loaded = page.waitForNavigation();
      await page.click('#tonight-locate');
      await loaded;
      const table = await pageTable(page);
      // In the device's zone, as the page gives tonight's times unless told ?ut.
      const native = execFileSync(program, ['tonight', '--site', '-33.9000,18.4000', '--date',
                                            '2026-12-22', '--no-config', '--local'],
                                  { encoding: 'utf8', env: { ...process.env, TZ: 'UTC' } });
      expectSameTable('tonight at the device\'s place (Where I am)', native, table.text);
      await page.close();
    }

    // The tables on a phone in portrait: the panel's text at least 12 CSS px, its long lines
    // wrapped at blanks rather than scrolled sideways, and still the program's figures.
    {
      const phone = { width: 412, height: 860, deviceScaleFactor: 2.625, isMobile: true,
                      hasTouch: true };
      const phoneTables = [
        ['tonight', '--site', '52,4.4', '--date', '2026-12-22', '--no-config'],
        ['tonight', '--site', '78.22,15.65', '--date', '2026-12-22', '--no-config'],
        ['ephemeris', '--date', '2026-12-22T21:00', '--count', '12', '--step-hours', '2', '--site',
         '52,4.4', '--precise'],
      ];
      for (const words of phoneTables) {
        const native = execFileSync(program, words, { encoding: 'utf8',
                                                      env: { ...process.env, TZ: 'UTC' } });
        const query = queryOf(words.slice(1)).replace('?', `?${words[0]}&` +
                                                      (words[0] === 'tonight' ? 'ut&' : ''));
        page = await openPage(query, phone, { timeZone: 'UTC' });
        const table = await pageTable(page);
        expectSameTable(`phone: ${query}`, native, table.text);
        const shown = await page.evaluate(() => {
          const panel = document.getElementById('tonight');
          const text = document.getElementById('tonight-text');
          const widest = Math.max(...[...panel.querySelectorAll('*')]
            .map((element) => element.getBoundingClientRect().right));
          return { font: parseFloat(getComputedStyle(text).fontSize),
                   textOver: text.scrollWidth - text.clientWidth,
                   panelOver: panel.scrollWidth - panel.clientWidth,
                   widest, width: document.documentElement.clientWidth,
                   lines: text.textContent.split('\n').length - 1,
                   rows: Math.round(text.getBoundingClientRect().height /
                                    parseFloat(getComputedStyle(text).lineHeight)) };
        });
        const what = `phone: ${query}: text ${shown.font} CSS px, ${shown.lines} lines shown in ` +
                     `${shown.rows} rows`;
        if (shown.font < 12) fail(`${what}: smaller than 12 CSS px`);
        if (shown.textOver > 0 || shown.panelOver > 0 || shown.widest > shown.width + 0.5) {
          fail(`${what}: scrolls sideways (the text by ${shown.textOver} px, the panel by ` +
               `${shown.panelOver} px, its widest part ends at ${shown.widest} of ${shown.width})`);
        } else if (shown.font >= 12) {
          console.log(`ok: ${what}, nothing wider than the screen`);
        }
        await page.close();
      }
    }
  }

  if (wanted('clock')) {
    // Following the clock at ?start=now: the status line's date and time (read from the screen
    // with the console font) are the system clock's UT at two moments seconds apart, the chart
    // passes once a second meanwhile, and F leaves the clock for the step, the date running ahead.
    {
      const fontSource = fs.readFileSync(path.join(path.dirname(program), 'generated',
                                                   'font_data.cpp'), 'utf8');
      const table = fontSource.slice(fontSource.indexOf('consoleFont['));
      const glyphs = [...table.matchAll(/\{((?:0x[0-9a-f]{2}, ){15}0x[0-9a-f]{2})\},\s*\/\/ (\d+)/g)]
        .slice(0, 256).map((match) => match[1].split(', ').map(Number));
      if (glyphs.length !== 256) fail(`the console font: ${glyphs.length} glyphs read`);
      // The text of screen row `row` (1-30): each 8x16 cell the printable character whose glyph
      // splits its pixels into one ink and one background colour, "?" where none does.
      const screenRow = async (page, row) => {
        const rgba = await page.evaluate((top) => [...document.getElementById('screen')
          .getContext('2d').getImageData(0, top, 640, 16).data], (row - 1) * 16);
        let text = '';
        for (let cell = 0; cell < 80; ++cell) {
          const colour = (x, y) => {
            const i = 4 * (y * 640 + cell * 8 + x);
            return (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2];
          };
          let found = '?';
          for (let code = 32; code < 127 && found === '?'; ++code) {
            const ink = new Set();
            const paper = new Set();
            for (let y = 0; y < 16; ++y) {
              for (let x = 0; x < 8; ++x) (glyphs[code][y] & (0x80 >> x) ? ink : paper).add(colour(x, y));
            }
            const apart = [...ink].every((c) => !paper.has(c));
            if (ink.size <= 1 && paper.size <= 1 && apart && (code !== 32 || ink.size === 0)) {
              found = String.fromCharCode(code);
            }
          }
          text += found;
        }
        return text;
      };
      // The status line's instant as milliseconds since 1970 (to its minute), or NaN.
      const statusInstant = (text) => {
        const match = text.match(/(\d+) *\/ *(\d+) *\/ *(\d+) +UT: *(\d+)\.(\d\d)/);
        return match ? Date.UTC(+match[3], +match[1] - 1, +match[2], +match[4], +match[5]) : NaN;
      };
      const minute = 60000;
      const page = await browser.newPage();
      page.on('request', (request) => requests.push(request.url()));
      page.on('pageerror', (error) => fail(`page error: ${error.message}`));
      // The page's clock (Date.now, which the C library's clock reads) can be set ahead by an
      // offset, to put the end of a day between two readings.
      await page.evaluateOnNewDocument(() => {
        const systemNow = Date.now.bind(Date);
        window.uranusClockOffset = 0;
        Date.now = () => systemNow() + window.uranusClockOffset;
      });
      let offset = 0;
      await page.goto(pageUrl + '?start=now&no-config');
      await page.waitForFunction(() => window.uranusFinder !== undefined &&
                                       window.uranusFinder.passes() > 0);
      // Each reading: the clock before and after the screen is read, the line and its instant.
      const reading = async () => {
        const before = Date.now() + offset;
        const line = await screenRow(page, 2);
        return { before, after: Date.now() + offset, line, shown: statusInstant(line) };
      };
      // The minute shown is that of the clock at some instant from two seconds before the reading
      // to its end (the picture of a pass a second is up to a second old).
      const expectClock = (what, r) => {
        const earliest = Math.floor((r.before - 2000) / minute) * minute;
        const latest = Math.floor(r.after / minute) * minute;
        if (!(r.shown >= earliest && r.shown <= latest)) {
          fail(`?start=now: the ${what} status line "${r.line.trim()}" is not the clock's UT ` +
               `${new Date(r.before).toISOString()}`);
        } else {
          console.log(`ok: ?start=now: the ${what} status line "${r.line.trim().slice(0, 26)}" ` +
                      `at ${new Date(r.before).toISOString()}`);
        }
      };
      const first = await reading();
      const firstPasses = await page.evaluate(() => window.uranusFinder.passes());
      const span = 4000;
      await new Promise((resolve) => setTimeout(resolve, span));
      const second = await reading();
      const passes = await page.evaluate(() => window.uranusFinder.passes()) - firstPasses;
      expectClock('first', first);
      expectClock('second', second);
      if (second.shown < first.shown || second.shown - first.shown > 2 * minute) {
        fail(`?start=now: the clock shown went from "${first.line.trim()}" to "${second.line.trim()}"`);
      }
      // The clock set to 1.5 s before the next 0h UT: 1.2 s on (a pass later) the last minute of
      // the day shown, 2.3 s further the first of the next (as near as a pass a second allows).
      const day = 86400000;
      offset = Math.ceil((Date.now() + 5000) / day) * day - 1500 - Date.now();
      await page.evaluate((ms) => { window.uranusClockOffset = ms; }, offset);
      await new Promise((resolve) => setTimeout(resolve, 1200));
      const evening = await reading();
      await new Promise((resolve) => setTimeout(resolve, 2300));
      const midnight = await reading();
      expectClock('day\'s last', evening);
      expectClock('next day\'s first', midnight);
      if (midnight.shown - evening.shown !== minute) {
        fail(`?start=now: across 0h UT "${evening.line.trim()}", then "${midnight.line.trim()}"`);
      }
      const elapsed = (second.before - first.after) / 1000;
      if (Math.abs(passes - elapsed) > 1.5) {
        fail(`?start=now: ${passes} passes in ${elapsed.toFixed(1)} s, not one a second`);
      } else {
        console.log(`ok: ?start=now: ${passes} passes in ${elapsed.toFixed(1)} s`);
      }
      // F: the step of +2 hours at the animation's rate, from the instant shown (of the clock as
      // set ahead).
      await page.keyboard.type('F');
      await new Promise((resolve) => setTimeout(resolve, 2000));
      const ahead = await reading();
      const days = (ahead.shown - ahead.after) / 86400000;
      if (!(days > 1)) {
        fail(`?start=now, F: "${ahead.line.trim()}" at ${new Date(ahead.after).toISOString()} ` +
             `(${days.toFixed(2)} days ahead)`);
      } else {
        console.log(`ok: ?start=now, F leaves the clock: "${ahead.line.trim().slice(0, 26)}", ` +
                    `${days.toFixed(1)} days ahead after 2 s`);
      }
      await page.close();
    }
  }

  if (wanted('settings')) {
    // Settings: ?write-config keeps the program's settings file in the browser's storage, the
    // next visit starts with them, and "Forget settings" clears them.
    {
      const config = path.join(work, 'config');
      const env = { XDG_CONFIG_HOME: config };
      const options = ['--mirror', '--rotate', '30', '--night', '--focal-length', '1016', '--site',
                       '52,4.4'];
      execFileSync(program, [...options, '--write-config'], { stdio: 'ignore',
                                                              env: { ...process.env, ...env } });
      const written = fs.readFileSync(path.join(config, 'uranus-finder', 'config.toml'), 'utf8');
      page = await openPage(queryOf(options) + '&write-config');
      await page.waitForFunction(() => window.uranusFinder.ended !== undefined);
      const kept = await page.evaluate(() => localStorage.getItem('uranus-finder/config.toml'));
      if (kept !== written) fail(`settings kept: "${kept}", the program wrote "${written}"`);
      await page.close();
      const script = ['shot kept.png', 'key E', 'key B', 'shot eyepiece.png'];  // the telescope's
      const dir = nativeRun('settings', ['--start', '2026-12-22T21:00', '--step-hours', '0'],
                            script, env);
      page = await openPage('?start=2026-12-22T21:00&step-hours=0');
      await runScript(page, script, keyboardOf(page), 'the settings kept, at the next visit', dir);
      await (await page.$('#forget')).click();
      if (await page.$eval('#forget', (button) => !button.hidden)) fail('Forget settings stays');
      await page.close();
      page = await openPage('?start=2026-12-22T21:00&step-hours=0');
      expectSame('settings forgotten: the golden chart-north-up.png',
                 await compareCanvas(page, path.join(goldenDir, 'chart-north-up.png')));
      if (await page.evaluate(() => localStorage.getItem('uranus-finder/config.toml')) !== null) {
        fail('settings still kept after Forget settings');
      }
      await page.close();
    }

    // A star file picked in the page's panel: kept, and the chart drawn with its stars as the
    // program draws them from the same file.
    {
      const probe = nativeRun('star-probe', ['--stars', '--start', '2026-12-22T21:00',
                                             '--step-hours', '0'], ['state state.json']);
      const { raDeg, decDeg } = JSON.parse(fs.readFileSync(path.join(probe, 'state.json'))).planet;
      const rows = [[20, 5, 12.5], [-35, 18, 14.1], [8, -42, 15.7], [-60, -25, 16.4],
                    [90, 40, 13.2], [150, -120, 11.0]].map(([east, north, mag], k) =>
        [k + 1, raDeg + east / 3600 / Math.cos(decDeg * Math.PI / 180), decDeg + north / 3600, '', '',
         '2016.0', mag].join(','));
      const starPath = path.join(work, 'user-stars.csv');
      fs.writeFileSync(starPath, ['source_id,RA,Dec,pmRA,pmDec,ref_epoch,phot_g_mean_mag', ...rows]
        .join('\n') + '\n');
      const script = ['shot a.png', 'key M', 'idle 3', 'shot b.png'];
      const dir = nativeRun('star-file', ['--stars', starPath, '--start', '2026-12-22T21:00',
                                          '--step-hours', '0'], script);
      page = await openPage('?start=2026-12-22T21:00&step-hours=0');
      await page.click('#tonight-toggle');
      const loaded = page.waitForNavigation();
      await (await page.$('#star-file')).uploadFile(starPath);
      await loaded;
      await page.waitForFunction(() => window.uranusFinder !== undefined);
      await runScript(page, script, keyboardOf(page), 'a star file picked in the page', dir);
      await page.click('#forget');
      await page.close();
    }
  }

  if (wanted('phone')) {
    // A phone in portrait: the chart box across the screen, keys of at least 44x44 CSS pixels,
    // the eyepiece menu's letters tapped, and the views on the screen exactly as drawn.
    {
      const phone = { width: 412, height: 860, deviceScaleFactor: 2.625, isMobile: true,
                      hasTouch: true };
      const letters = [...'ABCDEFGHIJKLMNOPQRS'];
      const script = letters.flatMap((letter) => ['key E', `key ${letter}`, `shot ${letter}.png`]);
      script.push('key E', 'key T', 'key ESC', 'key ESC', 'shot T.png');
      const dir = nativeRun('eyepieces', ['--start', '2026-12-22T21:00', '--step-hours', '0'],
                            script);
      page = await openPage('?start=2026-12-22T21:00&step-hours=0', phone);
      const smallKeys = async () => page.evaluate(() => [...document.querySelectorAll('button')]
        .filter((button) => button.offsetParent !== null)
        .map((button) => [button.textContent, button.getBoundingClientRect()])
        .filter(([, box]) => box.width < 44 || box.height < 44)
        .map(([text, box]) => `${text} ${box.width}x${box.height}`));
      await (await page.$('#pad-toggle')).tap();
      const small = await smallKeys();
      await (await page.$('#pad-toggle')).tap();
      const boxWidth = await page.$eval('#box-view', (view) => {
        const [, , partWidth] = view.dataset.part.split(' ').map(Number);
        return view.getBoundingClientRect().width * 449 / partWidth;  // the frame: 449 pixels
      });
      if (boxWidth < 400) fail(`phone: the chart box is ${boxWidth} CSS px wide`);
      let menuSmall = [];
      let inMenu = false;  // the first E opens the menu, the next key is its letter
      for (const [index, line] of script.entries()) {
        const [word, key] = line.split(' ');
        if (word === 'shot') {
          expectSame(`phone: eyepiece ${key} tapped`, await compareCanvas(page, path.join(dir, key)));
        } else if (!inMenu) {
          await (await page.$('#keys button[data-key="E"]')).tap();
          await page.waitForFunction(() => document.body.classList.contains('menu-open'));
          menuSmall = menuSmall.concat(await smallKeys());
          inMenu = true;
        } else {
          // T asks for a focal length, which Escape leaves for the menu; Escape there leaves it.
          inMenu = key === 'T' || (key === 'ESC' && script[index - 1] === 'key T');
          const button = await page.$(key === 'ESC' ? '#menu-keys button[data-code="27"]'
                                                    : `#menu-keys button[data-key="${key}"]`);
          await button.tap();
        }
      }
      // Two fingers on the chart: apart zooms in (Z), together zooms out (M), a key each 1.25
      // times farther apart or nearer.
      const pinchScript = ['key Z', 'key Z', 'shot apart.png', 'key M', 'shot together.png'];
      const pinched = nativeRun('pinch', ['--start', '2026-12-22T21:00', '--step-hours', '0'],
                                [...script, ...pinchScript]);
      const pinch = async (from, to) => {
        const a = await page.touchscreen.touchStart(206 - from, 300);
        const b = await page.touchscreen.touchStart(206 + from, 300);
        const steps = 8;
        for (let k = 1; k <= steps; ++k) {
          const half = from + (to - from) * k / steps;
          await a.move(206 - half, 300);
          await b.move(206 + half, 300);
        }
        await a.end();
        await b.end();
      };
      await pinch(40, 70);  // 1.75 times apart: Z, Z (1.25 and 1.5625)
      expectSame('phone: pinched apart', await compareCanvas(page, path.join(pinched, 'apart.png')));
      await pinch(70, 50);  // 0.71 times: M
      expectSame('phone: pinched together',
                 await compareCanvas(page, path.join(pinched, 'together.png')));
      small.push(...new Set(menuSmall));
      if (small.length > 0) fail(`phone: keys smaller than 44x44 CSS px: ${small.join(', ')}`);
      else console.log(`ok: phone: every key at least 44x44 CSS px, the chart box ${boxWidth.toFixed(1)} CSS px wide`);
      // Each view read back from a screenshot: the view's device pixels on the screen as drawn
      // (nothing resampled by the browser), and each of them a pixel of the picture within one
      // of the place under it (so no column or row of the far edge shows at an edge).
      const shot = await page.screenshot({ encoding: "base64" });
      const views = await page.evaluate(async (base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                               { colorSpaceConversion: 'none' });
        const screen = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        screen.drawImage(bitmap, 0, 0);
        const have = screen.getImageData(0, 0, bitmap.width, bitmap.height).data;
        const same = (a, i, b, j) => a[i] === b[j] && a[i + 1] === b[j + 1] && a[i + 2] === b[j + 2];
        return [...document.querySelectorAll('#stage canvas')]
          .filter((view) => !view.hidden && view.dataset.part).map((view) => {
            const box = view.getBoundingClientRect();
            const left = Math.round(box.x * devicePixelRatio);
            const top = Math.round(box.y * devicePixelRatio);
            const [px, py, pw, ph] = view.dataset.part.split(' ').map(Number);
            const picture = document.getElementById('screen').getContext('2d')
              .getImageData(px, py, pw, ph).data;
            const drawn = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
            let resampled = 0, misplaced = 0, first = '';
            for (let y = 0; y < view.height; ++y) {
              const sy = Math.floor((y + 0.5) * ph / view.height);
              for (let x = 0; x < view.width; ++x) {
                const i = 4 * (y * view.width + x);
                if (!same(drawn, i, have, 4 * ((top + y) * bitmap.width + left + x))) {
                  if (resampled++ === 0) first = `shown (${x}, ${y})`;
                }
                const sx = Math.floor((x + 0.5) * pw / view.width);
                let near = false;
                for (let dy = -1; dy <= 1 && !near; ++dy) {
                  for (let dx = -1; dx <= 1 && !near; ++dx) {
                    const qx = sx + dx, qy = sy + dy;
                    near = qx >= 0 && qy >= 0 && qx < pw && qy < ph &&
                           same(drawn, i, picture, 4 * (qy * pw + qx));
                  }
                }
                if (!near && misplaced++ === 0 && first === '') first = `drawn (${x}, ${y})`;
              }
            }
            return { id: view.id, resampled, misplaced, first, width: view.width,
                     height: view.height };
          });
      }, shot);
      for (const view of views) {
        if (view.resampled > 0 || view.misplaced > 0) {
          fail(`phone: ${view.id}, ${view.width}x${view.height} device px: ${view.resampled} ` +
               `resampled on the screen, ${view.misplaced} not the picture's, the first ${view.first}`);
        } else {
          console.log(`ok: phone: ${view.id} read back from the screen, ${view.width}x` +
                      `${view.height} device pixels, each the picture's pixel under it`);
        }
      }
      await page.close();
    }
  }

  if (wanted('offline')) {
    // Offline after one visit: the site (make web writes it beside the page) served on
    // 127.0.0.1, loaded once, installable, then the server gone and the network cut: a reload
    // opens the chart, and tonight's table opens too.
    {
      const siteDir = path.join(path.dirname(path.resolve(pagePath)), 'site');
      const types = { '.html': 'text/html', '.js': 'text/javascript', '.png': 'image/png',
                      '.webmanifest': 'application/manifest+json' };
      const server = http.createServer((request, response) => {
        const name = new URL(request.url, 'http://localhost').pathname.slice(1) || 'index.html';
        const file = path.join(siteDir, path.normalize(name));
        if (!file.startsWith(siteDir + path.sep) || !fs.existsSync(file)) {
          response.writeHead(404);
          response.end();
          return;
        }
        response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'text/plain' });
        response.end(fs.readFileSync(file));
      });
      await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
      siteOrigin = `http://127.0.0.1:${server.address().port}/`;
      page = await openPage('?start=2026-12-22T21:00&step-hours=0', undefined, { base: siteOrigin });
      await page.evaluate(() => navigator.serviceWorker.ready);
      const cdp = await page.createCDPSession();
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      if (installabilityErrors.length > 0) {
        fail(`site: not installable: ${JSON.stringify(installabilityErrors)}`);
      } else {
        console.log('ok: site: installable (manifest, icons, service worker)');
      }
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
      await page.setOfflineMode(true);
      await page.reload();
      await page.waitForFunction(() => window.uranusFinder !== undefined);
      expectSame('offline: the site reloaded with no network, the golden chart-north-up.png',
                 await compareCanvas(page, path.join(goldenDir, 'chart-north-up.png')));
      await page.goto(siteOrigin + '?tonight&no-config&ut&site=52,4.4&date=2026-12-22');
      const native = execFileSync(program, ['tonight', '--site', '52,4.4', '--date', '2026-12-22',
                                            '--no-config'], { encoding: 'utf8' });
      expectSameTable('offline: tonight from the site', native, (await pageTable(page)).text);
      await page.close();
    }

    // A page that waits uses no CPU: the pause and the eyepiece menu sleep until a key comes, as
    // the dialog does, instead of polling at the animation's rate. The main thread's task time
    // (CDP Performance metrics) over a few seconds of each wait, against the dialog's.
    {
      const span = 3000;
      const cpuWhile = async (query, keys) => {
        const page = await browser.newPage();
        page.on('pageerror', (error) => fail(`page error: ${error.message}`));
        await page.goto(pageUrl + query);
        await page.waitForFunction(() => window.uranusFinder !== undefined);
        for (const key of keys) await page.keyboard.type(key);
        await new Promise((resolve) => setTimeout(resolve, 1000));  // the start and the keys
        const client = await page.target().createCDPSession();
        await client.send('Performance.enable');
        const taskSeconds = async () => (await client.send('Performance.getMetrics')).metrics
          .find((metric) => metric.name === 'TaskDuration').value;
        const before = await taskSeconds();
        await new Promise((resolve) => setTimeout(resolve, span));
        const share = (await taskSeconds() - before) / (span / 1000);
        await page.close();
        return share;
      };
      const chart = '?start=2026-12-22T21:00&step-hours=1';
      const dialog = await cpuWhile('', []);
      const animating = await cpuWhile(chart, []);
      const waits = [['paused', await cpuWhile(chart, ['P'])],
                     ['in the eyepiece menu', await cpuWhile(chart, ['E'])]];
      const percent = (share) => `${(100 * share).toFixed(2)} %`;
      for (const [what, share] of waits) {
        // 1.5 times the dialog's, and a tenth of a percent of a core for the timer's jitter.
        const text = `${what} ${percent(share)} of a core, the dialog ${percent(dialog)}, ` +
                     `animating ${percent(animating)}`;
        if (share > 1.5 * dialog + 0.001) {
          fail(`the page ${text}`);
        } else {
          console.log(`ok: the page ${text}`);
        }
      }
    }

    // The end of the run, and a parameter the command line rejects, shown on the page in its own
    // terms (the address's parameters).
    const ends = [
      ['', 'Q', 'The chart has ended. Reload'],
      ['?start=tomorrow', '', "&start=tomorrow is not now"],
    ];
    for (const [query, keys, expected] of ends) {
      page = await openPage(query);
      await page.keyboard.type(keys);
      try {
        await page.waitForFunction((text) => document.getElementById('messages').textContent
          .includes(text), { timeout: 10000 }, expected);
        console.log(`ok: page ${query || 'with Q'} says "${expected}"`);
      } catch {
        const shown = await page.$eval('#messages', (element) => element.textContent);
        fail(`page ${query || 'with Q'}: "${expected}" not shown, but "${shown}"`);
      }
      await page.close();
    }
  }
} catch (error) {
  fail(String(error && error.stack ? error.stack : error));
} finally {
  if (browser !== null) await browser.close();
}

// The page itself, and the program it carries as a data: URL (and the local site); nothing else.
const own = (url) => url === pageUrl || url.startsWith(pageUrl + '?') || url.startsWith('data:') ||
                    (siteOrigin !== null && url.startsWith(siteOrigin));
const foreign = [...new Set(requests.filter((url) => !own(url)))];
if (foreign.length > 0) {
  fail(`the page made requests: ${foreign.map((url) => url.slice(0, 100)).join(', ')}`);
} else {
  console.log(`ok: no request beyond the page and its own data (${requests.length} in all)`);
}
fs.rmSync(work, { recursive: true, force: true });
process.exit(failures.length === 0 ? 0 : 1);
