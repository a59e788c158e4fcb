// The page's Save chart and Print keys in headless Chromium: Save chart downloads a PNG of the
// chart as shown, at the device's pixels (a device of two pixels per CSS pixel among them), the
// same pixels as the view on the screen; Print opens the print dialog over a print view that
// prints as the chart black on white with its title block and log block (the page printed to PDF
// in print media, read back with pdftotext and pdftoppm).
//
// Usage: node print_test.mjs PAGE
// Exit status 0 passed, 1 failed, 77 skipped (a tool the test needs cannot be found).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { browserTools, launchBrowser, skip, verdicts } from './page_test_tools.mjs';

const [pagePath] = process.argv.slice(2);
const { failures, fail, ok } = verdicts();
const { chromium, puppeteer } = await browserTools(pagePath);
for (const tool of ['pdftotext', 'pdftoppm']) {
  try {
    execFileSync(tool, ['-v'], { stdio: 'ignore' });
  } catch {
    skip(`${tool} is missing (Debian package poppler-utils)`);
  }
}

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'uranus-print-test-'));
const browser = await launchBrowser(chromium, puppeteer, folder);
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;

async function openPage(viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (error) => fail(`page error: ${error.message}`));
  await page.evaluateOnNewDocument(() => {
    window.uranusFinderOptions = { hold: true };
  });
  await page.goto(pageUrl + '?start=2026-12-22T21:00&step-hours=0&no-config');
  await page.waitForFunction(() => window.uranusFinder !== undefined);
  await page.evaluate(() => window.uranusFinder.idle(2));
  await page.evaluate(() => window.uranusFinder.waitForInput());
  return page;
}

// Width and height of a PNG file's bytes (its IHDR).
const pngSize = (bytes) => [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];

try {
  // Save chart, on a plain screen and on a device of two pixels per CSS pixel.
  for (const ratio of [1, 2]) {
    const page = await openPage({ width: 1000, height: 800, deviceScaleFactor: ratio });
    const downloads = path.join(folder, `downloads-${ratio}`);
    fs.mkdirSync(downloads);
    const session = await page.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    const shown = await page.evaluate(() => {
      const view = document.getElementById('whole-view');
      return { width: view.width, height: view.height };
    });
    await page.click('#save-chart');
    let files = [];
    for (let wait = 0; wait < 100 && files.length === 0; ++wait) {
      await new Promise((resolve) => setTimeout(resolve, 100));
      files = fs.readdirSync(downloads).filter((name) => name.endsWith('.png'));
    }
    if (files.length !== 1) {
      fail(`Save chart (ratio ${ratio}): ${files.length} PNG files downloaded`);
    } else {
      const bytes = fs.readFileSync(path.join(downloads, files[0]));
      const [width, height] = pngSize(bytes);
      if (width !== shown.width || height !== shown.height || width < 640 * ratio) {
        fail(`Save chart (ratio ${ratio}): ${width}x${height}, shown ${shown.width}x${shown.height}`);
      } else {
        ok(`Save chart (ratio ${ratio}): ${files[0]}, ${width}x${height} as shown`);
      }
      // The same pixels as the view on the screen.
      const differing = await page.evaluate(async (base64) => {
        const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([data], { type: 'image/png' }));
        const view = document.getElementById('whole-view');
        const saved = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        saved.drawImage(bitmap, 0, 0);
        const a = saved.getImageData(0, 0, bitmap.width, bitmap.height).data;
        const b = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
        let count = 0;
        for (let i = 0; i < a.length; ++i) count += a[i] !== b[i] ? 1 : 0;
        return count;
      }, bytes.toString('base64'));
      if (differing !== 0) fail(`Save chart (ratio ${ratio}): ${differing} bytes differ from the view`);
      else ok(`Save chart (ratio ${ratio}): the same pixels as the view`);
    }
    await page.close();
  }

  // Print: the dialog asked for, and the print view printed black on white.
  {
    const page = await openPage({ width: 1000, height: 800, deviceScaleFactor: 1 });
    await page.evaluate(() => {
      window.printAsked = 0;
      window.print = () => { window.printAsked += 1; };
    });
    await page.click('#print');
    const asked = await page.evaluate(() => window.printAsked);
    if (asked !== 1) fail(`Print: the print dialog asked for ${asked} times`);
    else ok('Print: the print dialog asked for');
    const pdf = path.join(folder, 'printed.pdf');
    await page.pdf({ path: pdf, format: 'A4', printBackground: true });
    const text = execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' });
    const pages = (execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }).match(/Pages:\s+(\d+)/) ||
                   [])[1];
    for (const words of ['Uranus and its satellites: finder chart', 'Orientation: north up',
                         'Observer', 'Seeing', 'Transparency', 'Notes']) {
      if (!text.includes(words)) fail(`Print: "${words}" is not on the printed page:\n${text}`);
    }
    if (text.includes('Backwards') || text.includes('Tonight')) {
      fail('Print: the page\'s keys are printed too');
    }
    if (pages !== '1') fail(`Print: ${pages} pages printed`);
    execFileSync('pdftoppm', ['-r', '50', '-gray', pdf, path.join(folder, 'printed')]);
    const pgm = fs.readFileSync(path.join(folder, 'printed-1.pgm'));
    const header = pgm.toString('latin1', 0, 20).split(/\s+/);
    const [width, height] = [Number(header[1]), Number(header[2])];
    const pixels = pgm.subarray(pgm.length - width * height);
    let white = 0;
    let black = 0;
    for (const value of pixels) {
      if (value > 240) ++white;
      if (value < 60) ++black;
    }
    const whiteShare = white / pixels.length;
    if (whiteShare < 0.85 || black < 50) {
      fail(`Print: ${(100 * whiteShare).toFixed(1)} % of the page white, ${black} black pixels`);
    } else {
      ok(`Print: one page, ${(100 * whiteShare).toFixed(1)} % white, the chart's ink black, ` +
         'title and log blocks');
    }
    await page.close();
  }
} finally {
  await browser.close();
  fs.rmSync(folder, { recursive: true, force: true });
}

console.log(failures.length === 0 ? '1 passed, 0 failed' : '0 passed, 1 failed');
process.exit(failures.length === 0 ? 0 : 1);
