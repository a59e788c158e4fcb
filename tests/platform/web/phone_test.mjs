// The page on a phone (412x860 CSS px at a device pixel ratio of 2.625, in portrait, and turned to
// 860x412): every prompt of the start dialog and of the eyepiece menu on the screen while it is
// asked (read back from a screenshot with the console font, and in the large texts), the
// observer's panel and the status line beside or below the chart in a font of at least 12 CSS px,
// the labels' letters at least 12 CSS px high; the way back from a table to the chart with the
// chart's parameters; night's reds on every control with the tables working under them; the
// page's errors in its own terms.
//
// Usage: node phone_test.mjs PAGE
// Exit status 0 passed, 1 failed, 77 skipped (a tool the test needs cannot be found).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { browserTools, verdicts } from './page_test_tools.mjs';

const [pagePath] = process.argv.slice(2);
const { failures, fail, expect } = verdicts();
const { chromium, puppeteer } = await browserTools(pagePath);

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'uranus-phone-'));
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
                                         userDataDir: profile, protocolTimeout: 60000 });

const portrait = { width: 412, height: 860, deviceScaleFactor: 2.625, isMobile: true,
                   hasTouch: true };
const landscape = { width: 860, height: 412, deviceScaleFactor: 2.625, isMobile: true,
                    hasTouch: true };
const chartQuery = '?start=2026-12-22T21:00&step-hours=0&labels&site=52,4.5';

// A page held at every poll, so that the chart moves on only by the keys and idle entries.
async function openPage(query, viewport, { hold = true } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (error) => fail(`page error: ${error.message}`));
  await page.evaluateOnNewDocument((held) => {
    window.uranusFinderOptions = { hold: held };
  }, hold);
  await page.goto(pageUrl + query);
  await page.waitForFunction(() => window.uranusFinder !== undefined);
  return page;
}

// Waits until the program waits for input and the page has written its texts.
async function settle(page) {
  await page.evaluate(() => window.uranusFinder.waitForInput());
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  await page.evaluate(() => window.uranusFinder.texts());
}

// The picture's text rows as the screen shows them: a screenshot, each picture pixel of the
// view shown read at its centre (lit or not), the cells read with the console font; rows the
// view does not show, or that lie off the screen, are null.
async function screenRows(page) {
  const shot = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                           { colorSpaceConversion: 'none' });
    const screen = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    screen.drawImage(bitmap, 0, 0);
    const have = screen.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const lit = new Uint8Array(640 * 480);
    const shown = new Array(31).fill(false);
    for (const view of document.querySelectorAll('#stage canvas[data-part]')) {
      if (view.hidden) continue;
      const box = view.getBoundingClientRect();
      const [px, py, pw, ph] = view.dataset.part.split(' ').map(Number);
      const left = box.x * devicePixelRatio, top = box.y * devicePixelRatio;
      const across = box.width * devicePixelRatio / pw, down = box.height * devicePixelRatio / ph;
      for (let y = py; y < py + ph; ++y) {
        const sy = Math.floor(top + (y - py + 0.5) * down);
        if (sy < 0 || sy >= bitmap.height) continue;
        for (let x = px; x < px + pw; ++x) {
          const sx = Math.floor(left + (x - px + 0.5) * across);
          if (sx < 0 || sx >= bitmap.width) continue;
          const i = 4 * (sy * bitmap.width + sx);
          lit[y * 640 + x] = have[i] + have[i + 1] + have[i + 2] > 60 ? 1 : 0;
        }
      }
      for (let row = 1; row <= 30; ++row) {
        const rowTop = top + ((row - 1) * 16 - py) * down, rowBottom = rowTop + 16 * down;
        if ((row - 1) * 16 >= py && row * 16 <= py + ph && rowTop >= 0 &&
            rowBottom <= window.innerHeight * devicePixelRatio) {
          shown[row] = true;
        }
      }
    }
    return shown.map((isShown, row) => !isShown || row === 0 ? null
      : uranusScreenText.rowCells(lit, row).map((cell) => cell.text === null ? '\u00b7' : cell.text)
        .join(''));
  }, shot);
}

// Whether the large text block holds the line and shows it on the screen (its line box inside
// the viewport, not covered), in a font of at least 12 CSS px; the line's height.
async function largeLine(page, id, text) {
  return page.evaluate((id, text) => {
    const block = document.getElementById(id);
    if (!block || block.hidden) return { found: false, why: `#${id} hidden` };
    const line = [...block.children].find((child) => child.innerText.includes(text));
    if (!line) return { found: false, why: `not in #${id}: ${block.innerText}` };
    const box = line.getBoundingClientRect();
    const size = parseFloat(getComputedStyle(line).fontSize);
    const inside = box.top >= 0 && box.bottom <= window.innerHeight && box.left >= 0 &&
                   box.right <= window.innerWidth + 1 && box.height > 0;
    const hit = document.elementFromPoint(box.left + 4, box.top + box.height / 2);
    const uncovered = hit !== null && (hit === line || line.contains(hit));
    return { found: inside && uncovered && size >= 12, size, height: box.height,
             why: `box ${box.top}-${box.bottom} of ${window.innerHeight}, font ${size} px, ` +
                  `${uncovered ? 'uncovered' : 'covered'}` };
  }, id, text);
}

