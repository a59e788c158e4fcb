// The texts of the picture read back from its pixels (emscripten --pre-js, before page.js), so
// that the page can write them again at the device's own resolution, large enough to read on a
// phone: the 80x30 text layer cell by cell with the console font, and the chart's labels (the
// satellites' initials, the compass's N and E) with the label font. The picture itself is never
// changed; what is read is exactly what the program drew.
//
// A cell is text when its pixels are exactly a glyph of the console font in one colour on colour
// 0 (all colour 0 is a blank); any other cell is graphics. A label is a glyph's ink of the label
// font in one colour with a free (colour 0) pixel all round, as the chart keeps its labels.
const uranusScreenText = (function () {
  'use strict';
  const width = 640;
  const cellWidth = 8;
  const cellHeight = 16;
  const labelHeight = 7;
  const labelLetters = 'AUTOMNE';
  const glyphs = new Map();  // the 16 rows of a glyph as a string -> its character
  let labelGlyphs = [];      // { letter, width, height, rows: [bits of the ink, leftmost first] }

  // Given the console font (256 x 16 bytes) and the label font (128 x 7 bytes).
  const setFonts = (consoleFont, labelFont) => {
    glyphs.clear();
    for (let code = 255; code >= 0; --code) {  // the lowest code wins a shared glyph
      const rows = consoleFont.subarray(code * cellHeight, (code + 1) * cellHeight);
      const key = String.fromCharCode(...rows);
      if (code >= 32 && code !== 127) glyphs.set(key, String.fromCharCode(code));
    }
    glyphs.set(String.fromCharCode(...new Uint8Array(cellHeight)), ' ');
    labelGlyphs = [...labelLetters].map((letter) => {
      const rows = labelFont.subarray(letter.charCodeAt(0) * labelHeight,
                                      (letter.charCodeAt(0) + 1) * labelHeight);
      let left = 8, right = -1, top = labelHeight, bottom = -1;
      for (let r = 0; r < labelHeight; ++r) {
        for (let c = 0; c < 8; ++c) {
          if (rows[r] & (0x80 >> c)) {
            left = Math.min(left, c);
            right = Math.max(right, c);
            top = Math.min(top, r);
            bottom = Math.max(bottom, r);
          }
        }
      }
      const ink = [];
      for (let r = top; r <= bottom; ++r) {
        const bits = [];
        for (let c = left; c <= right; ++c) bits.push((rows[r] & (0x80 >> c)) !== 0);
        ink.push(bits);
      }
      return { letter, width: right - left + 1, height: bottom - top + 1, ink,
               firstLit: ink[0].indexOf(true) };
    });
  };
  const ready = () => glyphs.size > 0;

  // The cell of text row `row` and column `column` (from 1): { text, colour } with the
  // character, or with text null for graphics (colour: its most common colour other than 0).
  const cellAt = (indices, row, column) => {
    const x0 = (column - 1) * cellWidth;
    const y0 = (row - 1) * cellHeight;
    const rows = new Array(cellHeight);
    let ink = -1;
    let mixed = false;
    const counts = new Map();
    for (let y = 0; y < cellHeight; ++y) {
      let bits = 0;
      const start = (y0 + y) * width + x0;
      for (let x = 0; x < cellWidth; ++x) {
        const colour = indices[start + x];
        if (colour === 0) continue;
        bits |= 0x80 >> x;
        counts.set(colour, (counts.get(colour) || 0) + 1);
        if (ink < 0) ink = colour;
        else if (colour !== ink) mixed = true;
      }
      rows[y] = bits;
    }
    if (ink < 0) return { text: ' ', colour: 0 };
    const text = mixed ? undefined : glyphs.get(String.fromCharCode(...rows));
    if (text !== undefined) return { text, colour: ink };
    let most = ink;
    for (const entry of counts.entries()) {
      if (entry[1] > (counts.get(most) || 0)) most = entry[0];
    }
    return { text: null, colour: most };
  };

  // The cells of a row from column `first` to `last`, blanks at the end dropped.
  const rowCells = (indices, row, first = 1, last = 80) => {
    const cells = [];
    for (let column = first; column <= last; ++column) cells.push(cellAt(indices, row, column));
    while (cells.length > 0 && cells[cells.length - 1].text === ' ') cells.pop();
    return cells;
  };

  // The labels inside the box { left, top, right, bottom } (pixels, edges included, the frame
  // left out): [{ letter, colour, left, top, width, height }], the ink's box.
  const findLabels = (indices, box) => {
    const found = [];
    const at = (x, y) => indices[y * width + x];
    const matches = (glyph, left, top, colour) => {
      if (left - 1 <= box.left || top - 1 <= box.top || left + glyph.width >= box.right ||
          top + glyph.height >= box.bottom) {
        return false;
      }
      for (let y = -1; y <= glyph.height; ++y) {
        for (let x = -1; x <= glyph.width; ++x) {
          const inside = y >= 0 && x >= 0 && y < glyph.height && x < glyph.width;
          const lit = inside && glyph.ink[y][x];
          const colourHere = at(left + x, top + y);
          if (lit ? colourHere !== colour : colourHere !== 0) return false;
        }
      }
      return true;
    };
    for (let y = box.top + 1; y < box.bottom; ++y) {
      for (let x = box.left + 1; x < box.right; ++x) {
        const colour = at(x, y);
        if (colour === 0 || at(x, y - 1) !== 0) continue;  // a label's top row has 0 above
        for (const glyph of labelGlyphs) {
          const left = x - glyph.firstLit;
          if (matches(glyph, left, y, colour)) {
            found.push({ letter: glyph.letter, colour, left, top: y, width: glyph.width,
                         height: glyph.height });
            break;
          }
        }
      }
    }
    return found;
  };

  // The nearest pixel of the colour around a label (its marker, or an edge label's arrow), within
  // `reach` pixels of its ink box, not of its ink: { x, y } or null.
  const markerNear = (indices, label, reach) => {
    let best = null;
    let bestDistance = Infinity;
    const cx = label.left + (label.width - 1) / 2;
    const cy = label.top + (label.height - 1) / 2;
    for (let y = label.top - reach; y < label.top + label.height + reach; ++y) {
      for (let x = label.left - reach; x < label.left + label.width + reach; ++x) {
        if (x < 0 || y < 0 || x >= width || y >= 480) continue;
        const inInk = x >= label.left && x < label.left + label.width && y >= label.top &&
                      y < label.top + label.height;
        if (inInk || indices[y * width + x] !== label.colour) continue;
        const distance = Math.hypot(x - cx, y - cy);
        if (distance < bestDistance) {
          bestDistance = distance;
          best = { x, y };
        }
      }
    }
    return best;
  };

  // Writes the rows (numbers from 1, columns `first` to `last`), then the rows `wholeRows` across
  // the screen, into the element, a line each in the picture's colours (palette: 16 x RGB bytes),
  // a graphics cell (a legend's colour sample) as a square of its colour; rows without text are
  // left out. Returns whether the text changed.
  const writeRows = (element, indices, palette, rows, first = 1, last = 80, wholeRows = []) => {
    const lines = [];
    for (const row of rows) {
      const cells = rowCells(indices, row, first, last);
      if (cells.length > 0) lines.push(cells);
    }
    for (const row of wholeRows) {
      const cells = rowCells(indices, row);
      if (cells.length > 0) lines.push(cells);
    }
    const key = lines.map((cells) => cells.map((c) => (c.text === null ? '\u25a0' : c.text) +
                                                     String.fromCharCode(65 + c.colour)).join(''))
      .join('\n');
    if (element.dataset.shown === key) return false;
    element.dataset.shown = key;
    element.textContent = '';
    const rgb = (colour) => `rgb(${palette[3 * colour]}, ${palette[3 * colour + 1]}, ` +
                            `${palette[3 * colour + 2]})`;
    for (const cells of lines) {
      const line = document.createElement('div');
      let run = null;
      let runColour = -1;
      for (const cell of cells) {
        const colour = cell.text === ' ' ? runColour : cell.colour;
        if (run === null || colour !== runColour) {
          run = document.createElement('span');
          run.style.color = rgb(Math.max(colour, 0));
          line.append(run);
          runColour = colour;
        }
        run.textContent += cell.text === null ? '\u25a0' : cell.text;
      }
      element.append(line);
    }
    return true;
  };

  // Draws the labels found in the part of the picture a view shows onto the overlay canvas of
  // that view (as many device pixels as the view), each letter `size` device pixels high in its
  // colour with a black edge, moved off its marker so as not to hide it.
  const drawLabels = (canvas, indices, palette, part, size) => {
    const drawing = canvas.getContext('2d');
    drawing.clearRect(0, 0, canvas.width, canvas.height);
    const box = { left: Math.max(part.x, 191), top: Math.max(part.y, 80),
                  right: Math.min(part.x + part.width - 1, 639),
                  bottom: Math.min(part.y + part.height - 1, 400) };
    if (box.left >= box.right || box.top >= box.bottom) return [];
    const across = canvas.width / part.width;
    const down = canvas.height / part.height;
    const labels = findLabels(indices, box);
    drawing.font = `bold ${size}px monospace`;
    drawing.textAlign = 'center';
    drawing.textBaseline = 'middle';
    drawing.lineJoin = 'round';
    drawing.lineWidth = Math.max(2, size / 5);
    drawing.strokeStyle = '#000';
    // The small labels under the large ones: covered (black over their ink boxes).
    drawing.fillStyle = '#000';
    for (const label of labels) {
      drawing.fillRect(Math.floor((label.left - part.x) * across),
                       Math.floor((label.top - part.y) * down), Math.ceil(label.width * across),
                       Math.ceil(label.height * down));
    }
    const drawn = [];
    for (const label of labels) {
      let x = (label.left + label.width / 2 - part.x) * across;
      let y = (label.top + label.height / 2 - part.y) * down;
      const half = size * 0.45;
      const marker = markerNear(indices, label, 5);
      if (marker !== null) {
        // Along the line from the marker through the small label, just clear of the marker.
        const mx = (marker.x + 0.5 - part.x) * across;
        const my = (marker.y + 0.5 - part.y) * down;
        const dx = x - mx, dy = y - my;
        const length = Math.hypot(dx, dy) || 1;
        const ux = dx / length, uy = dy / length;
        const gap = size * 0.2;
        const t = Math.min(Math.abs(ux) > 1e-6 ? (half * 0.75 + gap) / Math.abs(ux) : Infinity,
                           Math.abs(uy) > 1e-6 ? (half + gap) / Math.abs(uy) : Infinity);
        x = mx + ux * t;
        y = my + uy * t;
      }
      x = Math.min(Math.max(x, half), canvas.width - half);
      y = Math.min(Math.max(y, half), canvas.height - half);
      drawing.fillStyle = `rgb(${palette[3 * label.colour]}, ${palette[3 * label.colour + 1]}, ` +
                          `${palette[3 * label.colour + 2]})`;
      drawing.strokeText(label.letter, x, y);
      drawing.fillText(label.letter, x, y);
      drawn.push({ letter: label.letter, x, y, size });
    }
    return drawn;
  };

  return { setFonts, ready, cellAt, rowCells, findLabels, markerNear, writeRows, drawLabels };
})();
