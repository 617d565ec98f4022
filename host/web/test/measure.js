// Measures the page in headless Chromium: the time from the start of loading to the first
// frame on the canvas, the size of the program's code as a server would send it compressed,
// and the CPU the page uses while idle over 10 s (the main thread's task time from the
// browser's performance metrics, and the renderer processes' CPU time).
//   node host/web/test/measure.js        (bench/measure_web.sh builds the page first)
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {PAGE_DIR, start, openPage} = require('./browser.js');

const LOADS = 5;
const IDLE_SECONDS = 10;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function rendererCpuSeconds(browserSession) {
  const {processInfo} = await browserSession.send('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
}

(async () => {
  const compressed = ['daubster.wasm', 'daubster.js'].map((name) => {
    const data = fs.readFileSync(path.join(PAGE_DIR, name));
    return {name, raw: data.length, gzip: zlib.gzipSync(data, {level: 9}).length};
  });
  const session = await start();
  try {
    const firstFrames = [];
    for (let i = 0; i < LOADS; ++i) {
      const {context, page} = await openPage(session);
      firstFrames.push(await page.evaluate(() => Daubster.stats.firstFrameMs));
      await context.close();
    }

    const {context, page} = await openPage(session);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const browserSession = await session.browser.newBrowserCDPSession();
    await page.waitForTimeout(2000);  // past start-up
    const metrics = async () => Object.fromEntries(
      (await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const before = await metrics();
    const cpuBefore = await rendererCpuSeconds(browserSession);
    await page.waitForTimeout(IDLE_SECONDS * 1000);
    const after = await metrics();
    const cpuAfter = await rendererCpuSeconds(browserSession);
    const seconds = after.Timestamp - before.Timestamp;
    const taskPercent = 100 * (after.TaskDuration - before.TaskDuration) / seconds;
    const processPercent = 100 * (cpuAfter - cpuBefore) / seconds;
    await context.close();

    const total = compressed.reduce((sum, f) => sum + f.gzip, 0);
    for (const f of compressed)
      console.log(`${f.name.padEnd(16)} ${(f.raw / 1024).toFixed(0)} KB, ${(f.gzip / 1024).toFixed(0)} KB compressed`);
    console.log(`code compressed:            ${(total / 1024).toFixed(0)} KB          (target < 1024 KB)`);
    console.log(`first frame after loading:  ${median(firstFrames).toFixed(0)} ms median of ${LOADS} ` +
      `(${firstFrames.map((t) => t.toFixed(0)).join(', ')})   (target <= 300 ms)`);
    console.log(`idle main thread over ${seconds.toFixed(1)} s: ${taskPercent.toFixed(2)} % of a core   (target <= 1 %)`);
    console.log(`idle renderer CPU over ${seconds.toFixed(1)} s: ${processPercent.toFixed(2)} % of a core`);
  } finally {
    await session.stop();
  }
})().catch((error) => {
  console.error(`measure: ${error.message}`);
  process.exit(1);
});
