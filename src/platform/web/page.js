// The page around the program (emscripten --pre-js): the URL's parameters as the command line,
// the queue of keys from the keyboard and the on-screen keys, the canvas the picture is drawn
// into, and the messages the program writes.
//
// Scripting (tests, automation): window.uranusFinder.idle(n) queues n polls that find no key, as
// a script's "idle n"; uranusFinder.waitForInput() resolves when the program waits for input and
// every queued entry is used. With window.uranusFinderOptions = { hold: true } set before the
// page loads, a poll waits for a queued entry instead of its time slot, so the animation moves on
// only as far as the keys and idle entries take it.

(function () {
  'use strict';
  const options = window.uranusFinderOptions || {};
  const hold = Boolean(options.hold);

  // The command line: ?start=now&mirror&step-hours=0.5 is --start now --mirror --step-hours 0.5.
  // With ?night the page's own keys turn red too.
  const args = [];
  for (const [name, value] of new URLSearchParams(window.location.search)) {
    if (name === 'night') document.body.classList.add('night');
    args.push('--' + name);
    if (value !== '') args.push(value);
  }
  Module.arguments = args;

  const messages = document.getElementById('messages');
  const say = (text) => {
    messages.textContent += text + '\n';
    messages.hidden = false;
  };
  Module.print = say;
  Module.printErr = say;
  Module.ufEnded = (status) => {
    say(status === 0 ? 'The chart has ended. Reload the page to start again.'
                     : 'The chart has ended (status ' + status + '). Reload the page to start again.');
  };

  // The queue: { code } for a key press (a character's code 0-255, or 256 + the identifying
  // character of a key without one), { idle: n } for n polls that find no key.
  const queue = [];
  let wake = null;       // resolves the program's wait for an entry
  let waiters = [];      // waitForInput() promises
  const settleWaiters = () => {
    const ready = waiters;
    waiters = [];
    ready.forEach((resolve) => resolve());
  };
  const push = (entry) => {
    queue.push(entry);
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  };
  const arrival = () => new Promise((resolve) => {
    wake = resolve;
    settleWaiters();
  });

  Module.ufReadKey = async () => {
    paced = false;  // a wait for a key starts the pacing afresh
    for (;;) {
      while (queue.length > 0 && queue[0].idle !== undefined) queue.shift();
      if (queue.length > 0) return queue.shift().code;
      await arrival();
    }
  };

  // This pass's slot ends one period after the previous one; a pass that fell behind by more
  // than a period starts a new series of slots instead of hurrying to catch up.
  let paced = false;
  let deadline = 0;
  Module.ufPollKey = async (periodMs) => {
    const now = performance.now();
    if (!paced || now > deadline + periodMs) deadline = now;
    deadline += periodMs;
    paced = true;
    if (hold) {
      while (queue.length === 0) await arrival();
    } else {
      const left = deadline - performance.now();
      if (left > 0) await new Promise((resolve) => setTimeout(resolve, left));
    }
    if (queue.length === 0) return -1;
    const entry = queue[0];
    if (entry.idle !== undefined) {
      if (--entry.idle <= 0) queue.shift();
      return -1;
    }
    queue.shift();
    return entry.code;
  };

  // The picture: colour indices through the palette into the canvas, one canvas pixel each.
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(640, 480);
  const pixels = new Uint32Array(image.data.buffer);
  const colours = new Uint32Array(16);
  // Draws the rectangle (x, y, width, height) of the 640x480 indices.
  Module.ufPresent = (indices, palette, x, y, width, height) => {
    for (let i = 0; i < 16; ++i) {  // RGBA bytes in memory order, as ImageData holds them
      colours[i] = (255 << 24 | palette[3 * i + 2] << 16 | palette[3 * i + 1] << 8 |
                    palette[3 * i]) >>> 0;
    }
    for (let row = y; row < y + height; ++row) {
      for (let i = row * 640 + x, end = i + width; i < end; ++i) {
        pixels[i] = colours[indices[i] & 15];
      }
    }
    context.putImageData(image, 0, 0, x, y, width, height);
  };

  // Square pixels as large as the page allows: a whole number of device pixels each when there
  // are at least two, otherwise the exact fit.
  const fit = () => {
    const keys = document.getElementById('keys');
    const width = window.innerWidth;
    const height = window.innerHeight - keys.offsetHeight;
    const ratio = window.devicePixelRatio || 1;
    let scale = Math.max(Math.min(width / 640, height / 480), 0.25);
    const device = Math.floor(scale * ratio);
    if (device >= 2) scale = device / ratio;
    canvas.style.width = 640 * scale + 'px';
    canvas.style.height = 480 * scale + 'px';
  };
  window.addEventListener('resize', fit);
  window.addEventListener('load', fit);
  fit();

  // Keys as the window gives them.
  const named = { Escape: 27, Enter: 13, Backspace: 8, Tab: 9 };
  const extended = {
    ArrowUp: '8', ArrowDown: '2', ArrowLeft: '4', ArrowRight: '6', Home: '7', End: '1',
    PageUp: '9', PageDown: '3', Insert: '0', Delete: '.', F1: '!', F2: '@', F3: '#', F4: '$',
    F6: '^', F7: '&', F8: '*', F9: '(', F10: ')',
  };  // F5, F11 and F12 stay the browser's: reload, full screen, developer tools
  const pushText = (text) => {
    for (const c of text) {
      const code = c.codePointAt(0);
      if ((code >= 32 && code < 127) || (code >= 0xA0 && code <= 0xFF)) push({ code });
    }
  };
  const typeBox = document.getElementById('type-box');
  document.addEventListener('keydown', (event) => {
    if (event.isComposing || event.key === 'Unidentified' || event.key === 'Process') return;
    if (event.ctrlKey || event.metaKey || (event.altKey && !event.getModifierState('AltGraph'))) {
      return;
    }
    if (event.key in named) {
      push({ code: named[event.key] });
    } else if (event.key in extended) {
      push({ code: 256 + extended[event.key].charCodeAt(0) });
    } else if ([...event.key].length === 1) {
      pushText(event.key);
    } else {
      return;
    }
    event.preventDefault();
  });
  // A phone's own keyboard (the ⌨ key) types into a hidden box: its text arrives as input.
  typeBox.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'deleteContentBackward') {
      push({ code: 8 });
    } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      push({ code: 13 });
    } else if (event.data) {
      pushText(event.data);
    }
    event.preventDefault();
  });

  // At the eyepiece the screen must stay on: a wake lock while the page is shown, asked for at
  // the first key or touch (browsers grant it only then) and again when the page is shown anew.
  let wakeLock = null;
  const keepAwake = async () => {
    if (wakeLock === null && navigator.wakeLock && document.visibilityState === 'visible') {
      try {
        wakeLock = await navigator.wakeLock.request('screen');
        wakeLock.addEventListener('release', () => { wakeLock = null; });
      } catch {
        wakeLock = null;  // refused (power saving, no secure context): the screen may dim
      }
    }
  };
  document.addEventListener('keydown', keepAwake);
  document.addEventListener('pointerdown', keepAwake);
  document.addEventListener('visibilitychange', keepAwake);

  // The on-screen keys: data-key is the key's text, or data-code its code.
  for (const button of document.querySelectorAll('#keys button')) {
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();  // keep the focus, and no second click on touch screens
      if (button.id === 'keyboard') {
        typeBox.focus();
      } else if (button.id === 'full-screen') {
        if (document.fullscreenElement) {
          document.exitFullscreen();
        } else if (document.documentElement.requestFullscreen) {
          document.documentElement.requestFullscreen().catch(() => {});
        }
      } else if (button.id === 'pad-toggle') {
        document.body.classList.toggle('pad-shown');
        fit();
      } else if (button.dataset.code !== undefined) {
        push({ code: Number(button.dataset.code) });
      } else {
        pushText(button.dataset.key);
      }
    });
  }

  window.uranusFinder = {
    idle: (polls) => {
      if (polls > 0) push({ idle: polls });
    },
    waitForInput: () => new Promise((resolve) => {
      if (wake && queue.length === 0) {
        resolve();
      } else {
        waiters.push(resolve);
      }
    }),
  };
})();
