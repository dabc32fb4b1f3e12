// Runs inside the game's module before main: keeps the data folder in
// IndexedDB, turns the browser's back button into the game's back key, sends
// the game's log to the console by level, and lets the page download the
// data folder's files.

// The data folder: mounted on IndexedDB and loaded before main runs.
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('jewelry-load-data-folder');
  FS.syncfs(true, (err) => {
    if (err) console.error('jewelry: loading the data folder from IndexedDB failed:', err);
    removeRunDependency('jewelry-load-data-folder');
  });
});

// Copies the data folder to IndexedDB; one copy in flight, one more after it
// when asked meanwhile, so the last write always reaches IndexedDB.
Module.jewelrySync = {busy: false, again: false};
Module.jewelrySyncDataFolder = () => {
  const s = Module.jewelrySync;
  if (s.busy) { s.again = true; return; }
  s.busy = true;
  FS.syncfs(false, (err) => {
    s.busy = false;
    if (err) console.error('jewelry: saving the data folder to IndexedDB failed:', err);
    if (s.again) { s.again = false; Module.jewelrySyncDataFolder(); }
  });
};
// The logs are appended without a store write; copy them when the tab goes away.
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden' && Module.calledRun) Module.jewelrySyncDataFolder();
});

// The back button: the page keeps one history entry of its own, so back
// stays on the page; each press is counted for the game's next frame.
Module.jewelryBackPresses = 0;
history.pushState({jewelry: true}, '');
window.addEventListener('popstate', () => {
  Module.jewelryBackPresses++;
  history.pushState({jewelry: true}, '');
});

// The game log goes to stderr as "[Level] text".
Module.printErr = (text) => {
  if (text.startsWith('[Error]')) console.error(text);
  else if (text.startsWith('[Warning]')) console.warn(text);
  else console.log(text);
};

// A file of the data folder as bytes (null when missing), for the tests.
Module.jewelryDataFileBytes = (name) => {
  try { return Array.from(FS.readFile('/save/' + name)); } catch (e) { return null; }
};

// A file of the data folder as text (null when missing), and as a download.
Module.jewelryReadDataFile = (name) => {
  try { return FS.readFile('/save/' + name, {encoding: 'utf8'}); } catch (e) { return null; }
};
Module.jewelryDownloadDataFile = (name) => {
  const text = Module.jewelryReadDataFile(name);
  if (text === null) { console.warn('jewelry: no ' + name + ' in the data folder yet'); return; }
  console.log(text);
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], {type: 'text/plain'}));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
};

// True holds the game still: no frame is stepped or drawn (the browser tests'
// pictures; platform/web/browser_page.h).
Module.jewelryHold = false;

// The autoplay bot's pointer under ?touch=1 (app/web/touch_replay.h): its
// changes wait here for a test script that dispatches them as touch events
// and holds busy while it does.
Module.jewelryBotTouches = [];
Module.jewelryBotTouchesBusy = false;
