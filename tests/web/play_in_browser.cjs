// Plays the web page in headless chromium (software WebGL 2) as a phone:
// the autoplay bot decides, and each of its pointer changes reaches the game
// as a real touch event on the canvas (?touch=1, app/web/touch_replay.h).
//   1. a fresh page plays one order by touch; pictures of the order, cut and
//      polish steps with the boxes where the page says its objects are;
//   2. a reload starts the next order (picture); in its polish step the tab
//      is left for another page of the same site, and the IndexedDB copy of
//      the store is read there;
//   3. the page opened again plays that order to the end.
// The stores along the way are written for check_store.py.
//
//   NODE_PATH=<folder with playwright-core> node play_in_browser.cjs <page url> <output folder>
// Uses /usr/bin/chromium (or $CHROMIUM). Writes web-{order,cut,polish,reload}.png
// with a .boxes.json each, store-{start,after-order,mid-order,mid-order-kept,
// after-replay}.db (each with its -wal), console.txt and figures.json; exits 1 with the reason
// when a step is not reached in time.
'use strict';
const { chromium } = require('playwright-core');
const fs = require('node:fs');
const path = require('node:path');

// Seconds after a step's start at which its picture is taken, as the desktop
// pictures do by frames at 60 per second: the client has walked in; a few
// lines are cut; the tools picker waits under the stone.
const AFTER = { order: 1.8, cut: 2.5, polish: 0.4 };
// The objects each picture must show (app/web/page_probe.h).
const SHOWN = { order: ['order', 'money'], cut: ['stone', 'money'], polish: ['stone', 'money'] };
const FLAGS = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];

async function main() {
  const [url, out] = process.argv.slice(2);
  if (!url || !out) throw new Error('usage: play_in_browser.cjs <url> <folder>');
  fs.mkdirSync(out, { recursive: true });
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: FLAGS });
  // A phone: touch, and the canvas gets 720 x 1280 CSS pixels above the page's 24-pixel bar.
  const context = await browser.newContext({ viewport: { width: 720, height: 1304 }, deviceScaleFactor: 1,
                                             hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const log = new ConsoleLog(page);
  const touches = new TouchReplay(page, await context.newCDPSession(page));
  const game = `${url}?autoplay=1&seed=7&touch=1`;
  const figures = {};
  let failure = null;
  try {
    const t0 = Date.now();
    await page.goto(game);
    await log.next(/^\[Info\] Window: /, 120);
    figures.secondsToCanvas = (Date.now() - t0) / 1000;
    for (const step of ['order', 'cut', 'polish']) {
      await log.next(new RegExp(`autoplay: order 1 step ${step} `), 300);
      if (step === 'order') {
        figures.secondsToOrderScreen = (Date.now() - t0) / 1000;
        // The bot's tap on the client waits until the client is in the picture.
        touches.pause();
        await saveStore(page, out, 'store-start.db');
      }
      await page.waitForTimeout(AFTER[step] * 1000);
      if (step !== 'order') figures[`${step}FrameMs`] = await meanFrameMs(page);
      await picture(page, out, step, SHOWN[step]);
      touches.resume();
    }
    figures.firstOrder = await log.next(/^order 1: level /, 600);
    figures.touchesInFirstOrder = touches.sent;
    await saveStore(page, out, 'store-after-order.db');

    log.mark('--- reload after the order ---');
    await page.reload();
    await log.next(/autoplay: order 1 step order /, 300);
    touches.pause();
    await page.waitForTimeout(AFTER.order * 1000);
    await picture(page, out, 'reload', SHOWN.order);
    touches.resume();
    await log.next(/autoplay: order 1 step polish /, 300);
    await page.waitForTimeout(1000);  // a few strokes of rubbing
    await saveStore(page, out, 'store-mid-order.db');

    log.mark('--- the tab left in the middle of the order ---');
    await touches.pause();
    await touches.lift();  // the finger that was rubbing leaves with the tab
    await page.goto(new URL('/no-game-here', url).href);  // same site, so same IndexedDB
    const kept = await page.evaluate(readKeptFiles, STORE_FILES);
    if (!kept[0]) throw new Error('the store is not in IndexedDB after the tab was left');
    writeStore(out, 'store-mid-order-kept.db', kept);

    log.mark('--- the page opened again ---');
    await page.goto(game);
    touches.resume();
    figures.orderAfterReturn = await log.next(/^order 1: level /, 600);
    await saveStore(page, out, 'store-after-replay.db');
  } catch (e) {
    failure = e.message;
  }
  touches.stop();
  fs.writeFileSync(path.join(out, 'console.txt'), log.lines.join('\n') + '\n');
  fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  await browser.close();
  if (failure) throw new Error(failure);
  console.log(JSON.stringify(figures, null, 2));
  process.exit(0);
}

// The canvas's picture web-<name>.png and the boxes of the objects it must
// show (web-<name>.boxes.json), from one frame: once the page shows them all
// (a slow machine may take longer than the step's usual time) the game is held
// still for the picture.
async function picture(page, out, name, shown) {
  let boxes;
  try {
    const handle = await page.waitForFunction((shown) => {
      const boxes = Module.jewelryObjectBoxes();
      if (!shown.every((object) => boxes[object])) return null;
      Module.jewelryHold = true;
      return boxes;
    }, shown, { timeout: 60000, polling: 'raf' });
    boxes = await handle.jsonValue();
  } catch (e) {
    const seen = await page.evaluate(() => Module.jewelryObjectBoxes());
    throw new Error(`${name}: the page shows ${Object.keys(seen).join(', ') || 'nothing'}, not all of ${shown.join(', ')}`);
  }
  try {
    await page.locator('#canvas').screenshot({ path: path.join(out, `web-${name}.png`) });
  } finally {
    await page.evaluate(() => { Module.jewelryHold = false; });
  }
  const wanted = Object.fromEntries(shown.map((object) => [object, boxes[object]]));
  fs.writeFileSync(path.join(out, `web-${name}.boxes.json`), JSON.stringify(wanted) + '\n');
}

// The store's files (SQLite in WAL mode: the database and its -wal).
const STORE_FILES = ['prefs.db', 'prefs.db-wal'];

// The store as the page holds it, once its last write has been copied to
// IndexedDB (the copier idle), read in the same turn so that no frame runs
// in between; written as <name> and <name>-wal.
async function saveStore(page, out, name) {
  const handle = await page.waitForFunction((files) => {
    const s = Module.jewelrySync;
    if (s.busy || s.again || !Module.jewelryDataFileBytes(files[0])) return null;
    return files.map((file) => Module.jewelryDataFileBytes(file));
  }, STORE_FILES, { timeout: 20000, polling: 50 });
  writeStore(out, name, await handle.jsonValue());
}

function writeStore(out, name, contents) {
  contents.forEach((bytes, i) => {
    const file = path.join(out, name + STORE_FILES[i].slice('prefs.db'.length));
    if (bytes) fs.writeFileSync(file, Buffer.from(bytes));
    else fs.rmSync(file, { force: true });
  });
}

// In a page of the same site without the game: the store's files as
// IndexedDB holds them (emscripten's IDBFS: database "/save", object store
// "FILE_DATA", keyed by path); null for a file it lacks.
function readKeptFiles(files) {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(new Error('IndexedDB /save does not open'));
    open.onsuccess = () => {
      const store = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
      const found = [];
      files.forEach((file, i) => {
        const get = store.get('/save/' + file);
        get.onerror = () => reject(new Error(`IndexedDB: ${file} does not read`));
        get.onsuccess = () => {
          found[i] = get.result ? Array.from(get.result.contents) : null;
          if (found.filter((f) => f !== undefined).length === files.length) resolve(found);
        };
      });
    };
  });
}

