// What the page gives and takes besides the screen, in headless Chromium: "Download picture",
// "Open picture" and the printed pages, each reached as a person would, through the page's own
// buttons and file chooser.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const zlib = require('node:zlib');
const {start, openPage, screenPixels, at, pagePoint, untilScreen, moveTo, clickAt,
  dragMouse, canvasOf} = require('./browser.js');

const BLACK = 0x000000;
const GREEN = 0x00AA00;
const RED = 0xAA0000;
const LINE_BUTTON = [32, 25];
const STORE_BUTTON = [156, 15];
const FETCH_BUTTON = [36, 25];
const KEEP_BUTTON = [32, 35];
const PRINT_BUTTON = [124, 5];
const START_PRINT_BUTTON = [164, 25];
// A place on the panel, so the program's pointer is off the canvas.
const OFF_CANVAS = [200, 20];

let session;
test.before(async () => { session = await start(); });
test.after(async () => { if (session) await session.stop(); });

// A PNG of 8-bit RGBA rows; pixel(x, y) gives [r, g, b, a].
function makePng(width, height, pixel) {
  const crcTable = new Int32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c;
  });
  const crc = (bytes) => {
    let c = -1;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
    return (c ^ -1) >>> 0;
  };
  const chunk = (type, data) => {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, 'latin1');
    data.copy(out, 8);
    out.writeUInt32BE(crc(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 6;  // RGBA
  const raw = Buffer.alloc(height * (1 + width * 4));
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x)
      Buffer.from(pixel(x, y)).copy(raw, y * (1 + width * 4) + 1 + x * 4);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
    chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

// The chunks of a PNG file, by type.
function pngChunks(bytes) {
  const chunks = {};
  for (let at = 8; at + 8 <= bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    chunks[type] = bytes.subarray(at + 8, at + 8 + length);
    at += 12 + length;
  }
  return chunks;
}

// Clicks the page's control and takes the file the browser downloads.
async function downloaded(page, selector) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(selector)]);
  const bytes = fs.readFileSync(await file.path());
  return {name: file.suggestedFilename(), bytes};
}

