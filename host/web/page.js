// The page around the machine: it shows the frames the web host hands over, turns the
// page's events into calls of the host (web_host.cpp), wakes the machine when they come,
// and owns full screen, pointer lock, the disk folder and the leave prompt.
'use strict';

const SCREEN_WIDTH = 320;
const SCREEN_HEIGHT = 250;
const BUTTON_LEFT = 2;
const BUTTON_RIGHT = 1;
const BELL_FLASH_MS = 100;

const Daubster = (() => {
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const message = document.getElementById('message');
  const context = canvas.getContext('2d', {alpha: false});
  const image = context.createImageData(SCREEN_WIDTH, SCREEN_HEIGHT);
  let scale = 1;
  let running = false;
  let ended = false;
  let wake = null;  // ends the machine's current wait
  let captureWanted = false;
  let lockFailed = false;  // the browser refused the lock: clicks go on as clicks
  let restX = 0;  // motion not yet a whole screen pixel, while captured
  let restY = 0;
  const stats = {firstFrameMs: null, frames: 0, saves: 0};

  function sleep(ms) {
    return new Promise((resolve) => {
      let cancel = null;
      const done = () => {
        if (wake !== done) return;
        wake = null;
        if (cancel) cancel();
        resolve();
      };
      wake = done;
      const timer = setTimeout(done, Math.max(0, Math.ceil(ms)));
      cancel = () => clearTimeout(timer);
    });
  }

  function wakeUp() {
    Module._web_woken();
    if (wake) wake();
  }

  function fit() {
    const width = stage.clientWidth;
    const height = stage.clientHeight;
    scale = Math.max(1, Math.floor(Math.min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT)));
    canvas.style.width = `${SCREEN_WIDTH * scale}px`;
    canvas.style.height = `${SCREEN_HEIGHT * scale}px`;
  }

  function showFrame(rgba, screenRgb) {
    image.data.set(rgba);
    context.putImageData(image, 0, 0);
    const colour = `#${screenRgb.toString(16).padStart(6, '0')}`;
    if (stage.style.backgroundColor !== colour) stage.style.backgroundColor = colour;
    stats.frames += 1;
    if (stats.firstFrameMs === null) stats.firstFrameMs = performance.now();
  }

  function locked() {
    return document.pointerLockElement === stage;
  }

  function showPointer() {
    // While the program wants the mouse but does not have it, the person must see it.
    stage.classList.toggle('pointer-shown', ended || (captureWanted && !locked()));
  }

  function requestLock() {
    try {
      const result = stage.requestPointerLock();
      if (result && result.catch) result.catch(() => { lockFailed = true; showPointer(); });
    } catch (error) {
      lockFailed = true;
    }
  }

  function setCaptured(on) {
    captureWanted = on;
    lockFailed = false;
    restX = 0;
    restY = 0;
    if (on) requestLock();
    else if (locked()) document.exitPointerLock();
    showPointer();
  }

  function bell() {
    stage.classList.add('bell');
    setTimeout(() => stage.classList.remove('bell'), BELL_FLASH_MS);
  }

  function finished(status) {
    running = false;
    ended = true;
    if (locked()) document.exitPointerLock();
    message.textContent = 'Daubster has finished. Reload the page to paint again.';
    message.hidden = false;
    showPointer();
    console.log(`daubster: finished with status ${status}`);
  }

  // Where an event is on the screen, in screen pixels from the top left (the host clamps).
  function tellPosition(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * SCREEN_WIDTH / box.width);
    const y = Math.floor((event.clientY - box.top) * SCREEN_HEIGHT / box.height);
    Module._web_pointer_at(x, y);
  }

  function tellMotion(event) {
    restX += event.movementX / scale;
    restY += event.movementY / scale;
    const dx = Math.trunc(restX);
    const dy = Math.trunc(restY);
    restX -= dx;
    restY -= dy;
    if (dx !== 0 || dy !== 0) Module._web_pointer_motion(dx, dy);
  }

  // A touch or pen contact is the left button; of a mouse, the left and right buttons.
  function buttonOf(event) {
    if (event.pointerType !== 'mouse') return BUTTON_LEFT;
    if (event.button === 0) return BUTTON_LEFT;
    if (event.button === 2) return BUTTON_RIGHT;
    return 0;
  }

  stage.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    if (!running || !event.isPrimary && event.pointerType !== 'mouse') return;
    if (captureWanted && !locked() && !lockFailed) {
      // The click only takes the mouse back: the program's pointer is not where it was.
      requestLock();
      return;
    }
    stage.setPointerCapture(event.pointerId);
    if (!locked()) tellPosition(event);
    const button = buttonOf(event);
    if (button !== 0) Module._web_button(button, 1);
    wakeUp();
  });

  stage.addEventListener('pointermove', (event) => {
    if (!running || !event.isPrimary && event.pointerType !== 'mouse') return;
    if (locked()) tellMotion(event);
    else tellPosition(event);
    wakeUp();
  });

  const release = (event) => {
    if (!running || !event.isPrimary && event.pointerType !== 'mouse') return;
    if (!locked() && event.type === 'pointerup') tellPosition(event);
    const button = event.type === 'pointercancel' ? BUTTON_LEFT | BUTTON_RIGHT : buttonOf(event);
    if (button !== 0) Module._web_button(button, 0);
    wakeUp();
  };
  stage.addEventListener('pointerup', release);
  stage.addEventListener('pointercancel', release);
  stage.addEventListener('contextmenu', (event) => event.preventDefault());

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else stage.requestFullscreen().catch(() => {});
  }
  document.getElementById('full-screen').addEventListener('click', (event) => {
    event.currentTarget.blur();  // so Enter and Space reach the program, not the button
    toggleFullscreen();
  });
  document.addEventListener('fullscreenchange', () => {
    // Leaving full screen lets the mouse go.
    if (!document.fullscreenElement && locked()) document.exitPointerLock();
    fit();
  });
  document.addEventListener('pointerlockchange', showPointer);

  // Keys the browser would otherwise act on (scrolling, moving focus, going back).
  const KEPT_KEYS = new Set(['Tab', 'Backspace', 'Enter', 'Escape', ' ', 'ArrowUp', 'ArrowDown',
    'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End', 'F1', 'F3', 'F5', 'F6', 'F7',
    'F10']);

  window.addEventListener('keydown', (event) => {
    if (event.code === 'F11' || event.key === 'F11') {
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    if (!running) return;
    if (KEPT_KEYS.has(event.key) || (event.key.length === 1 && !event.ctrlKey && !event.metaKey))
      event.preventDefault();
    Module.ccall('web_key_down', null, ['string', 'string', 'number', 'number', 'number'],
      [event.key, event.code, event.ctrlKey, event.altKey, event.metaKey]);
    wakeUp();
  });
  window.addEventListener('keyup', (event) => {
    if (!running) return;
    Module.ccall('web_key_up', null, ['string'], [event.code]);
    wakeUp();
  });
  window.addEventListener('blur', () => {
    if (!running) return;
    Module._web_focus_lost();
    wakeUp();
  });

  // Closing or reloading the tab asks first while the program runs: the picture on the
  // canvas would be lost.
  window.addEventListener('beforeunload', (event) => {
    if (!running) return;
    event.preventDefault();
    event.returnValue = '';
  });

  window.addEventListener('resize', fit);
  fit();

  // Drive C: is /store, kept in the browser's storage. Each save copies what changed; a save
  // asked for while one is under way follows it.
  const STORE = '/store';
  let saving = false;
  let saveAgain = false;
  let storage = true;
  function saveDisk() {
    if (!storage) return;
    if (saving) {
      saveAgain = true;
      return;
    }
    saving = true;
    stats.saves += 1;
    FS.syncfs(false, (error) => {
      saving = false;
      if (error) notice('Pictures could not be saved in this browser\'s storage.');
      if (saveAgain) {
        saveAgain = false;
        saveDisk();
      }
    });
  }

  function notice(text) {
    console.error(`daubster: ${text}`);
    message.textContent = text;
    message.hidden = false;
    setTimeout(() => { if (!ended) message.hidden = true; }, 6000);
  }

  function start() {
    FS.mkdir(STORE);
    FS.mount(IDBFS, {}, STORE);
    FS.syncfs(true, (error) => {
      if (error) {
        // The program still runs; its pictures last only while the page is open.
        storage = false;
        notice('This browser keeps no storage for the page: pictures last only until it closes.');
      }
      running = true;
      Module.callMain([]);
    });
  }

  return {showFrame, sleep, setCaptured, bell, finished, saveDisk, start, stats};
})();

var Module = {
  canvas: document.getElementById('screen'),
  onRuntimeInitialized() {
    Daubster.start();
  },
  print(text) { console.log(text); },
  printErr(text) { console.error(text); },
};
