// The page once opened starts again with its server gone, in headless Chromium, and works:
// paint, Keep, Fetch; and the server sends each file's gzip copy to a browser that takes gzip.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const {PAGE_DIR, start, openPage, screenPixels, at, untilScreen, moveTo, clickAt,
  dragMouse, canvasOf} = require('./browser.js');
const {serve} = require('../serve.js');

const BLACK = 0x000000;
const STORE_BUTTON = [156, 15];
const KEEP_BUTTON = [20, 35];
const FETCH_BUTTON = [36, 25];
const OFF_CANVAS = [200, 20];

let session;
test.before(async () => { session = await start(); });
test.after(async () => { if (session) await session.stop(); });

test('the page starts with its server gone and paints, keeps and fetches', async () => {
  const {context, page, errors} = await openPage(session);
  try {
    // Kept by the browser: the worker controls the page and holds the program.
    await page.waitForFunction(async () => navigator.serviceWorker.controller !== null &&
      (await (await caches.open('daubster-page')).match('daubster.wasm')) !== undefined,
    null, {timeout: 15000, polling: 200});
    session.server.close();
    session.server.closeAllConnections();
    await assert.rejects(fetch(session.url), 'the server is gone');

    page.once('dialog', (dialog) => dialog.accept());
    await page.reload();
    await page.waitForFunction(() => typeof Daubster !== 'undefined' &&
      Daubster.stats.firstFrameMs !== null, null, {timeout: 15000});

    await dragMouse(page, [30, 80], [250, 230]);
    await moveTo(page, ...OFF_CANVAS);
    await page.waitForTimeout(300);
    const painted = canvasOf(await screenPixels(page));
    assert.ok(painted.filter((p) => p !== BLACK).length > 100, 'the stroke is painted');
    await clickAt(page, ...STORE_BUTTON);
    await clickAt(page, ...KEEP_BUTTON);
    await page.keyboard.type('offline');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => FS.analyzePath('/store/`OFFLINE').exists, null,
      {timeout: 5000});

    // Painted over, then fetched back.
    await dragMouse(page, [20, 220], [270, 60]);
    await moveTo(page, ...OFF_CANVAS);
    await clickAt(page, ...STORE_BUTTON);
    await clickAt(page, ...FETCH_BUTTON);
    await page.keyboard.type('offline');
    await page.keyboard.press('Enter');
    await moveTo(page, ...OFF_CANVAS);
    await untilScreen(page, (p) => JSON.stringify(canvasOf(p)) === JSON.stringify(painted),
      'the kept picture fetched');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

function get(url, headers) {
  return new Promise((resolve, reject) => {
    http.get(url, {headers}, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({headers: response.headers, body: Buffer.concat(chunks)}));
    }).on('error', reject);
  });
}

test('the server sends the gzip copies to a browser that takes gzip, and only then', async () => {
  const {server, url} = await serve(PAGE_DIR);
  try {
    for (const name of ['index.html', 'page.js', 'daubster.js', 'daubster.wasm']) {
      const plain = fs.readFileSync(path.join(PAGE_DIR, name));
      const zipped = await get(url + name, {'Accept-Encoding': 'gzip, deflate, br'});
      assert.equal(zipped.headers['content-encoding'], 'gzip', name);
      assert.ok(zipped.body.length < plain.length, `${name} is smaller compressed`);
      assert.deepEqual(zlib.gunzipSync(zipped.body), plain, name);
      for (const encoding of [undefined, 'identity', 'gzip;q=0']) {
        const sent = await get(url + name, encoding ? {'Accept-Encoding': encoding} : {});
        assert.equal(sent.headers['content-encoding'], undefined, `${name} for ${encoding}`);
        assert.deepEqual(sent.body, plain);
      }
    }
    assert.equal((await get(url + 'daubster.wasm', {'Accept-Encoding': 'gzip'}))
      .headers['content-type'], 'application/wasm');
  } finally {
    server.close();
  }
});