// Each prompt of the start dialog, as the screen and the large texts show it while it is asked.
async function dialogPrompts(viewport, name) {
  const page = await openPage('', viewport);
  const type = async (text) => {
    await page.keyboard.type(text);
    await settle(page);
  };
  const steps = [
    ['', 'MO/DAY/YR OR JD (D/J/Q)'],
    ['D', 'MO,DY,YR(4DIGIT): ?'],
    ['12,22,2026', 'MO,DY,YR(4DIGIT): ? 12,22,2026'],
    ['\r', 'UT (HR.MISEHU)?'],
    ['21', 'UT (HR.MISEHU)? 21'],
    ['\r', 'TIME INCREMENT IN HRS: ?'],
    ['0.5', 'TIME INCREMENT IN HRS: ? 0.5'],
    ['\r', 'WANT SOUTH POLE UP?'],
  ];
  for (const [keys, prompt] of steps) {
    if (keys === '\r') {
      await page.keyboard.press('Enter');
      await settle(page);
    } else if (keys !== '') {
      await type(keys);
    } else {
      await settle(page);
    }
    const rows = await screenRows(page);
    const onScreen = rows.some((row) => row !== null && row.includes(prompt));
    const large = await largeLine(page, 'top-text', prompt);
    expect(onScreen && large.found, `${name}: the dialog's "${prompt}" on the screen`,
           `picture ${onScreen ? 'shows it' : 'does not'} (${rows.filter((r) => r && r.trim())
             .map((r) => r.trim()).join(' | ')}); large text: ${large.why}`);
  }
  await page.close();
}

// The chart with labels: the status line above or beside it, the observer's panel, the labels
// large; then the eyepiece menu's prompts and its focal-length prompt with its typed line.
async function chartTexts(viewport, name) {
  const page = await openPage(chartQuery, viewport);
  await page.evaluate(() => window.uranusFinder.idle(1));
  await settle(page);
  for (const [id, text] of [['top-text', 'NORTH IS UP'], ['top-text', '2026-12-22 21:00:00 UT'],
                            ['panel-text', 'STEP 0 H'], ['panel-text', 'Ariel    14.1" PA 226'],
                            ['panel-text', 'Miranda   9.6" PA  37'],
                            ['panel-text', 'CHART THEORY,']]) {
    const line = await largeLine(page, id, text);
    expect(line.found && line.height >= 12,
           `${name}: "${text}" shown in ${line.size} px type, lines ${line.height} CSS px high`,
           line.why);
  }
  // The labels' letters: the height of each one's ink on the overlay, in CSS px.
  const inks = await page.evaluate(() => {
    const labels = window.uranusFinder.texts().labels;
    const overlay = document.getElementById('label-view');
    const data = overlay.getContext('2d').getImageData(0, 0, overlay.width, overlay.height).data;
    return labels.map((label) => {
      let top = Infinity, bottom = -Infinity;
      const half = label.size;
      for (let y = Math.max(0, Math.floor(label.y - half)); y < Math.min(overlay.height, label.y + half); ++y) {
        for (let x = Math.max(0, Math.floor(label.x - half / 2)); x < Math.min(overlay.width, label.x + half / 2); ++x) {
          const i = 4 * (y * overlay.width + x);
          if (data[i + 3] > 200 && data[i] + data[i + 1] + data[i + 2] > 150) {
            top = Math.min(top, y);
            bottom = Math.max(bottom, y);
          }
        }
      }
      return { letter: label.letter, height: (bottom - top + 1) / devicePixelRatio };
    });
  });
  const letters = inks.map((ink) => ink.letter).sort().join('');
  const lowest = Math.min(...inks.map((ink) => ink.height));
  expect(letters === 'AMOTU' && lowest >= 12,
         `${name}: the labels ${letters} drawn large, their ink at least ${lowest.toFixed(1)} CSS px high`,
         JSON.stringify(inks));
  // The eyepiece menu: its prompt, then T's focal-length prompt and the typed line.
  await (await page.$('#keys button[data-key="E"]')).tap();
  await settle(page);
  for (const prompt of ['Press key in < > to', 'select eyepiece. Press', '<ESC> to skip.']) {
    const line = await largeLine(page, 'panel-text', prompt);
    expect(line.found, `${name}: the menu's "${prompt}" on the screen`, line.why);
  }
  await (await page.$('#menu-keys button[data-key="T"]')).tap();
  await settle(page);
  let line = await largeLine(page, 'panel-text', 'Focal length in inches ?');
  expect(line.found, `${name}: the menu's "Focal length in inches ?" on the screen`, line.why);
  await page.keyboard.type('80');
  await settle(page);
  line = await largeLine(page, 'panel-text', 'Focal length in inches ? 80');
  expect(line.found, `${name}: the typed focal length on the screen`, line.why);
  await page.close();
}