// Dispatches the bot's pointer changes, queued by the page, as touch events
// on the canvas (Chrome's input domain: they arrive as a finger would). The
// page's bot waits while a change is queued or busy, so each of its looks
// sees its last touch taken; while paused (for a picture) the bot waits.
class TouchReplay {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.sent = 0;
    this.running = true;
    this.paused = false;  // the bot's changes wait in the page meanwhile
    this.idle = null;     // resolves pause() once the loop stands still
    this.down = false;    // a touch is down
    this.done = this.loop();
  }
  async loop() {
    const types = { start: 'touchStart', move: 'touchMove', end: 'touchEnd' };
    while (this.running) {
      if (this.paused) {
        if (this.idle) { this.idle(); this.idle = null; }
        await sleep(4);
        continue;
      }
      let batch = [];
      try {
        batch = await this.page.evaluate(() => {
          if (!window.Module || !Module.jewelryBotTouches) return [];
          const taken = Module.jewelryBotTouches.splice(0);
          if (taken.length) Module.jewelryBotTouchesBusy = true;
          return taken;
        });
        for (const t of batch) {
          // The canvas is at the page's top left: its CSS pixels are the page's.
          await this.send(types[t.kind], t.kind === 'end' ? [] : [{ x: t.x, y: t.y }]);
          this.sent++;
        }
        if (batch.length) await this.page.evaluate(() => { Module.jewelryBotTouchesBusy = false; });
      } catch (e) {
        batch = [];  // the page is between documents; its new bot starts with none
      }
      if (!batch.length) await sleep(4);
    }
  }
  // One touch event; an answer lost with a document that went away does not
  // hold the replay up.
  async send(type, touchPoints) {
    this.down = type === 'touchStart' || (this.down && type === 'touchMove');
    let timer;
    const late = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error('no answer')), 10000); });
    try {
      await Promise.race([this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints }), late]);
    } finally {
      clearTimeout(timer);
    }
  }
  // Resolves once no touch is being sent; the bot's changes wait in the page.
  pause() {
    this.paused = true;
    return new Promise((resolve) => { this.idle = resolve; });
  }
  resume() { this.paused = false; }
  // Cancels a touch left down, so that the next page starts without one.
  async lift() {
    if (this.down) await this.send('touchCancel', []).catch(() => {});
    this.down = false;
  }
  stop() { this.running = false; this.paused = false; }
}

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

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
