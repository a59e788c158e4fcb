// The CPU the page takes while its chart animates: headless Chromium (software drawing) opens
// the page at ?start=now&rate=N and the user and system time of all its processes is read from
// /proc over the seconds given, as a share of one core; beside it a bare canvas page of the same
// size and rate, and an empty page.
//
//   node tests/platform/web/measure_cpu.mjs PAGE [SECONDS] [RATES] [WIDTHxHEIGHTxRATIO]
//   e.g. node tests/platform/web/measure_cpu.mjs build-web/uranus-finder.html 10 60,1 412x860x2.625
// EXTRA=&stars adds parameters to the URL.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [page, seconds = '10', rates = '60,1', screen = '1024x768x1'] = process.argv.slice(2);
if (!page) {
  console.error('usage: node measure_cpu.mjs PAGE [SECONDS] [RATES] [WIDTHxHEIGHTxRATIO]');
  process.exit(2);
}
const [width, height, ratio] = screen.split('x').map(Number);
const ticks = 100;  // clock ticks per second of /proc/PID/stat (USER_HZ)

// The user + system ticks of the process and all its descendants.
function cpuTicks(root) {
  const parents = new Map();
  const used = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), Number(fields[1]));
      used.set(Number(name), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  for (const [pid, ticksUsed] of used) {
    for (let p = pid; p > 1; p = parents.get(p) || 0) {
      if (p === root) {
        total += ticksUsed;
        break;
      }
    }
  }
  return total;
}

const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                         headless: true, args });
const root = browser.process().pid;
for (const rate of rates.split(',')) {
  const tab = await browser.newPage();
  await tab.setViewport({ width, height, deviceScaleFactor: ratio });
  await tab.goto(pathToFileURL(path.resolve(page)).href +
                 `?start=now&rate=${rate}${process.env.EXTRA || ''}`);
  await new Promise((resolve) => setTimeout(resolve, 3000));  // started and settled
  const before = cpuTicks(root);
  await new Promise((resolve) => setTimeout(resolve, 1000 * Number(seconds)));
  const used = (cpuTicks(root) - before) / ticks / Number(seconds);
  console.log(`rate ${rate} passes a second, ${width}x${height} at ${ratio} device px per CSS ` +
              `px: ${(100 * used).toFixed(1)} % of one core (${seconds} s)`);
  await tab.close();
}
// The least a page animating at the rate costs: a bare canvas as large as the window, a few of
// its pixels (a text cell, as the clock's digit) drawn anew at every pass.
for (const rate of rates.split(',')) {
  const tab = await browser.newPage();
  await tab.setViewport({ width, height, deviceScaleFactor: ratio });
  await tab.setContent(`<body style="margin:0;background:#000"><canvas id="c"></canvas><script>
    const c = document.getElementById('c');
    c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
    c.style.width = innerWidth + 'px'; c.style.height = innerHeight + 'px';
    const g = c.getContext('2d', { alpha: false });
    let n = 0;
    setInterval(() => { g.fillStyle = n++ % 2 ? '#aaa' : '#555'; g.fillRect(8, 8, 16, 32); },
                1000 / ${Number(rate)});
  </script></body>`);
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const before = cpuTicks(root);
  await new Promise((resolve) => setTimeout(resolve, 1000 * Number(seconds)));
  const used = (cpuTicks(root) - before) / ticks / Number(seconds);
  console.log(`a bare canvas at rate ${rate}, the same screen: ${(100 * used).toFixed(1)} % of ` +
              `one core (${seconds} s)`);
  await tab.close();
}
{
  const tab = await browser.newPage();
  await tab.goto('about:blank');
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const before = cpuTicks(root);
  await new Promise((resolve) => setTimeout(resolve, 1000 * Number(seconds)));
  console.log(`an empty page: ${(100 * (cpuTicks(root) - before) / ticks / Number(seconds))
    .toFixed(1)} % of one core`);
  await tab.close();
}
await browser.close();
