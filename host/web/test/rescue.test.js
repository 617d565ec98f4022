// The canvas is not lost when the page closes or reloads, in headless Chromium: painted, then
// reloaded (the leave question answered Yes), the page starts with the picture kept in
// RESCUED on drive C:, says so, and the child fetches it back; a blank canvas leaves nothing.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const {start, openPage, screenPixels, at, untilScreen, moveTo, clickAt,
  dragMouse, canvasOf} = require('./browser.js');

const BLACK = 0x000000;
const STORE_BUTTON = [156, 15];
const FETCH_BUTTON = [36, 25];
const NEW_CATALOGUE_BUTTON = [140, 25];
const OFF_CANVAS = [200, 20];

let session;
test.before(async () => { session = await start(); });
test.after(async () => { if (session) await session.stop(); });

// Reloads as a person would, answering the leave question with Yes, and waits for the run.
async function reload(page) {
  page.once('dialog', (dialog) => dialog.accept());
  await page.reload();
  await page.waitForFunction(() => typeof Daubster !== 'undefined' &&
    Daubster.stats.firstFrameMs !== null, null, {timeout: 15000});
}

test('a page reloaded with a picture on the canvas keeps it in RESCUED for Fetch', async () => {
  const {context, page, errors} = await openPage(session);
  try {
    await dragMouse(page, [30, 80], [250, 230]);
    await moveTo(page, ...OFF_CANVAS);
    await page.waitForTimeout(300);
    const painted = canvasOf(await screenPixels(page));
    assert.ok(painted.filter((p) => p !== BLACK).length > 100, 'the stroke is on the canvas');

    await reload(page);
    await page.waitForFunction(() => Daubster.stats.rescued === 1, null, {timeout: 5000});
    // Kept once: the page's own copy is let go.
    assert.equal(await page.evaluate(() => localStorage.getItem('daubster-rescued')), null);
    assert.match(await page.textContent('#message'),
      /kept as PICTURE1 in the catalogue RESCUED: choose it with New cat\. and Fetch it/);
    const files = await page.evaluate(() => FS.readdir('/store/RESCUED').sort());
    assert.deepEqual(files.filter((n) => n !== '.' && n !== '..'), ['`PICTURE.1', 'rescued.txt']);
    assert.equal(canvasOf(await screenPixels(page)).filter((p) => p !== BLACK).length, 0,
      'the new run starts with a blank canvas');

    await clickAt(page, ...STORE_BUTTON);
    await clickAt(page, ...NEW_CATALOGUE_BUTTON);
    await page.keyboard.type('RESCUED');
    await page.keyboard.press('Enter');
    await page.waitForTimeout(200);
    await clickAt(page, ...FETCH_BUTTON);
    await page.keyboard.type('picture1');
    await page.keyboard.press('Enter');
    await moveTo(page, ...OFF_CANVAS);
    await untilScreen(page, (p) => canvasOf(p).filter((c) => c !== BLACK).length > 100,
      'the rescued picture fetched');
    await page.waitForTimeout(300);
    assert.deepEqual(canvasOf(await screenPixels(page)), painted);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a page reloaded with nothing painted leaves nothing', async () => {
  const {context, page, errors} = await openPage(session);
  try {
    await clickAt(page, ...OFF_CANVAS);
    await reload(page);
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => Daubster.stats.rescued), 0);
    assert.equal(await page.evaluate(() => FS.analyzePath('/store/RESCUED').exists), false);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
