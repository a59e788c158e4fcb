// Screenshots of the page for looking at: node shot.mjs PAGE_URL OUT.png WIDTH HEIGHT RATIO [KEYS]
import puppeteer from 'puppeteer-core';
const [url, out, width, height, ratio, keys] = process.argv.slice(2);
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-gpu'] });
const page = await browser.newPage();
await page.setViewport({ width: Number(width), height: Number(height),
  deviceScaleFactor: Number(ratio), isMobile: Number(width) < 700, hasTouch: true });
page.on('console', (m) => console.log('console:', m.text()));
page.on('pageerror', (e) => console.log('error:', e.message));
await page.goto(url);
await new Promise((r) => setTimeout(r, 1500));
if (keys) { await page.keyboard.type(keys); await new Promise((r) => setTimeout(r, 800)); }
await page.screenshot({ path: out });
await browser.close();
