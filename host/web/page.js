// The page around the machine: it shows the frames the web host hands over, turns the
// page's events into calls of the host (web_host.cpp), wakes the machine when they come,
// and owns full screen, pointer lock, the disk folder, the leave prompt, the picture's
// download and opening, and the printed pages.
'use strict';

const SCREEN_WIDTH = 320;
const SCREEN_HEIGHT = 250;
const BUTTON_LEFT = 2;
const BUTTON_RIGHT = 1;
const BELL_FLASH_MS = 100;
// The canvas: its top row is the screen's top row. Its size is the program's
// (common/canvas_geometry.h), which a test holds these to.
const CANVAS_WIDTH = 288;
const CANVAS_HEIGHT = 208;
// What "Open picture" takes, as the desktop's importer does (host/picture_png).
const PNG_SIGNATURE = [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A];
const STRIP_BYTES = 4 << 20;
// A printed page is drawn at 360 pixels to the inch.
const PAGE_PIXELS_PER_METRE = Math.floor(360 * 10000 / 254);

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
  const stats = {firstFrameMs: null, frames: 0, saves: 0, opened: 0, printouts: 0, rescued: 0};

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

  // The largest whole scale at which the screen fits its stage. The stage's size is taken to
  // the fraction of a pixel (clientHeight rounds it, and may round up).
  function fit() {
    const room = stage.getBoundingClientRect();
    const width = room.width;
    const height = room.height;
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

  // Closing or reloading the tab asks first while the program runs.
  window.addEventListener('beforeunload', (event) => {
    if (!running) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // As the page goes, the canvas is kept in local storage, which writes at once (the page's
  // folder is saved later, too late for a closing page); the next start puts it in RESCUED.
  const RESCUE_KEY = 'daubster-rescued';
  window.addEventListener('pagehide', () => {
    if (!running && !ended) return;
    const at = Module._web_rescue_take();
    if (!at) return;
    const bytes = HEAPU8.subarray(at, at + Module._web_rescue_bytes());
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    try {
      localStorage.setItem(RESCUE_KEY, btoa(text));
    } catch (error) {
      console.log(`daubster: the picture on the canvas could not be kept (${error.message})`);
    }
  });

  // The canvas the last page left, into RESCUED on drive C:.
  function keepRescued() {
    let text = null;
    try {
      text = localStorage.getItem(RESCUE_KEY);
    } catch (error) {
      return;
    }
    if (!text) return;
    const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const at = Module._malloc(bytes.length);
    HEAPU8.set(bytes, at);
    const kept = Module._web_rescue_keep(at, bytes.length);
    Module._free(at);
    const answer = Module.UTF8ToString(Module._web_rescue_answer());
    if (kept) {
      localStorage.removeItem(RESCUE_KEY);
      stats.rescued += 1;
      saveDisk();
      notice(`The picture left on the canvas last time is kept as ${answer} in the catalogue ` +
        'RESCUED: choose it with New cat. and Fetch it.', 15000);
    } else {
      notice(`The picture left on the canvas last time could not be kept (${answer}).`, 10000);
    }
  }

  // The stage's room changes with the window, with full screen, and when the printouts
  // appear below it and take their share: whatever the cause, the screen is fitted again.
  new ResizeObserver(fit).observe(stage);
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

  let noticeTimer = null;
  function notice(text, ms = 6000) {
    console.log(`daubster: ${text}`);
    message.textContent = text;
    message.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { if (!ended) message.hidden = true; }, ms);
  }

  function stamp() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return `${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-` +
      `${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}`;
  }

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // "Download picture": the canvas as it shows now, in the colours on show.
  function downloadPicture() {
    if (stats.firstFrameMs === null) return;
    const out = document.createElement('canvas');
    out.width = CANVAS_WIDTH;
    out.height = CANVAS_HEIGHT;
    out.getContext('2d').putImageData(image, 0, 0, 0, 0, CANVAS_WIDTH, CANVAS_HEIGHT);
    out.toBlob((blob) => {
      if (blob) download(blob, `picture-${stamp()}.png`);
      else notice('The picture could not be made into a PNG.');
    }, 'image/png');
  }

  function isPng(bytes) {
    return bytes.length >= 24 && PNG_SIGNATURE.every((b, i) => bytes[i] === b);
  }

  // "Open picture": the browser decodes the PNG and hands it to the host in strips of rows,
  // which fits it into the canvas as the desktop's importer does and keeps it in drive C:
  // under a name the child fetches.
  async function openPicture(file, dithered) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (!isPng(bytes)) {
      notice(`${file.name} is not a PNG file.`);
      return;
    }
    const view = new DataView(bytes.buffer);
    const width = view.getUint32(16);
    const height = view.getUint32(20);
    const answer = () => Module.UTF8ToString(Module._web_open_answer());
    const strip = Math.max(1, Math.min(height, Math.floor(STRIP_BYTES / (4 * Math.max(1, width)))));
    // Refused by its size before it is decoded. The strip stays where it is while the image
    // is read (HEAPU8 follows the memory if it grows).
    const at = Module._web_open_begin(width, height, strip);
    if (!at) {
      notice(`${file.name} ${answer()}`);
      return;
    }
    let bitmap;
    try {
      bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
        {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
    } catch (error) {
      notice(`${file.name} is damaged or cut short.`);
      return;
    }
    const rows = new OffscreenCanvas(width, strip);
    const context2d = rows.getContext('2d', {willReadFrequently: true});
    for (let y = 0; y < height; y += strip) {
      const count = Math.min(strip, height - y);
      context2d.clearRect(0, 0, width, strip);
      context2d.drawImage(bitmap, 0, y, width, count, 0, 0, width, count);
      HEAPU8.set(context2d.getImageData(0, 0, width, count).data, at);
      Module._web_open_rows(count);
    }
    bitmap.close();
    if (!Module._web_open_finish(dithered ? 1 : 0)) {
      notice(answer(), 10000);
      return;
    }
    stats.opened += 1;
    saveDisk();
    notice(`Fetch the picture ${answer()} from the Picture Store to see it.`, 15000);
  }

  // CRC-32 of PNG chunks.
  const CRC_TABLE = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  })();
  function crc32(bytes) {
    let c = 0xFFFFFFFF;
    for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }

  // The page's PNG with its resolution recorded after the header, so it prints at its size.
  async function withResolution(blob) {
    const png = new Uint8Array(await blob.arrayBuffer());
    const chunk = new Uint8Array(4 + 4 + 9 + 4);
    const view = new DataView(chunk.buffer);
    view.setUint32(0, 9);
    chunk.set([0x70, 0x48, 0x59, 0x73], 4);  // pHYs
    view.setUint32(8, PAGE_PIXELS_PER_METRE);
    view.setUint32(12, PAGE_PIXELS_PER_METRE);
    chunk[16] = 1;  // per metre
    view.setUint32(17, crc32(chunk.subarray(4, 17)));
    const header = 8 + 25;  // the signature and the header chunk
    return new Blob([png.subarray(0, header), chunk, png.subarray(header)], {type: 'image/png'});
  }

  const printouts = document.getElementById('printouts');
  const printoutList = document.getElementById('printout-list');
  const printPage = document.getElementById('print-page');

  function printOne(url) {
    printPage.onload = () => {
      printPage.onload = null;
      window.print();
    };
    printPage.src = url;
  }

  // A print job's page (one byte a pixel, 1 ink) becomes a PNG shown beside the screen.
  function printed(ink, width, height) {
    const sheet = document.createElement('canvas');
    sheet.width = width;
    sheet.height = height;
    const context2d = sheet.getContext('2d');
    const paper = context2d.createImageData(width, height);
    const pixels = new Uint32Array(paper.data.buffer);
    for (let i = 0; i < pixels.length; ++i) pixels[i] = ink[i] ? 0xFF000000 : 0xFFFFFFFF;
    context2d.putImageData(paper, 0, 0);
    const number = ++stats.printouts;
    sheet.toBlob(async (blob) => {
      if (!blob) {
        notice('The printed page could not be made into a PNG.');
        return;
      }
      const url = URL.createObjectURL(await withResolution(blob));
      const item = document.createElement('li');
      const thumbnail = document.createElement('img');
      thumbnail.src = url;
      thumbnail.alt = `Printout ${number}`;
      const print = document.createElement('button');
      print.type = 'button';
      print.textContent = 'Print';
      print.addEventListener('click', (event) => {
        event.currentTarget.blur();
        printOne(url);
      });
      const save = document.createElement('a');
      save.href = url;
      save.download = `printout-${stamp()}-${number}.png`;
      save.textContent = 'Download page';
      item.append(thumbnail, print, save);
      printoutList.append(item);
      printouts.hidden = false;
      notice(`Printout ${number} is ready below the picture.`);
    }, 'image/png');
  }

  document.getElementById('download-picture').addEventListener('click', (event) => {
    event.currentTarget.blur();
    downloadPicture();
  });
  const openInput = document.getElementById('open-picture');
  let opening = false;
  openInput.addEventListener('change', () => {
    const file = openInput.files[0];
    openInput.value = '';  // the same file may be chosen again
    openInput.blur();
    if (!file) return;
    if (!running) {
      notice('Daubster is not running: reload the page to open a picture.');
      return;
    }
    if (opening) {
      notice('A picture is being opened: wait a moment and choose it again.');
      return;
    }
    opening = true;
    openPicture(file, document.getElementById('open-dither').checked)
      .catch((error) => notice(`${file.name} could not be opened (${error.message}).`))
      .finally(() => { opening = false; });
  });

  // Kept by the browser once opened, the page starts again with no server (service-worker.js).
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('service-worker.js').catch((error) =>
      console.log(`daubster: the page will not start without its server (${error.message})`));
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
      keepRescued();
      running = true;
      Module.callMain([]);
    });
  }

  return {showFrame, sleep, setCaptured, bell, finished, saveDisk, printed, start, stats};
})();

var Module = {
  canvas: document.getElementById('screen'),
  onRuntimeInitialized() {
    Daubster.start();
  },
  print(text) { console.log(text); },
  printErr(text) { console.error(text); },
};
