// Headless Chromium on the built page, for the tests and the measurements: a server on the
// loopback address, a browser, and helpers that speak in screen pixels (x from the left, y
// from the bottom) as the program does.
'use strict';

const path = require('node:path');
const fs = require('node:fs');
const {chromium} = require('playwright-core');
const {serve} = require('../serve.js');

const PAGE_DIR = path.resolve(process.env.DAUBSTER_PAGE ||
  path.join(__dirname, '..', '..', '..', 'build-web', 'page'));
const CHROMIUM = process.env.DAUBSTER_CHROMIUM || '/usr/bin/chromium';

async function start() {
  if (!fs.existsSync(path.join(PAGE_DIR, 'daubster.wasm')))
    throw new Error(`no page built in ${PAGE_DIR} (scripts/run-web.sh --build-only builds it)`);
  const {server, url} = await serve(PAGE_DIR);
  // The sandbox needs user namespaces a container or root may not have.
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await chromium.launch({executablePath: CHROMIUM, args});
  return {
    url,
    browser,
    server,
    async stop() {
      await browser.close();
      server.close();
    },
  };
}

// Opens the page in a fresh context (its own storage unless one is given) and waits for the
// first frame.
async function openPage(session, options = {}) {
  const context = options.context ||
    await session.browser.newContext({viewport: {width: 800, height: 700}, hasTouch: true});
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(session.url);
  await page.waitForFunction(() => typeof Daubster !== 'undefined' && Daubster.stats.firstFrameMs !== null,
    null, {timeout: 15000});
  return {context, page, errors};
}

// The screen as the canvas holds it: 0xRRGGBB per pixel, row 0 the top line.
async function screenPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, 320, 250).data;
    const out = new Array(320 * 250);
    for (let i = 0; i < out.length; ++i)
      out[i] = (data[4 * i] << 16) | (data[4 * i + 1] << 8) | data[4 * i + 2];
    return out;
  });
}

// The pixel at screen (x, y), y from the bottom.
function at(pixels, x, y) {
  return pixels[(249 - y) * 320 + x];
}

// Where screen pixel (x, y) is on the page, in page coordinates, at the pixel's middle.
async function pagePoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  return {x: box.x + (x + 0.5) * box.width / 320, y: box.y + (249 - y + 0.5) * box.height / 250};
}

// Waits until the screen satisfies the check; the check's last answer explains a failure.
async function untilScreen(page, check, what, timeoutMs = 5000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const pixels = await screenPixels(page);
    if (check(pixels)) return pixels;
    if (Date.now() > end) throw new Error(`the screen never showed ${what}`);
    await page.waitForTimeout(50);
  }
}

async function moveTo(page, x, y) {
  const p = await pagePoint(page, x, y);
  await page.mouse.move(p.x, p.y);
}

async function clickAt(page, x, y) {
  await moveTo(page, x, y);
  await page.mouse.down();
  await page.waitForTimeout(80);
  await page.mouse.up();
  await page.waitForTimeout(80);
}

// Pressed at one point, moved in steps to the other with the button held, let go there.
async function dragMouse(page, [x0, y0], [x1, y1]) {
  await moveTo(page, x0, y0);
  await page.mouse.down();
  await page.waitForTimeout(100);
  const p = await pagePoint(page, x1, y1);
  await page.mouse.move(p.x, p.y, {steps: 12});
  await page.waitForTimeout(150);
  await page.mouse.up();
  await page.waitForTimeout(100);
}

// The canvas of a screen's pixels, top row first, as a picture file holds it.
function canvasOf(screen) {
  const out = [];
  for (let row = 0; row < 208; ++row)
    for (let x = 0; x < 288; ++x) out.push(at(screen, x, 249 - row));
  return out;
}

module.exports = {PAGE_DIR, start, openPage, screenPixels, at, pagePoint, untilScreen, moveTo,
  clickAt, dragMouse, canvasOf};