// A PNG decoded by the browser: its size and 0xRRGGBB per pixel, top row first.
async function decoded(page, bytes) {
  return page.evaluate(async (base64) => {
    const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([data], {type: 'image/png'}),
      {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const rgba = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const pixels = new Array(bitmap.width * bitmap.height);
    for (let i = 0; i < pixels.length; ++i)
      pixels[i] = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
    return {width: bitmap.width, height: bitmap.height, pixels};
  }, bytes.toString('base64'));
}

test('"Download picture" gives the canvas as a PNG, pixel for pixel', async () => {
  const {context, page, errors} = await openPage(session);
  try {
    // The Picture Store's Keep stays off: a downloaded picture is only the person's copy.
    await clickAt(page, ...LINE_BUTTON);
    await dragMouse(page, [20, 60], [260, 230]);
    await dragMouse(page, [10, 240], [280, 240]);
    await moveTo(page, ...OFF_CANVAS);
    await untilScreen(page, (p) => at(p, 140, 240) !== BLACK && at(p, 20, 60) !== BLACK,
      'the two lines');
    await page.waitForTimeout(300);  // the pointer's cross gone from the canvas
    const before = await screenPixels(page);
    const {name, bytes} = await downloaded(page, '#download-picture');
    assert.match(name, /^picture-\d{8}-\d{6}\.png$/);
    const header = pngChunks(bytes).IHDR;
    assert.deepEqual([header.readUInt32BE(0), header.readUInt32BE(4)], [288, 208]);
    const picture = await decoded(page, bytes);
    const now = await screenPixels(page);
    assert.deepEqual(canvasOf(now), canvasOf(before), 'the screen stayed as it was');
    assert.deepEqual(picture.pixels, canvasOf(now));
    assert.ok(picture.pixels.filter((p) => p !== BLACK).length > 400, 'the lines are in it');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// 100 x 50: as wide as the canvas, 144 rows high, centred 32 rows down. Left half red, the
// top right a green a little off the machine's, the bottom right transparent white (laid over
// colour 0, so black).
const OPENED_WIDTH = 100;
const OPENED_HEIGHT = 50;
function openedPixel(x, y) {
  if (x < 50) return [0xAA, 0, 0, 0xFF];
  if (y < 25) return [0x10, 0xB8, 0x08, 0xFF];
  return [0xFF, 0xFF, 0xFF, 0];
}
// The colour each canvas pixel must show: outside the fit colour 0; inside it, each canvas
// pixel repeats the source pixel it falls in.
function openedExpected(x, row) {
  const top = 32;
  if (row < top || row >= top + 144) return BLACK;
  const sx = Math.floor(x * OPENED_WIDTH / 288);
  const sy = Math.floor((row - top) * OPENED_HEIGHT / 144);
  const [r, g, b, a] = openedPixel(sx, sy);
  if (a === 0) return BLACK;
  return r === 0xAA ? RED : GREEN;
}

async function fetchPicture(page, name) {
  await clickAt(page, ...STORE_BUTTON);
  await clickAt(page, ...FETCH_BUTTON);
  await page.keyboard.type(name);
  await page.keyboard.press('Enter');
  await moveTo(page, ...OFF_CANVAS);
}

test('"Open picture" keeps a PNG as OPENED, fitted and in the 16 colours, for Fetch', async () => {
  const {context, page, errors} = await openPage(session);
  try {
    const png = makePng(OPENED_WIDTH, OPENED_HEIGHT, openedPixel);
    await page.setInputFiles('#open-picture', {name: 'house.png', mimeType: 'image/png', buffer: png});
    await page.waitForFunction(() => Daubster.stats.opened === 1, null, {timeout: 5000});
    assert.match(await page.textContent('#message'), /Fetch the picture OPENED from the Picture Store/);
    assert.equal(paintedCount(await screenPixels(page)), 0, 'the canvas is not touched');

    await fetchPicture(page, 'opened');
    const screen = await untilScreen(page, (p) => at(p, 10, 150) === RED, 'the picture fetched');
    const canvas = canvasOf(screen);
    const wrong = [];
    for (let row = 0; row < 208; ++row)
      for (let x = 0; x < 288; ++x)
        if (canvas[row * 288 + x] !== openedExpected(x, row)) wrong.push(`${x},${row}`);
    assert.deepEqual(wrong.slice(0, 10), [], `${wrong.length} pixels differ`);

    // A second one takes the next name; the first is kept.
    await page.setInputFiles('#open-picture', {name: 'house.png', mimeType: 'image/png', buffer: png});
    await page.waitForFunction(() => Daubster.stats.opened === 2, null, {timeout: 5000});
    assert.match(await page.textContent('#message'), /Fetch the picture OPENED2 /);
    const files = await page.evaluate(() => FS.readdir('/store').filter((n) => n.startsWith('`')).sort());
    assert.deepEqual(files, ['`OPENED', '`OPENED2']);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

function paintedCount(screen) {
  return canvasOf(screen).filter((p) => p !== BLACK).length;
}

// A photo-like gradient of the canvas's own size, so each canvas pixel is one image pixel.
function photoPixel(x, y) {
  const wave = 12 * Math.sin(x / 23) * Math.cos(y / 17);
  const clamp = (v) => Math.max(0, Math.min(255, Math.round(v)));
  if (y < 80) return [clamp(110 + y * 0.6 + wave), clamp(150 + y * 0.5), clamp(215 - y * 0.3), 0xFF];
  const depth = (y - 80) / 128;
  const tree = 0.5 + 0.5 * Math.sin(x / 31 + y / 41);
  return [clamp(60 + 70 * depth * tree + wave), clamp(120 + 50 * (1 - depth) - 30 * tree),
    clamp(40 + 25 * depth), 0xFF];
}

// The mean distance, over the canvas's 8 x 8 blocks, between the block's mean colour in the
// image and on the screen.
function meanBlockError(canvas) {
  let sum = 0;
  let blocks = 0;
  for (let by = 0; by < 26; ++by) {
    for (let bx = 0; bx < 36; ++bx) {
      const want = [0, 0, 0];
      const got = [0, 0, 0];
      for (let row = by * 8; row < by * 8 + 8; ++row) {
        for (let x = bx * 8; x < bx * 8 + 8; ++x) {
          const p = photoPixel(x, row);
          const c = canvas[row * 288 + x];
          const shown = [c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF];
          for (let i = 0; i < 3; ++i) { want[i] += p[i]; got[i] += shown[i]; }
        }
      }
      sum += Math.hypot(...want.map((w, i) => (w - got[i]) / 64));
      blocks += 1;
    }
  }
  return sum / blocks;
}

test('"Open picture" with "Photo colours" keeps a photo\'s colours in dots of the 16', async () => {
  const {context, page, errors} = await openPage(session);
  try {
    const png = makePng(288, 208, photoPixel);
    let shown = null;
    const errorOf = async (name) => {
      const before = JSON.stringify(shown);
      await fetchPicture(page, name);
      await untilScreen(page, (p) => at(p, 0, 249) !== BLACK &&
        JSON.stringify(canvasOf(p)) !== before, `${name} fetched`);
      await page.waitForTimeout(200);  // the whole picture drawn
      shown = canvasOf(await screenPixels(page));
      return meanBlockError(shown);
    };
    await page.setInputFiles('#open-picture', {name: 'park.png', mimeType: 'image/png', buffer: png});
    await page.waitForFunction(() => Daubster.stats.opened === 1, null, {timeout: 5000});
    await page.check('#open-dither');
    await page.setInputFiles('#open-picture', {name: 'park.png', mimeType: 'image/png', buffer: png});
    await page.waitForFunction(() => Daubster.stats.opened === 2, null, {timeout: 5000});
    assert.match(await page.textContent('#message'), /Fetch the picture OPENED2 /);
    const nearest = await errorOf('opened');
    const dithered = await errorOf('opened2');
    assert.ok(dithered * 5 < nearest, `mean block error ${dithered} dithered, ${nearest} nearest`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('"Open picture" refuses what is no PNG, or too large, in one line, keeping nothing', async () => {
  const {context, page, errors} = await openPage(session);
  try {
    const cases = [
      {name: 'notes.txt', buffer: Buffer.from('not a picture at all, just words'),
        says: /^notes\.txt is not a PNG file\.$/},
      // The header claims 30000 x 1: refused by its size before anything is decoded.
      {name: 'wide.png', buffer: (() => {
        const png = makePng(1, 1, () => [0, 0, 0, 255]);
        png.writeUInt32BE(30000, 16);
        return png;
      })(), says: /^wide\.png is 30000 x 1 pixels, more than can be opened/},
      {name: 'cut.png', buffer: makePng(40, 40, () => [255, 0, 0, 255]).subarray(0, 60),
        says: /^cut\.png is damaged or cut short\.$/},
    ];
    for (const {name, buffer, says} of cases) {
      await page.evaluate(() => { document.getElementById('message').textContent = ''; });
      await page.setInputFiles('#open-picture', {name, mimeType: 'image/png', buffer});
      await page.waitForFunction(() => document.getElementById('message').textContent !== '', null,
        {timeout: 5000});
      assert.match(await page.textContent('#message'), says, name);
    }
    assert.deepEqual(await page.evaluate(() => FS.readdir('/store').filter((n) => n.startsWith('`'))), []);
    assert.equal(await page.evaluate(() => Daubster.stats.opened), 0);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a print job becomes a page to print or download', async () => {
  const {context, page, errors} = await openPage(session);
  try {
    await clickAt(page, ...LINE_BUTTON);
    await dragMouse(page, [10, 150], [270, 150]);
    await clickAt(page, ...STORE_BUTTON);
    await clickAt(page, ...PRINT_BUTTON);
    await clickAt(page, ...START_PRINT_BUTTON);
    await page.waitForSelector('#printout-list li', {timeout: 30000});
    assert.equal(await page.isVisible('#printouts'), true);

    const {name, bytes} = await downloaded(page, '#printout-list a');
    assert.match(name, /^printout-\d{8}-\d{6}-1\.png$/);
    const chunks = pngChunks(bytes);
    assert.deepEqual([chunks.IHDR.readUInt32BE(0), chunks.IHDR.readUInt32BE(4)], [3060, 3960]);
    // 360 pixels to the inch, so it prints at the size of the paper.
    assert.deepEqual([chunks.pHYs.readUInt32BE(0), chunks.pHYs.readUInt32BE(4), chunks.pHYs[8]],
      [14173, 14173, 1]);
    // Where the ink is, found in the browser (the sheet has 12 million pixels).
    const sheet = await page.evaluate(async (base64) => {
      const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([data], {type: 'image/png'}));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const rgba = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      let ink = 0;
      let grey = 0;
      let top = Infinity, bottom = -1, left = Infinity, right = -1;
      for (let y = 0; y < bitmap.height; ++y) {
        for (let x = 0; x < bitmap.width; ++x) {
          const v = rgba[4 * (y * bitmap.width + x)];
          if (v !== 0 && v !== 255) ++grey;
          if (v !== 0) continue;
          ++ink;
          top = Math.min(top, y);
          bottom = Math.max(bottom, y);
          left = Math.min(left, x);
          right = Math.max(right, x);
        }
      }
      return {ink, grey, top, bottom, left, right};
    }, bytes.toString('base64'));
    assert.equal(sheet.grey, 0, 'black ink on white paper');
    // The canvas prints turned a quarter, its rows down the page: the line, a canvas row, is a
    // thin stroke of dots down the sheet, all its length, inside the margins.
    const JSON_SHEET = JSON.stringify(sheet);
    assert.ok(sheet.ink > 1000, `the line is printed: ${JSON_SHEET}`);
    assert.ok(sheet.bottom - sheet.top > 2000, `down the page: ${JSON_SHEET}`);
    assert.ok(sheet.right - sheet.left < 20, `one dot wide: ${JSON_SHEET}`);
    assert.ok(sheet.top >= 175 && sheet.left >= 85, 'nothing on the margins');

    // Print shows that page alone to the browser's printing.
    await page.evaluate(() => {
      window.print = () => { window.printedPage = document.getElementById('print-page').src; };
    });
    await page.click('#printout-list button');
    await page.waitForFunction(() => window.printedPage !== undefined);
    assert.equal(await page.evaluate(() => window.printedPage),
      await page.getAttribute('#printout-list a', 'href'));
    await page.emulateMedia({media: 'print'});
    assert.equal(await page.isVisible('#stage'), false);
    assert.equal(await page.isVisible('#print-page'), true);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// The screen as the page shows it: whether it lies whole inside its stage and the window, and
// whether its scale is the largest whole one the stage has room for.
async function screenFit(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('screen').getBoundingClientRect();
    const stage = document.getElementById('stage');
    const room = stage.getBoundingClientRect();
    const largest = Math.max(1, Math.floor(Math.min(room.width / 320, room.height / 250)));
    const inside = (box, outer) => box.left >= outer.left && box.top >= outer.top &&
      box.right <= outer.right && box.bottom <= outer.bottom;
    const window_ = {left: 0, top: 0, right: innerWidth, bottom: innerHeight};
    return {
      whole: inside(screen, room) && inside(screen, window_),
      scale: screen.width / 320,
      largest,
      stage: [room.width, room.height],
      screen: [screen.left, screen.top, screen.right, screen.bottom],
    };
  });
}

// Waits until the screen is shown whole at the largest whole scale (the page fits it as soon as
// its room changes, but not within the same event).
async function untilFitted(page, what) {
  const end = Date.now() + 3000;
  for (;;) {
    const fit = await screenFit(page);
    if (fit.whole && fit.scale === fit.largest) return;
    if (Date.now() > end) assert.fail(`${what}: the screen is not fitted: ${JSON.stringify(fit)}`);
    await page.waitForTimeout(50);
  }
}

test('after a print the screen is fitted again, whole, and its panel answers', async () => {
  const {context, page, errors} = await openPage(session);
  try {
    await clickAt(page, ...STORE_BUTTON);
    await clickAt(page, ...PRINT_BUTTON);
    await clickAt(page, ...START_PRINT_BUTTON);
    await page.waitForSelector('#printout-list li', {timeout: 30000});
    await untilFitted(page, 'with the printouts shown');
    // The printouts lie below the screen, not over it.
    const list = await page.locator('#printouts').boundingBox();
    const screen = await page.locator('#screen').boundingBox();
    assert.ok(list.y >= screen.y + screen.height, 'the printouts are below the screen');

    // Store, where a child sees it, is the screen's, and presses Store: Keep then keeps.
    const store = await pagePoint(page, ...STORE_BUTTON);
    assert.equal(await page.evaluate(({x, y}) => document.elementFromPoint(x, y).id, store),
      'screen');
    await clickAt(page, ...STORE_BUTTON);
    await clickAt(page, ...KEEP_BUTTON);
    await page.keyboard.type('printed');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => Daubster.stats.saves > 0, null, {timeout: 5000});

    // Whenever the room changes, the screen is fitted to it again.
    for (const [width, height] of [[700, 560], [1000, 900], [560, 480], [800, 700]]) {
      await page.setViewportSize({width, height});
      await untilFitted(page, `in ${width} x ${height}`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
