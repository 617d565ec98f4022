// The page in headless Chromium, driven by real input events (mouse, keys, touch) as a child
// would use it; what it shows is read back from the canvas.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const {start, openPage, screenPixels, at, pagePoint, untilScreen, moveTo, clickAt, dragMouse} =
  require('./browser.js');

const BLACK = 0x000000;
const BLUE = 0x0000AA;
const GREEN = 0x00AA00;
const BROWN = 0xAA5500;
const YELLOW = 0xFFFF55;
// The main panel's Line button, where a child would click it.
const LINE_BUTTON = [32, 25];

let session;
test.before(async () => { session = await start(); });
test.after(async () => { if (session) await session.stop(); });

// The pixels of a row of the canvas that are not black.
function paintedInRow(pixels, y, x0, x1) {
  let n = 0;
  for (let x = x0; x <= x1; ++x) if (at(pixels, x, y) !== BLACK) ++n;
  return n;
}

function paintedIn(pixels, x0, y0, x1, y1) {
  let n = 0;
  for (let y = y0; y <= y1; ++y) n += paintedInRow(pixels, y, x0, x1);
  return n;
}

test('the page shows the start-up screen', async () => {
  const {context, page, errors} = await openPage(session);
  try {
    const pixels = await screenPixels(page);
    // An empty black canvas, the main panel's words in yellow on brown, the palette bar's
    // base colours, and the surround in the screen colour.
    assert.equal(paintedIn(pixels, 0, 60, 280, 240), 0, 'the canvas is empty');
    const panel = pixels.slice((250 - 50) * 320);
    assert.ok(panel.filter((p) => p === YELLOW).length > 300, 'the panel words are there');
    assert.ok(panel.filter((p) => p === BROWN).length > 1000, 'on the panel colour');
    assert.equal(at(pixels, 310, 120), BLUE, 'base colour 1 on the bar');
    const bar = new Set();
    for (let y = 60; y < 250; ++y) for (let x = 290; x < 320; ++x) bar.add(at(pixels, x, y));
    assert.ok(bar.size >= 12, `the bar shows many colours (${bar.size})`);
    const surround = await page.evaluate(() =>
      getComputedStyle(document.getElementById('stage')).backgroundColor);
    assert.equal(surround, 'rgb(170, 85, 0)');
    // Sharp pixels at a whole scale.
    const box = await page.locator('#screen').boundingBox();
    assert.equal(box.width % 320, 0);
    assert.equal(box.width / 320, box.height / 250);
    assert.equal(await page.evaluate(() =>
      getComputedStyle(document.getElementById('screen')).imageRendering), 'pixelated');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

for (const how of ['click', 'key']) {
  test(`Line chosen by ${how}, and a drag draws a line`, async () => {
    const {context, page, errors} = await openPage(session);
    try {
      if (how === 'click') await clickAt(page, ...LINE_BUTTON);
      else await page.keyboard.press('l');
      await dragMouse(page, [60, 120], [200, 120]);
      await moveTo(page, 150, 200);  // the pointer off the line
      // Only the line: nothing beside it, nothing past its ends (once the pointer has gone).
      await untilScreen(page, (p) => paintedInRow(p, 120, 60, 200) === 141 &&
        paintedIn(p, 0, 100, 280, 119) + paintedIn(p, 0, 121, 280, 140) === 0 &&
        paintedInRow(p, 120, 0, 59) + paintedInRow(p, 120, 201, 280) === 0,
      'a line along row 120 from x 60 to 200 and nothing else');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

test('Ctrl over a base colour steps it, once a press', async () => {
  const {context, page, errors} = await openPage(session);
  try {
    await moveTo(page, 310, 120);
    await page.waitForTimeout(100);
    for (const key of ['ControlLeft', 'ControlRight']) {
      await page.keyboard.down(key);
      await page.waitForTimeout(300);  // held: still one step
      await page.keyboard.up(key);
      await page.waitForTimeout(100);
    }
    // Base colour 1 (blue) stepped once by each Ctrl: to 3, cyan.
    await untilScreen(page, (p) => at(p, 310, 120) === 0x00AAAA, 'base colour 1 stepped twice');
    // The Shifts are the Jar keys, not the op key: no step.
    for (const key of ['ShiftLeft', 'ShiftRight']) {
      await page.keyboard.down(key);
      await page.waitForTimeout(200);
      await page.keyboard.up(key);
    }
    await page.waitForTimeout(200);
    assert.equal(at(await screenPixels(page), 310, 120), 0x00AAAA);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a touch drag paints', async () => {
  const {context, page, errors} = await openPage(session);
  try {
    const cdp = await context.newCDPSession(page);
    const touch = async (type, x, y) => {
      const p = await pagePoint(page, x, y);
      await cdp.send('Input.dispatchTouchEvent', {
        type, touchPoints: type === 'touchEnd' ? [] : [{x: p.x, y: p.y, id: 1}],
      });
    };
    await touch('touchStart', 40, 100);
    await page.waitForTimeout(100);
    for (let i = 1; i <= 12; ++i) {
      await touch('touchMove', 40 + i * 10, 100 + i * 5);
      await page.waitForTimeout(20);
    }
    await page.waitForTimeout(100);
    await touch('touchEnd', 160, 160);
    const pixels = await untilScreen(page, (p) => paintedIn(p, 30, 90, 170, 170) > 50,
      'paint where the finger went');
    // Nowhere else.
    assert.equal(paintedIn(pixels, 0, 180, 280, 245), 0);
    assert.equal(paintedIn(pixels, 180, 60, 280, 170), 0);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('closing the tab asks first, and staying keeps the picture', async () => {
  const {context, page, errors} = await openPage(session);
  try {
    await dragMouse(page, [50, 150], [120, 150]);
    await untilScreen(page, (p) => paintedIn(p, 40, 140, 130, 160) > 0, 'a stroke');
    const asked = new Promise((resolve) => page.once('dialog', async (dialog) => {
      resolve(dialog.type());
      await dialog.dismiss();
    }));
    await page.close({runBeforeUnload: true});
    assert.equal(await asked, 'beforeunload');
    await page.waitForTimeout(200);
    assert.equal(page.isClosed(), false, 'the page stays after the child says no');
    assert.ok(paintedIn(await screenPixels(page), 40, 140, 130, 160) > 0);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a picture kept survives a reload and is fetched back', async () => {
  const {context, page, errors} = await openPage(session);
  const STORE_BUTTON = [156, 15];
  const KEEP_BUTTON = [32, 35];
  const FETCH_BUTTON = [36, 25];
  try {
    await clickAt(page, ...LINE_BUTTON);
    await dragMouse(page, [40, 180], [240, 180]);
    await dragMouse(page, [100, 80], [100, 230]);
    await moveTo(page, 200, 100);
    const drawn = (p) => paintedInRow(p, 180, 40, 240) === 201 && at(p, 100, 80) !== BLACK;
    const kept = await untilScreen(page, drawn, 'the two lines');
    await clickAt(page, ...STORE_BUTTON);
    await clickAt(page, ...KEEP_BUTTON);
    await page.keyboard.type('cross');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => Daubster.stats.saves > 0, null, {timeout: 5000});
    await page.waitForTimeout(500);  // the save is under way in the browser's storage

    // Reloading asks first; here the answer is to go on.
    page.on('dialog', (dialog) => dialog.accept());
    await page.reload();
    await page.waitForFunction(() => Daubster.stats.firstFrameMs !== null);
    await page.waitForTimeout(300);
    assert.equal(paintedIn(await screenPixels(page), 0, 60, 280, 240), 0, 'a fresh canvas');

    await clickAt(page, ...STORE_BUTTON);
    await clickAt(page, ...FETCH_BUTTON);
    await page.keyboard.type('cross');
    await page.keyboard.press('Enter');
    await moveTo(page, 200, 100);
    const fetched = await untilScreen(page, drawn, 'the kept picture fetched back');
    // Pixel for pixel where the lines are.
    for (const y of [80, 130, 180, 230])
      for (let x = 30; x <= 250; x += 5) assert.equal(at(fetched, x, y), at(kept, x, y), `${x},${y}`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
