// What every page test starts with: its verdict lines (`ok: ...`, `FAILED: ...`, `SKIPPED: ...`,
// exit status 77 for a skip) and the tools it drives, headless Chromium through puppeteer-core.
import fs from 'node:fs';
import path from 'node:path';

// Ends the test as skipped, saying why.
export const skip = (why) => {
  console.log(`SKIPPED: ${why}`);
  process.exit(77);
};

// A test's verdicts: `failures` collects what failed; `expect` takes a condition and names it,
// with a detail said only when it fails.
export function verdicts() {
  const failures = [];
  const fail = (what) => {
    failures.push(what);
    console.log(`FAILED: ${what}`);
  };
  const ok = (what) => console.log(`ok: ${what}`);
  const expect = (condition, what, detail = '') => {
    if (condition) ok(what);
    else fail(`${what}${detail ? ': ' + detail : ''}`);
  };
  return { failures, fail, ok, expect };
}

// Given the built page's path; returns Chromium's path and puppeteer, or skips the test when the
// page, Chromium or puppeteer-core is missing.
export async function browserTools(pagePath) {
  if (!pagePath || !fs.existsSync(pagePath)) {
    skip(`the page ${pagePath} is not built (make web builds it; make test does so first)`);
  }
  const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
  if (!fs.existsSync(chromium)) skip(`no Chromium at ${chromium} (Debian package chromium)`);
  try {
    return { chromium, puppeteer: (await import('puppeteer-core')).default };
  } catch {
    skip('puppeteer-core is not installed (tools/setup.sh runs npm ci in tests/platform/web)');
  }
}

// Given Chromium's path, puppeteer and a folder of the test's own; returns headless Chromium
// started with its profile in that folder (without the sandbox when run as root, as CI runs).
export async function launchBrowser(chromium, puppeteer, folder) {
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                `--user-data-dir=${path.join(folder, 'profile')}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, args,
                            protocolTimeout: 60000 });
}