// Every element's colours under night: red only (green and blue 0), or transparent.
async function colourFaults(page) {
  return page.evaluate(() => {
    const faults = [];
    const redOnly = (colour) => {
      const parts = colour.match(/[\d.]+/g);
      if (!parts) return true;
      const [, g, b, a] = parts.map(Number);
      return (a !== undefined && a === 0) || (g === 0 && b === 0);
    };
    for (const element of document.querySelectorAll('body, body *')) {
      if (element.offsetParent === null && element !== document.body) continue;  // not shown
      if (['CANVAS', 'SCRIPT', 'STYLE'].includes(element.tagName)) continue;
      const style = getComputedStyle(element);
      for (const property of ['color', 'background-color', 'border-top-color',
                              'border-bottom-color', 'caret-color', 'outline-color']) {
        if (!redOnly(style.getPropertyValue(property))) {
          faults.push(`${element.tagName}#${element.id} ${property} ${style.getPropertyValue(property)}`);
        }
      }
    }
    return faults;
  });
}

try {
  await dialogPrompts(portrait, 'portrait');
  await dialogPrompts(landscape, 'landscape');
  await chartTexts(portrait, 'portrait');
  await chartTexts(landscape, 'landscape');

  // Back to the chart from a table: the chart's own address again.
  {
    const page = await openPage(chartQuery, portrait, { hold: false });
    await page.click('#tonight-toggle');
    await Promise.all([page.waitForNavigation(), page.click('#tonight-run')]);
    await page.waitForFunction(() => window.uranusFinder && window.uranusFinder.ended !== undefined,
                               { timeout: 30000 });
    const table = await page.$eval('#tonight-text', (element) => element.textContent);
    await Promise.all([page.waitForNavigation(), page.click('#tonight-close')]);
    const back = await page.evaluate(() => window.location.search);
    expect(back === chartQuery && table.includes('Sun sets'),
           `back to the chart from tonight's table: ${back}`, `table: ${table.slice(0, 80)}`);
    await page.close();
  }

  // Night, in the address and kept in the settings: the tables under it, and every control red.
  for (const [query, kept] of [['?night&start=2026-12-22T21:00&step-hours=0', false],
                               ['?start=2026-12-22T21:00&step-hours=0', true]]) {
    const what = kept ? 'night kept in the settings' : 'night in the address';
    const page = await openPage(query, portrait, { hold: false });
    if (kept) {
      await page.evaluate(() => localStorage.setItem('uranus-finder/config.toml', 'night = true\n'));
      await page.reload();
      await page.waitForFunction(() => window.uranusFinder !== undefined);
    }
    await page.click('#tonight-toggle');
    let faults = await colourFaults(page);
    expect(faults.length === 0, `${what}: the chart's controls and panel in reds only`,
           faults.slice(0, 5).join('; '));
    await page.$eval('#tonight-site', (input) => { input.value = '52,4.5'; });
    await page.$eval('#tonight-date', (input) => { input.value = '2026-12-24'; });
    for (const [button, expected] of [['#tonight-run', 'Sun sets'], ['#ephemeris-run', 'Ariel']]) {
      await Promise.all([page.waitForNavigation(), page.click(button)]);
      await page.waitForFunction(() => window.uranusFinder && window.uranusFinder.ended !== undefined,
                                 { timeout: 30000 });
      const result = await page.evaluate(() => ({
        status: window.uranusFinder.ended, night: document.body.classList.contains('night'),
        text: document.getElementById('tonight-text').textContent,
        messages: document.getElementById('messages').textContent }));
      faults = await colourFaults(page);
      expect(result.status === 0 && result.night && result.text.includes(expected) &&
             faults.length === 0, `${what}: ${button.slice(1)} works, every control red`,
             `status ${result.status}, ${result.messages} ${faults.slice(0, 5).join('; ')}`);
    }
    await page.evaluate(() => localStorage.clear());
    await page.close();
  }

  // The page's errors in its own terms.
  {
    const page = await openPage('?zenith-up', portrait, { hold: false });
    await page.waitForFunction(() => window.uranusFinder.ended !== undefined, { timeout: 30000 });
    const said = await page.$eval('#messages', (element) => element.textContent);
    expect(said.includes('&site=LAT,LON') && said.includes('Where I am') && !said.includes('--') &&
           !said.includes('Reload'), 'a chart without a site says so in the page\'s terms', said);
    await page.close();
  }
} catch (error) {
  fail(String(error && error.stack ? error.stack : error));
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failures.length === 0 ? 0 : 1);
