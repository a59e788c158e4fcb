// The page's equipment in headless Chromium: a telescope and an eyepiece added in the form under
// "Tonight & more" are kept in the browser's storage as the settings file's tables; choosing the
// eyepiece opens the chart at its true field (the status line's grid a sixth of it), as
// ?eyepiece= does for one visit; removing it takes it out of the tables again.
//
// Usage: node equipment_test.mjs PAGE
// Exit status 0 passed, 1 failed, 77 skipped (a tool the test needs cannot be found).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { browserTools, launchBrowser, verdicts } from './page_test_tools.mjs';

const [pagePath] = process.argv.slice(2);
const { failures, fail, expect } = verdicts();
const { chromium, puppeteer } = await browserTools(pagePath);

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'uranus-equipment-test-'));
const browser = await launchBrowser(chromium, puppeteer, folder);
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
const query = '?start=2026-12-22T21:00&step-hours=0';

const page = await browser.newPage();
await page.setViewport({ width: 1000, height: 800 });
page.on('pageerror', (error) => fail(`page error: ${error.message}`));
await page.evaluateOnNewDocument(() => {
  window.uranusFinderOptions = { hold: true };
});
// Opens the page (or waits for the reload a change makes) and lets the chart draw.
const ready = async () => {
  await page.waitForFunction(() => window.uranusFinder !== undefined);
  await page.evaluate(() => window.uranusFinder.idle(2));
  await page.evaluate(() => window.uranusFinder.waitForInput());
};
const submit = async (kind, values) => {
  await Promise.all([
    page.waitForNavigation(),
    page.evaluate((kind, values) => {
      const form = document.querySelector(`#equipment form[data-kind=${kind}]`);
      for (const [key, value] of Object.entries(values)) form.elements[key].value = value;
      form.requestSubmit();
    }, kind, values),
  ]);
  await ready();
};
const kept = () => page.evaluate(() => window.localStorage.getItem('uranus-finder/config.toml'));
// The picture as the program drew it, and what the page said (nothing while all is well).
const picture = () => page.evaluate(() => document.getElementById('screen').toDataURL());
const messages = () => page.evaluate(() => document.getElementById('messages').textContent);

try {
  await page.goto(pageUrl + query);
  await ready();
  expect(await page.$('#equipment') !== null, 'the equipment form is under Tonight & more');
  const plain = await picture();
  await submit('telescope', { name: 'C8', focal_length_mm: '2032', aperture_mm: '203.2' });
  await submit('eyepiece', { name: 'Plossl 26', focal_length_mm: '26', apparent_field_deg: '50' });
  let text = await kept();
  expect(/\[\[telescope\]\]\nname = "C8"\nfocal_length_mm = 2032\naperture_mm = 203.2\n/.test(text),
         'the telescope kept as a [[telescope]] table');
  expect(/\[\[eyepiece\]\]\nname = "Plossl 26"\n/.test(text), 'the eyepiece kept as a table');
  expect((await picture()) === plain, 'tables alone leave the chart as it was');

  // Use the eyepiece: the chart opens at its true field, 2303" across 300 pixels.
  await Promise.all([
    page.waitForNavigation(),
    page.evaluate(() => {
      const row = [...document.querySelectorAll('#equipment .equipment-row')]
        .find((r) => r.textContent.startsWith('Plossl 26'));
      [...row.querySelectorAll('button')].find((b) => b.textContent === 'Use').click();
    }),
  ]);
  await ready();
  expect(/default_eyepiece = "Plossl 26"/.test(await kept()), 'the eyepiece chosen in the settings');
  const used = await picture();
  expect(used !== plain && (await messages()) === '', 'the chart opens at the eyepiece\'s field');

  // The URL's parameters choose as the kept choice does, and over it for one visit.
  await page.goto(pageUrl + query + '&eyepiece=Plossl%2026');
  await ready();
  expect((await picture()) === used, '?eyepiece=Plossl 26 as the kept choice');
  await page.goto(pageUrl + query + '&eyepiece=13,50&telescope=C8');
  await ready();
  expect((await picture()) !== used && (await messages()) === '', '?eyepiece=13,50 over it');
  await page.goto(pageUrl + query + '&eyepiece=Nagler');
  await page.waitForFunction(() => window.uranusFinder && window.uranusFinder.ended === 2);
  expect(/no eyepiece 'Nagler' in the settings file; there are: Plossl 26/.test(await messages()),
         `an unknown name said in the page: ${await messages()}`);

  // Remove the eyepiece: gone from the tables and no longer chosen.
  await page.goto(pageUrl + query);
  await ready();
  await Promise.all([
    page.waitForNavigation(),
    page.evaluate(() => {
      const row = [...document.querySelectorAll('#equipment .equipment-row')]
        .find((r) => r.textContent.startsWith('Plossl 26'));
      [...row.querySelectorAll('button')].find((b) => b.textContent === 'Remove').click();
    }),
  ]);
  await ready();
  text = await kept();
  expect(!/Plossl/.test(text) && /name = "C8"/.test(text), 'the eyepiece removed, the telescope kept');
  expect((await picture()) === plain, 'without an eyepiece the chart is as it was');
} catch (error) {
  fail(`the test stopped: ${error.stack || error}`);
} finally {
  await browser.close();
  fs.rmSync(folder, { recursive: true, force: true });
}
if (failures.length > 0) {
  console.log(`${failures.length} failed`);
  process.exit(1);
}
console.log('all passed');
