// The web page in a real Chromium at a phone's size with touch: it loads without a console
// error, shows the splash and then the menu, a tap on the menu starts a run (and the sound),
// two fingers hold the shield and the charge at once, the sound plays through an AudioWorklet,
// hiding the page pauses the run, a reload keeps the save, a notch and a home bar keep every
// panel's buttons inside the safe area, a first visit downloads the game once and a reload with
// the network off is served whole by the service worker, `?start=` opens a side stage that is drawn again after the WebGL context is
// lost and given back, and a landscape tablet keeps the playfield whole. The download, gzipped as a web server sends it,
// stays within its budget. Screenshots go to the artefact folder.
//
//   node smoke.mjs PAGE_DIR ARTEFACT_DIR
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

const [pageArg, outDir] = process.argv.slice(2);
const pageDir = pageArg && path.resolve(pageArg);
if (!pageArg || !outDir) {
  console.error('usage: node smoke.mjs PAGE_DIR ARTEFACT_DIR');
  process.exit(2);
}
if (!fs.existsSync(path.join(pageDir, 'velmaric.wasm'))) {
  console.error(`web_smoke: no page in ${pageDir}: build it with "make web"`);
  process.exit(1);
}
fs.mkdirSync(outDir, {recursive: true});
const here = path.dirname(new URL(import.meta.url).pathname);
const veteran = fs.readFileSync(path.join(here, '../fixtures/prefs/veteran/prefs.json'), 'utf8');
const STORE = 'velmaric/prefs.json';

// A static server over the page, sending what a web server would: wasm typed as such, and a
// date on every file, answering "not modified" to a browser that has it already.
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.png': 'image/png',
               '.webmanifest': 'application/manifest+json'};
