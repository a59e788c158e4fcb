// The page as a small web site that installs to a home screen and opens with no network after
// one visit: index.html (the page, with a manifest link and the service worker's registration),
// manifest.webmanifest, two icons and sw.js, which keeps those files in the browser's cache.
//
//   node tools/web-site.mjs PAGE OUT_DIR
//
// The same page gives the same files, byte for byte.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [pagePath, out] = process.argv.slice(2);
if (!pagePath || !out) {
  console.error('usage: node web-site.mjs PAGE OUT_DIR');
  process.exit(2);
}
const page = fs.readFileSync(pagePath, 'utf8');
fs.mkdirSync(out, { recursive: true });
const write = (name, data) => fs.writeFileSync(path.join(out, name), data);

// An icon of SIZE x SIZE pixels: the planet's pale disc, its ring seen edge-on-ish and the five
// satellites around it on black, as an RGB PNG.
function icon(size) {
  const rows = [];
  const c = size / 2;
  const moons = [[0.30, 0.18], [-0.36, -0.08], [0.12, -0.40], [-0.20, 0.38], [0.42, -0.22]];
  for (let y = 0; y < size; ++y) {
    const row = Buffer.alloc(1 + 3 * size);  // filter byte 0, then RGB
    for (let x = 0; x < size; ++x) {
      const u = (x + 0.5 - c) / size;
      const v = (y + 0.5 - c) / size;
      let rgb = [0, 0, 0];
      const ring = Math.hypot(u / 0.26, v / 0.34);
      if (Math.hypot(u, v) < 0.15) {
        rgb = [172, 229, 238];
      } else if (Math.abs(ring - 1) < 0.035) {
        rgb = [120, 150, 160];
      }
      for (const [mu, mv] of moons) {
        if (Math.hypot(u - mu, v - mv) < 0.025) rgb = [255, 255, 255];
      }
      row.set(rgb, 1 + 3 * x);
    }
    rows.push(row);
  }
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);  // 8 bits, RGB, deflate, no filter method, no interlace
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                        chunk('IHDR', header),
                        chunk('IDAT', zlib.deflateSync(Buffer.concat(rows), { level: 9 })),
                        chunk('IEND', Buffer.alloc(0))]);
}

// PNG's CRC-32.
function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (crc ^ 0xffffffff) >>> 0;
}

const files = ['./', 'index.html', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
const head = '<link rel="manifest" href="manifest.webmanifest">\n' +
             '<link rel="icon" href="icon-192.png">\n' +
             '<link rel="apple-touch-icon" href="icon-192.png">\n';
const register = '<script>\n' +
  "if ('serviceWorker' in navigator && location.protocol !== 'file:') {\n" +
  "  navigator.serviceWorker.register('sw.js').catch(() => {});\n" +
  '}\n</script>\n';
if (!page.includes('</head>') || !page.includes('</body>')) {
  console.error(`${pagePath} has no </head> and </body>`);
  process.exit(1);
}
const index = page.replace('</head>', head + '</head>')
  .replace(/<\/body>(?![\s\S]*<\/body>)/, register + '</body>');
write('index.html', index);
write('icon-192.png', icon(192));
write('icon-512.png', icon(512));
write('manifest.webmanifest', JSON.stringify({
  name: 'uranus-finder',
  short_name: 'Uranus',
  description: 'A finder chart for the five major satellites of Uranus',
  start_url: './?start=now',
  scope: './',
  display: 'standalone',
  background_color: '#000000',
  theme_color: '#000000',
  icons: [{ src: 'icon-192.png', sizes: '192x192', type: 'image/png' },
          { src: 'icon-512.png', sizes: '512x512', type: 'image/png' }],
}, null, 2) + '\n');

// The service worker: the site's files from the cache first (any URL parameters: the page reads
// them itself), fetched and cached when missing; a new page (another cache name) replaces the
// old cache when it takes over.
const version = crypto.createHash('sha256').update(index).digest('hex').slice(0, 16);
write('sw.js', `// The service worker of uranus-finder: the site opens with no network after one visit.
const CACHE = 'uranus-finder-${version}';
const FILES = ${JSON.stringify(files)};
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
    .then(() => self.skipWaiting()));
});
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit ||
      fetch(event.request).then((response) => {
        if (response.ok && new URL(event.request.url).origin === self.location.origin) {
          cache.put(event.request, response.clone());
        }
        return response;
      }))));
});
`);
