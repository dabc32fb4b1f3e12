// Plays one order of the web page in headless chromium (software WebGL 2)
// with the autoplay bot, taking a picture of the order, cut and polish steps,
// then reloads the page and plays on, to show the progress was kept; then, in
// a touch page of its own, takes an order with a tap.
//
//   NODE_PATH=<folder with playwright-core> node play_in_browser.cjs <page url> <output folder>
// Uses /usr/bin/chromium (or $CHROMIUM). Writes web-order.png, web-cut.png,
// web-polish.png, web-reload.png, web-touch.png, console.txt and figures.json;
// exits 1 with the reason when a step is not reached in time or the level was
// not kept.
'use strict';
const { chromium } = require('playwright-core');
const fs = require('node:fs');
const path = require('node:path');

// Seconds after a step's start at which its picture is taken, as the desktop
// pictures do by frames at 60 per second: the client has walked in; a few
// lines are cut; the tools picker waits under the stone.
const AFTER = { order: 1.8, cut: 2.5, polish: 0.4 };

async function main() {
  const [url, out] = process.argv.slice(2);
  if (!url || !out) throw new Error('usage: play_in_browser.cjs <url> <folder>');
  fs.mkdirSync(out, { recursive: true });
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  // The canvas gets 720 x 1280 CSS pixels above the page's 24-pixel bar.
  const page = await browser.newPage({ viewport: { width: 720, height: 1304 }, deviceScaleFactor: 1 });
  const log = new ConsoleLog(page);
  const figures = {};
  let failure = null;
  try {
    const t0 = Date.now();
    await page.goto(`${url}?autoplay=1&seed=7`);
    await log.next(/^\[Info\] Window: /, 120);
    figures.secondsToCanvas = (Date.now() - t0) / 1000;
    for (const step of ['order', 'cut', 'polish']) {
      await log.next(new RegExp(`autoplay: order 1 step ${step} `), 300);
      if (step === 'order') figures.secondsToOrderScreen = (Date.now() - t0) / 1000;
      await page.waitForTimeout(AFTER[step] * 1000);
      if (step !== 'order') figures[`${step}FrameMs`] = await meanFrameMs(page);
      await page.locator('#canvas').screenshot({ path: path.join(out, `web-${step}.png`) });
    }
    const first = await log.next(/^order 1: level /, 600);
    figures.firstOrder = first;
    // The store's last write has been copied to IndexedDB once the copier is idle.
    await page.waitForFunction(() => !Module.jewelrySync.busy && !Module.jewelrySync.again, null, { timeout: 10000 });
    log.mark('--- reload ---');
    await page.reload();
    await log.next(/autoplay: order 1 step order /, 300);
    await page.waitForTimeout(AFTER.order * 1000);
    await page.locator('#canvas').screenshot({ path: path.join(out, 'web-reload.png') });
    const second = await log.next(/^order 1: level /, 600);
    figures.orderAfterReload = second;
    const level = (line) => Number(/level (\d+)/.exec(line)[1]);
    if (level(second) !== level(first) + 1)
      failure = `after the reload the order was at level ${level(second)}, not ${level(first) + 1}`;
  } catch (e) {
    failure = e.message;
  }
  if (!failure) {
    try {
      figures.touch = await tapToTakeTheOrder(browser, url, out);
    } catch (e) {
      failure = `touch: ${e.message}`;
    }
  }
  fs.writeFileSync(path.join(out, 'console.txt'), log.lines.join('\n') + '\n');
  fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  await browser.close();
  if (failure) throw new Error(failure);
  console.log(JSON.stringify(figures, null, 2));
  process.exit(0);
}

// A phone-like page of its own (touch, a fresh IndexedDB): a tap on the
// order screen's "Tap to take the order" panel takes the order, which the
// level_start analytics event shows. Writes web-touch.png (the cut step).
async function tapToTakeTheOrder(browser, url, out) {
  const context = await browser.newContext({ viewport: { width: 720, height: 1304 }, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const log = new ConsoleLog(page);
  await page.goto(url);
  await log.next(/^\[Info\] Window: /, 120);
  await page.waitForTimeout(3000);  // the client walks in
  log.mark('--- tap ---');
  await page.touchscreen.tap(360, 1160);
  // Taking the order starts the level: its analytics event follows the tap.
  try {
    await log.next(/"level_start":1/, 60);
  } finally {
    fs.writeFileSync(path.join(out, 'console-touch.txt'), log.lines.join('\n') + '\n');
  }
  await page.waitForTimeout(2500);
  await page.locator('#canvas').screenshot({ path: path.join(out, 'web-touch.png') });
  await context.close();
  return 'a tap on the order took it: level_start';
}

// The page's console lines; next() waits for the first line after the last
// match (or mark) that matches.
class ConsoleLog {
  constructor(page) {
    this.lines = [];
    this.from = 0;
    this.waiting = null;
    page.on('console', (m) => this.add(`${m.type()} ${m.text()}`, m.text()));
    page.on('pageerror', (e) => this.add(`pageerror ${e.message}`, ''));
  }
  add(line, text) {
    this.lines.push(line);
    if (this.waiting && this.waiting.re.test(text)) {
      const w = this.waiting;
      this.waiting = null;
      this.from = this.lines.length;
      w.resolve(text);
    }
  }
  mark(line) {
    this.lines.push(line);
    this.from = this.lines.length;
  }
  next(re, seconds) {
    for (let i = this.from; i < this.lines.length; i++) {
      const text = this.lines[i].replace(/^\S+ /, '');
      if (re.test(text)) { this.from = i + 1; return Promise.resolve(text); }
    }
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiting = null;
        reject(new Error(`no console line like ${re} within ${seconds} s`));
      }, seconds * 1000);
      this.waiting = { re, resolve: (text) => { clearTimeout(timer); resolve(text); } };
    });
  }
}

// Over the page's next 60 frames, in ms: the mean time between frames, and
// the mean time the page's frame callbacks ran (the game's frame: its step
// and its WebGL calls; the GPU process's share of drawing is not in it).
function meanFrameMs(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const raf = window.requestAnimationFrame;
    const times = [];
    let busy = 0;
    window.requestAnimationFrame = (callback) => raf((t) => {
      const start = performance.now();
      callback(t);
      busy += performance.now() - start;
    });
    const tick = (t) => {
      times.push(t);
      if (times.length < 61) { raf(tick); return; }
      window.requestAnimationFrame = raf;
      const round = (ms) => Math.round(ms * 10) / 10;
      resolve({ betweenFrames: round((times[60] - times[0]) / 60), inCallbacks: round(busy / 60) });
    };
    raf(tick);
  }));
}

main().catch((e) => { console.error(`play_in_browser: ${e.message}`); process.exit(1); });