// Requests, in order, as "STATUS PATH": a reload with the network off must reach none of the
// page's files, and a first visit sends each file whole only once.
const served = [];
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.join(pageDir, path.normalize(name));
  if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file)) {
    served.push('404 ' + req.url);
    res.writeHead(404);
    res.end();
    return;
  }
  const modified = new Date(Math.floor(fs.statSync(file).mtimeMs / 1000) * 1000);
  const since = Date.parse(req.headers['if-modified-since'] || '');
  if (since >= modified.getTime()) {
    served.push('304 ' + req.url);
    res.writeHead(304);
    res.end();
    return;
  }
  served.push('200 ' + req.url);
  res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                      'Last-Modified': modified.toUTCString()});
  fs.createReadStream(file).pipe(res);
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/`;

let failures = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
};

// --- The download: everything the page fetches, gzipped as a web server would send it -------
// Over the budget, the biggest files are named, those inside the data package included (its
// table of contents is in velmaric.js).
const BUDGET = 3_000_000;
{
  const gz = (bytes) => zlib.gzipSync(bytes, {level: 9}).length;
  const files = fs.readdirSync(pageDir).sort().map((name) => {
    const bytes = fs.readFileSync(path.join(pageDir, name));
    return {name, bytes: bytes.length, gzipped: gz(bytes)};
  });
  const total = files.reduce((sum, f) => sum + f.gzipped, 0);
  for (const f of files) console.log(`size ${f.name}: ${f.bytes} bytes, ${f.gzipped} gzipped`);
  console.log(`size total: ${total} bytes gzipped (budget ${BUDGET})`);
  const within = total <= BUDGET;
  check(within, `the download is ${(total / 1e6).toFixed(2)} MB gzipped, at most ${BUDGET / 1e6} MB`);
  if (!within) {
    const script = fs.readFileSync(path.join(pageDir, 'velmaric.js'), 'utf8');
    const data = fs.readFileSync(path.join(pageDir, 'velmaric.data'));
    // The offsets are numbers as the minifier writes them ("677e3").
    const listed = [...script.matchAll(/"filename":\s*"([^"]+)",\s*"start":\s*([\d.e]+),\s*"end":\s*([\d.e]+)/g)];
    const parts = [...files.filter((f) => f.name !== 'velmaric.data'),
                   ...listed.map(([, name, start, end]) =>
                     ({name: 'velmaric.data:' + name, gzipped: gz(data.subarray(Number(start), Number(end)))}))];
    parts.sort((a, b) => b.gzipped - a.gzipped);
    console.log('the biggest files, gzipped:');
    for (const p of parts.slice(0, 15)) console.log(`  ${p.gzipped} ${p.name}`);
  }
}

const browser = await chromium.launch({
  executablePath: process.env.VELMARIC_CHROMIUM || '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});

// `insets` gives the page a notch and a home bar (CSS pixels, as env(safe-area-inset-*) reports
// them), through the browser's own emulation of a phone's safe area.
async function open(viewport, {save = null, scale = 3, address = '', worklet = true, insets = null} = {}) {
  const context = await browser.newContext({viewport, deviceScaleFactor: scale, hasTouch: true,
                                            isMobile: true, locale: 'en-US'});
  if (save !== null)
    await context.addInitScript(([key, text]) => {
      if (!localStorage.getItem(key)) localStorage.setItem(key, text);
    }, [STORE, save]);
  // A browser without AudioWorklet, as a phone sees a page served over plain http.
  if (!worklet) await context.addInitScript(() => { delete window.AudioWorkletNode; });
  const page = await context.newPage();
  if (insets)
    await (await context.newCDPSession(page)).send('Emulation.setSafeAreaInsetsOverride', {insets});
  page.errors = [];
  page.messages = [];
  page.on('console', (m) => {
    page.messages.push(m.text());
    if (m.type() === 'error') page.errors.push(m.text());
  });
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(url + address);
  await page.waitForFunction(() => window.velmaricReady || window.velmaricError, null, {timeout: 90000});
  page.state = async () => JSON.parse(await page.evaluate(() => Module.velmaricState()));
  page.until = (predicate, what, timeout = 30000, arg = null) =>
    page.waitForFunction(predicate, arg, {timeout}).catch(() => { throw new Error('timed out waiting: ' + what); });
  return {context, page};
}

// Pixel statistics of a screenshot, worked out in the browser: the share of bright pixels in
// a rectangle of the picture (fractions of its size).
async function brightShare(page, png, box) {
  return page.evaluate(async ([data, box]) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const x = Math.floor(box[0] * img.width), y = Math.floor(box[1] * img.height);
    const w = Math.floor(box[2] * img.width), h = Math.floor(box[3] * img.height);
    const px = g.getImageData(x, y, w, h).data;
    let bright = 0;
    for (let i = 0; i < px.length; i += 4) if (Math.max(px[i], px[i + 1], px[i + 2]) > 150) bright++;
    return bright / (px.length / 4);
  }, [png.toString('base64'), box]);
}

async function shoot(page, name) {
  const png = await page.screenshot({path: path.join(outDir, name)});
  return png;
}

// Screenshots until a rectangle of the picture has more than `share` bright pixels (a panel may
// still be fading in on a slow machine) or the time is up; gives that share.
async function shootLit(page, name, box, share, timeout = 8000) {
  const until = Date.now() + timeout;
  for (;;) {
    const lit = await brightShare(page, await shoot(page, name), box);
    if (lit > share || Date.now() > until) return lit;
    await page.waitForTimeout(300);
  }
}

const centre = (b) => [b.x + b.width / 2, b.y + b.height / 2];
async function tapButton(page, name) {
  const s = await page.state();
  const b = s.buttons.find((x) => x.name === name);
  if (!b) throw new Error(`no button ${name} on the page (${s.buttons.map((x) => x.name)})`);
  await page.touchscreen.tap(...centre(b));
}

try {
  // --- A returning player on a phone ----------------------------------------------------------
  const phone = {width: 390, height: 844};
  const {context, page} = await open(phone, {save: veteran});
  check(!(await page.evaluate(() => window.velmaricError)), 'the page starts (no error shown)');
  await page.waitForTimeout(1200);
  const splash = await shoot(page, 'phone-splash.png');
  check(await brightShare(page, splash, [0.1, 0.35, 0.8, 0.25]) > 0.02, 'the splash shows its title');
  await page.until(() => JSON.parse(Module.velmaricState()).level?.panelsShown?.includes('mainMenuPanel'), 'the menu');
  await page.waitForTimeout(1000);
  check(await shootLit(page, 'phone-menu.png', [0.1, 0.2, 0.8, 0.5], 0.02) > 0.02, 'the menu is drawn');
  const phonePlay = (await page.state()).buttons.find((b) => b.name === 'PlayButton');

  // The menu's play button, then the style's: a run starts and the sound with it.
  await tapButton(page, 'PlayButton');
  await page.until(() => JSON.parse(Module.velmaricState()).level.panelsShown.includes('stylePanel'), 'the styles');
  await page.waitForTimeout(800);
  check(await page.evaluate(() => Module.velmaricAudio && Module.velmaricAudio.state) === 'running',
        'the audio context runs after the first tap');
  const fed = await page.evaluate(() => Module.velmaricAudioFed);
  await tapButton(page, 'SelectButton');
  await page.until(() => JSON.parse(Module.velmaricState()).level.stageStarted, 'the run', 20000);
  await page.waitForTimeout(1500);
  let s = await page.state();
  check(s.level.currentStage === 'MAIN' && !s.level.paused, 'a tap starts a run on the main stage');
  // The mixer feeds an AudioWorklet, at the pace it plays (48 kHz), with no script processor.
  const audio = await page.evaluate(() => [Module.velmaricAudioPath, Module.velmaricAudioFed]);
  check(audio[0] === 'AudioWorklet' && audio[1] - fed > 24000,
        `the sound plays through an AudioWorklet (${audio[0]}, ${audio[1] - fed} frames since the tap)`);
  check(!page.messages.some((m) => /ScriptProcessor/i.test(m)),
        'no deprecated script processor: ' + page.messages.filter((m) => /ScriptProcessor/i.test(m)).join(' | '));

  // Two fingers, one on each on-screen button, held together.
  const left = s.buttons.find((b) => b.name === 'LeftButton');
  const right = s.buttons.find((b) => b.name === 'RightButton');
  check(left && right, 'the run shows both on-screen buttons');
  if (left && right) {
    const cdp = await context.newCDPSession(page);
    const [lx, ly] = centre(left), [rx, ry] = centre(right);
    const m0 = (await page.state()).level.matchData;
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: lx, y: ly, id: 1}]});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart',
                                                touchPoints: [{x: lx, y: ly, id: 1}, {x: rx, y: ry, id: 2}]});
    await page.waitForTimeout(150);
    const paid = (await page.state()).level.matchData;
    await page.waitForTimeout(750);
    const held = await shoot(page, 'phone-run-both-held.png');
    const m1 = (await page.state()).level.matchData;
    check(m1.ship_shield < m0.ship_shield, `the shield drains while held (${m0.ship_shield} -> ${m1.ship_shield})`);
    check(paid.ship_ammo < m0.ship_ammo, `the charge paid its shot at the same time (${m0.ship_ammo} -> ${paid.ship_ammo})`);
    check(await brightShare(page, held, [0, 0.6, 1, 0.4]) > 0.01, 'the run is drawn');
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  }

  // Hiding the page (the phone's home button) pauses the run.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForTimeout(500);
  s = await page.state();
  check(s.level.paused && s.level.panelsShown.includes('pausePanel'), 'hiding the page pauses the run');
  check(await page.evaluate(() => Module.velmaricAudio.state) !== 'running', 'hiding the page stops the sound');
  check(page.errors.length === 0, 'no console error: ' + page.errors.join(' | '));
  await context.close();

  // --- A new player: the tutorial starts, its first lesson is kept over a reload --------------
  // (in a browser without AudioWorklet, which gets the script processor instead)
  {
    const {context, page} = await open(phone, {worklet: false});
    await page.until(() => JSON.parse(Module.velmaricState()).level?.stageStarted, 'the tutorial run', 40000);
    await page.evaluate((key) => localStorage.removeItem(key), STORE);
    const s1 = await page.state();
    check(s1.level.matchData && s1.level.matchData.isTutorial, 'a new player starts in the tutorial');
    await page.waitForTimeout(1500);
    check(await shootLit(page, 'phone-new-player.png', [0, 0.6, 1, 0.4], 0.01) > 0.01, 'the first lesson is drawn');
    check(await page.evaluate(() => Module.velmaricAudioPath) === 'ScriptProcessor',
          'without AudioWorklet the sound goes through a script processor');
    // The settings are saved as the run starts; a reload must read the same record back.
    await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));
    const stored = await page.evaluate((key) => localStorage.getItem(key), STORE);
    check(stored && JSON.parse(stored).GlobalData, 'leaving the page saves the record to localStorage');
    await page.reload();
    await page.waitForFunction(() => window.velmaricReady, null, {timeout: 90000});
    await page.until(() => JSON.parse(Module.velmaricState()).level?.globalData, 'the record after the reload', 40000);
    const after = (await page.state()).level;
    check(JSON.stringify(after.globalData) === JSON.stringify(JSON.parse(JSON.parse(stored).GlobalData)),
          'a reload reads the saved record back whole');
    check(page.errors.length === 0, 'no console error for a new player: ' + page.errors.join(' | '));
    await context.close();
  }

  // --- A phone with a notch and a home bar: every panel's buttons stay inside the safe area ---
  {
    const insets = {top: 47, right: 0, bottom: 34, left: 0};
    const {context, page} = await open(phone, {save: veteran, insets});
    const safe = {top: insets.top, bottom: phone.height - insets.bottom};
    const inside = async (what) => {
      const {buttons} = await page.state();
      const out = buttons.filter((b) => b.y < safe.top - 0.5 || b.y + b.height > safe.bottom + 0.5 ||
                                        b.x < -0.5 || b.x + b.width > phone.width + 0.5);
      check(buttons.length > 0 && out.length === 0,
            `${what}: every button inside the safe area ${JSON.stringify(safe)}` +
            (out.length ? ', not ' + JSON.stringify(out) : ''));
    };
    const shown = (panel) => JSON.parse(Module.velmaricState()).level?.panelsShown?.includes(panel);
    await page.until(shown, 'the menu', 30000, 'mainMenuPanel');
    await page.waitForTimeout(1000);
    await shootLit(page, 'phone-notch-menu.png', [0.1, 0.2, 0.8, 0.5], 0.02);
    await inside('the menu under a notch');
    // The menu's side panels, each and back: their paging and back buttons too.
    const only = (panel) => JSON.parse(Module.velmaricState()).level?.panelsShown?.join() === panel;
    const visit = async (button, panel, what) => {
      await tapButton(page, button);
      await page.until(only, what, 10000, panel);
      await page.waitForTimeout(600);
      await inside(what + ' under a notch');
    };
    const back = async (panel, what) => {
      await tapButton(page, 'BackButton');
      await page.until(only, what, 10000, panel);
      await page.waitForTimeout(600);
    };
    for (const [button, panel, what] of [['AchievementsButton', 'achievementsPanel', 'the achievements'],
                                         ['LeaderboardsButton', 'leaderboardsPanel', 'the records'],
                                         ['ShipsButton', 'shipPanel', 'the ships']]) {
      await visit(button, panel, what);
      await back('mainMenuPanel', 'the menu again');
    }
    await visit('SettingsButton', 'settingsPanel', 'the settings');
    await visit('LanguageButton', 'languagePanel', 'the languages');
    await back('settingsPanel', 'the settings again');
    await back('mainMenuPanel', 'the menu again');
    await tapButton(page, 'PlayButton');
    await page.until(shown, 'the styles', 30000, 'stylePanel');
    await page.waitForTimeout(800);
    await inside('the styles under a notch');
    await tapButton(page, 'SelectButton');
    await page.until(() => JSON.parse(Module.velmaricState()).level.stageStarted, 'the run', 20000);
    await page.waitForTimeout(1500);
    await shoot(page, 'phone-notch-run.png');
    await inside('a run under a notch');
    await tapButton(page, 'PauseButton');
    await page.until(shown, 'the pause menu', 10000, 'pausePanel');
    await page.waitForTimeout(800);
    await shoot(page, 'phone-notch-pause.png');
    await inside('the pause menu under a notch');
    check(page.errors.length === 0, 'no console error under a notch: ' + page.errors.join(' | '));
    await context.close();
  }

  // --- Offline: after a first visit the service worker serves the whole page ------------------
  {
    const first = served.length;
    const {context, page} = await open(phone, {save: veteran});
    // The worker controls the page once it has cached every file.
    await page.until(() => navigator.serviceWorker.controller !== null, 'the service worker', 30000);
    // The worker's copy is checked with the server, not downloaded a second time.
    const whole = served.slice(first).filter((r) => r.startsWith('200 '));
    const twice = ['/velmaric.js', '/velmaric.wasm', '/velmaric.data']
      .filter((f) => whole.filter((r) => r === '200 ' + f).length !== 1);
    check(twice.length === 0, 'a first visit downloads the game once: ' + served.slice(first).join(', '));
    await context.setOffline(true);
    const before = served.length;
    await page.reload();
    await page.waitForFunction(() => window.velmaricReady || window.velmaricError, null, {timeout: 90000});
    check(!(await page.evaluate(() => window.velmaricError)), 'offline, the page starts again');
    await page.until(() => JSON.parse(Module.velmaricState()).level?.panelsShown?.includes('mainMenuPanel'),
                     'the menu offline');
    // Every file came from the worker's cache. The browser's own check for a newer worker still
    // reaches the server (Chromium's offline emulation covers pages, not that check); on a phone
    // with no network it fails quietly and the cached worker stays.
    const asked = served.slice(before).filter((r) => !r.endsWith(' /sw.js'));
    check(asked.length === 0, 'offline, the page asks the server for nothing: ' + asked.join(' '));
    check(page.errors.length === 0, 'no console error offline: ' + page.errors.join(' | '));
    await context.close();
  }

  // --- A side stage, opened straight from the address as the designer's --start does ----------
  {
    const {context, page} = await open(phone, {save: veteran, address: '?start=1:circle'});
    await page.until(() => JSON.parse(Module.velmaricState()).level?.currentStage === 'CIRCLE' &&
                           JSON.parse(Module.velmaricState()).level.stageStarted, 'the circle stage', 40000);
    await page.waitForTimeout(2500);
    check(await shootLit(page, 'phone-side-stage.png', [0.1, 0.15, 0.8, 0.5], 0.01) > 0.01, 'the circle stage is drawn');
    const s = await page.state();
    check(!s.level.paused && s.buttons.some((b) => b.name === 'LeftButton'), 'the circle stage plays with its buttons');
    // The browser takes the WebGL context away and gives it back (as a phone may after a GPU
    // reset or when short of memory): the stage is drawn again, sprites and text and all.
    await page.evaluate(() => {
      window.loseContext = Module.canvas.getContext('webgl').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await page.waitForTimeout(500);
    await page.evaluate(() => window.loseContext.restoreContext());
    await page.until(() => !Module.canvas.getContext('webgl').isContextLost(), 'the WebGL context back', 10000);
    await page.waitForTimeout(1000);
    check(await shootLit(page, 'phone-side-stage-context-back.png', [0.1, 0.15, 0.8, 0.5], 0.01) > 0.01,
          'the circle stage is drawn again after the WebGL context came back');
    // The phone turned on its side mid-run and back: the playfield follows at once, whole.
    await page.setViewportSize({width: phone.height, height: phone.width});
    await page.waitForTimeout(600);
    const turned = (await page.state()).viewport;
    check(turned && Math.abs(turned.height - phone.width) < 1 &&
          Math.abs(turned.x + turned.width / 2 - phone.height / 2) < 1,
          'turned on its side, the playfield stands whole in the middle: ' + JSON.stringify(turned));
    await shoot(page, 'phone-side-stage-turned.png');
    await page.setViewportSize(phone);
    await page.waitForTimeout(600);
    const back = (await page.state()).viewport;
    check(back && Math.abs(back.width - phone.width) < 1 && Math.abs(back.height - phone.height) < 1,
          'turned back, the playfield fills the phone again: ' + JSON.stringify(back));
    check(page.errors.length === 0, 'no console error on the side stage: ' + page.errors.join(' | '));
    await context.close();
  }
  {
    const {page, context} = await open(phone, {address: '?start=1:moon'});
    const shown = await page.evaluate(() => window.velmaricError || '');
    check(/address.*start.*got '1:moon'/.test(shown), 'a bad ?start= says why on the page: ' + shown);
    await context.close();
  }

  // --- The records: a localStorage item of their own beside the save; a damaged one is set ----
  // aside under a numbered name when the records panel first reads it, and the save is left be.
  {
    const SOCIAL = 'velmaric/social.json';
    const damaged = '{"leaderboards": {"velmaric.leaderboard.normal": [{"score": "lots"}]}}';
    const {context, page} = await open(phone, {save: veteran});
    // (On the scene's first frame every panel is up for a moment: the menu alone is meant.)
    await page.until(() => {
      const s = JSON.parse(Module.velmaricState());
      return s.level?.panelsShown?.join() === 'mainMenuPanel' && s.buttons.some((b) => b.name === 'LeaderboardsButton');
    }, "the menu's records button", 40000);
    const before = await page.evaluate(([key, text, store]) => {
      localStorage.setItem(key, text);
      return localStorage.getItem(store);
    }, [SOCIAL, damaged, STORE]);
    await tapButton(page, 'LeaderboardsButton');
    await page.until(() => JSON.parse(Module.velmaricState()).level.panelsShown.includes('leaderboardsPanel'),
                     'the records panel');
    await page.waitForTimeout(800);
    await shoot(page, 'phone-records.png');
    const items = await page.evaluate(() =>
      Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));
    check(items[SOCIAL + '.damaged-1'] === damaged, 'a damaged records item is set aside under a name of its own');
    check(items[STORE] === before && !Object.keys(items).some((k) => k.startsWith(STORE + '.damaged')),
          'the save item is left as it was beside the damaged records');
    check(page.messages.some((m) => m.includes(SOCIAL) && m.includes('/leaderboards/velmaric.leaderboard.normal/0/score')),
          'the console names the records item and the JSON path');
    await context.close();
  }

  // --- A tablet on its side: the playfield stays whole and upright ----------------------------
  {
    const {context, page} = await open({width: 1024, height: 768}, {save: veteran, scale: 2});
    await page.until(() => JSON.parse(Module.velmaricState()).level?.panelsShown?.includes('mainMenuPanel'), 'the menu');
    await page.waitForTimeout(1000);
    check(await shootLit(page, 'tablet-landscape-menu.png', [0.3, 0.2, 0.4, 0.6], 0.02) > 0.02, 'the menu in the middle');
    const png = await shoot(page, 'tablet-landscape-menu.png');
    const s = await page.state();
    const v = s.viewport;
    // The playfield: the whole height, centred, with black bars on both sides.
    check(v && Math.abs(v.height - 768) < 1 && v.width < 1024 && Math.abs(v.x + v.width / 2 - 512) < 1,
          'the playfield stands whole in the middle: ' + JSON.stringify(v));
    if (v) {
      const bar = (v.x - 4) / 1024;
      check(await brightShare(page, png, [0, 0, bar, 1]) < 0.002 &&
            await brightShare(page, png, [1 - bar, 0, bar, 1]) < 0.002, 'letterbox bars left and right');
    }
    // Undistorted: the play button has the phone's proportions, at the playfield's scale.
    const play = s.buttons.find((b) => b.name === 'PlayButton');
    const aspect = (b) => b.width / b.height;
    check(play && phonePlay && Math.abs(aspect(play) / aspect(phonePlay) - 1) < 0.02 &&
          Math.abs(play.x + play.width / 2 - 512) < 2,
          `the play button keeps its shape in the centre: ${JSON.stringify(play)}, on the phone ${JSON.stringify(phonePlay)}`);
    await context.close();
  }
} catch (e) {
  check(false, e.message);
} finally {
  await browser.close();
  server.close();
}
process.exit(failures ? 1 : 0);
