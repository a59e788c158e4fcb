// The observer's equipment on the page (emscripten --pre-js, beside page.js): the telescopes,
// eyepieces, Barlows and cameras of the settings file kept in the browser's storage, shown under
// "Tonight & more" in a small form to add, change, remove and choose them. The program reads them
// from the settings file as it always does ([[telescope]] ... tables, default_telescope ...
// keys); a change is kept and the page opened again with it. The URL's ?telescope=, ?eyepiece=,
// ?barlow=, ?camera= and ?camera-rotation= choose for one visit, as on the command line.
(function () {
  'use strict';
  // The key page.js keeps the settings file under.
  const settingsKey = 'uranus-finder/config.toml';
  const storage = (() => {
    try {
      return window.localStorage;
    } catch {
      return null;
    }
  })();
  const kinds = {
    telescope: [['name', 'text'], ['focal_length_mm', 'number'], ['aperture_mm', 'number'],
                ['mirror', 'flag'], ['south_up', 'flag'], ['zenith_up', 'flag']],
    eyepiece: [['name', 'text'], ['focal_length_mm', 'number'], ['apparent_field_deg', 'number'],
               ['field_stop_mm', 'optional']],
    barlow: [['name', 'text'], ['factor', 'number']],
    camera: [['name', 'text'], ['width_px', 'whole'], ['height_px', 'whole'], ['pixel_um', 'number'],
             ['binning', 'optional'], ['rotation_deg', 'optional']],
  };

  // The settings text: its keys (the lines before the first table) and its tables, read as the
  // settings file writes them (a value a line: a string, a number, true or false).
  const readValue = (text) => {
    const t = text.trim();
    if (t.startsWith('"')) {
      let out = '';
      for (let k = 1; k < t.length; ++k) {
        if (t[k] === '\\') out += t[++k];
        else if (t[k] === '"') break;
        else out += t[k];
      }
      return out;
    }
    const bare = t.replace(/\s*#.*$/, '');
    if (bare === 'true' || bare === 'false') return bare === 'true';
    return Number(bare);
  };
  const parse = (text) => {
    const lines = (text || '').split('\n');
    const first = lines.findIndex((line) => /^\s*\[\[/.test(line));
    const keys = first < 0 ? lines : lines.slice(0, first);
    const tables = [];
    for (const line of first < 0 ? [] : lines.slice(first)) {
      const header = /^\s*\[\[\s*([a-z]+)\s*\]\]/.exec(line);
      if (header) {
        tables.push({ kind: header[1], values: {} });
      } else if (tables.length > 0) {
        const pair = /^\s*([a-z_]+)\s*=\s*(.*)$/.exec(line);
        if (pair) tables[tables.length - 1].values[pair[1]] = readValue(pair[2]);
      }
    }
    return { keys, tables };
  };
  const tomlString = (s) => '"' + String(s).replace(/\\/g, '\\\\').replace(/"/g, '\\"') + '"';
  const write = ({ keys, tables }) => {
    let text = keys.join('\n').replace(/\n*$/, '\n');
    for (const { kind, values } of tables) {
      text += `\n[[${kind}]]\n`;
      for (const [key] of kinds[kind] || []) {
        const v = values[key];
        if (v === undefined || v === '') continue;
        text += `${key} = ${typeof v === 'string' ? tomlString(v) : String(v)}\n`;
      }
    }
    return text;
  };
  const chosen = (keys, kind) => {
    const line = keys.find((l) => new RegExp(`^\\s*default_${kind}\\s*=`).test(l));
    return line ? readValue(line.replace(/^[^=]*=/, '')) : null;
  };
  const choose = (keys, kind, name) => {
    const others = keys.filter((l) => !new RegExp(`^\\s*default_${kind}\\s*=`).test(l));
    if (name !== null) others.push(`default_${kind} = ${tomlString(name)}`);
    return others;
  };

  const keep = (settings) => {
    try {
      storage.setItem(settingsKey, write(settings));
    } catch {
      window.alert('This browser keeps no settings for the page (its storage is refused or full).');
      return;
    }
    window.location.reload();
  };

  const build = () => {
    const panel = document.getElementById('tonight');
    if (!panel || !storage) return;
    const box = document.createElement('details');
    box.id = 'equipment';
    const summary = document.createElement('summary');
    summary.textContent = 'My equipment';
    box.append(summary);
    const settings = parse(storage.getItem(settingsKey));
    for (const kind of Object.keys(kinds)) {
      const section = document.createElement('div');
      const heading = document.createElement('div');
      const inUse = chosen(settings.keys, kind);
      heading.textContent = kind[0].toUpperCase() + kind.slice(1) + 's' +
                            (inUse ? ` (in use: ${inUse})` : '');
      section.append(heading);
      settings.tables.forEach((table, index) => {
        if (table.kind !== kind) return;
        const row = document.createElement('div');
        row.className = 'equipment-row';
        const label = document.createElement('span');
        label.textContent = kinds[kind].map(([key]) => table.values[key])
          .filter((v) => v !== undefined && v !== false).map(String).join(', ') + ' ';
        const button = (text, action) => {
          const b = document.createElement('button');
          b.textContent = text;
          b.addEventListener('click', action);
          row.append(b);
        };
        row.append(label);
        const name = table.values.name;
        if (inUse === name) {
          button('Stop using', () => keep({ keys: choose(settings.keys, kind, null), tables: settings.tables }));
        } else {
          button('Use', () => keep({ keys: choose(settings.keys, kind, name), tables: settings.tables }));
        }
        button('Change', () => fill(form, kind, table.values, index));
        button('Remove', () => {
          const tables = settings.tables.filter((t, k) => k !== index);
          const keys = inUse === name ? choose(settings.keys, kind, null) : settings.keys;
          keep({ keys, tables });
        });
        section.append(row);
      });
      const form = document.createElement('form');
      form.dataset.kind = kind;
      for (const [key, type] of kinds[kind]) {
        const field = document.createElement('label');
        const input = document.createElement('input');
        input.name = key;
        if (type === 'flag') input.type = 'checkbox';
        else if (type !== 'text') input.inputMode = 'decimal';
        if (type === 'text' || type === 'number' || type === 'whole') input.required = true;
        field.append(key.replace(/_/g, ' ') + ' ', input);
        form.append(field);
      }
      const save = document.createElement('button');
      save.type = 'submit';
      save.textContent = 'Add ' + kind;
      form.append(save);
      form.addEventListener('submit', (event) => {
        event.preventDefault();
        const values = {};
        for (const [key, type] of kinds[kind]) {
          const input = form.elements[key];
          if (type === 'flag') values[key] = input.checked;
          else if (type === 'text') values[key] = input.value.trim();
          else if (input.value.trim() !== '') values[key] = Number(input.value);
        }
        const tables = settings.tables.slice();
        const index = form.dataset.index === undefined ? -1 : Number(form.dataset.index);
        if (index >= 0) tables[index] = { kind, values };
        else tables.push({ kind, values });
        keep({ keys: settings.keys, tables });
      });
      section.append(form);
      box.append(section);
    }
    const licences = panel.querySelector('details');
    panel.insertBefore(box, licences);
  };
  // The form filled with a table's values: saving it changes that table.
  const fill = (form, kind, values, index) => {
    for (const [key, type] of kinds[kind]) {
      const input = form.elements[key];
      if (type === 'flag') input.checked = Boolean(values[key]);
      else input.value = values[key] === undefined ? '' : String(values[key]);
    }
    form.dataset.index = String(index);
    form.querySelector('button[type=submit]').textContent = 'Change ' + kind;
  };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', build);
  else build();
  window.uranusFinderEquipment = { parse, write };
})();
