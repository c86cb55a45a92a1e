// Plays the browser build (build-web/) in headless Chromium with touch, at a
// phone's screen size and at 1920x1080, and checks what a player would see:
// the tutorial drive is drawn, a held finger on the gas moves the car, the
// save is still there after a reload, a second tab does not save, every
// scene opens without a fault, tilting the phone steers (and a collision
// and each win give a haptic pulse),
// PLAY and a card start a drive, the autopilot plays the whole loop and the
// level's ghost outlives a reload, and
// the save's numbers read and print exactly as the desktop build's do.
//
//   node tools/web/test.mjs [--bench] [--shots DIR]
//
// --bench instead measures the driving scene's frame time against the
// desktop build under Xvfb in the same run, at 1920x1080 and at a phone's
// 844x390 at 3 pixels a CSS pixel (tools/web/bench.sh). The game's
// trace (--trace /dev/stdout) arrives as console lines; arguments reach the
// game through the page's address (curbside.html?arg=--scene&arg=Garage).
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = path.join(root, 'build-web');
const desktop = process.env.CURBSIDE || path.join(root, 'build/curbside');
const args = process.argv.slice(2);
const bench = args.includes('--bench');
const shots = args.includes('--shots') ? path.resolve(args[args.indexOf('--shots') + 1]) : path.join(site, 'shots');

// A phone held sideways (2340x1080 pixels at 3 pixels a CSS pixel) and a desktop screen.
const phone = { width: 780, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
// The phone at one pixel a CSS pixel, where software GL is quick enough
// for the whole loop.
const phoneLowDpi = { ...phone, deviceScaleFactor: 1 };
const screen1080 = { width: 1920, height: 1080, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };
const sizeName = (v) => `${v.width * v.deviceScaleFactor}x${v.height * v.deviceScaleFactor}`;

let failures = 0;
let passes = 0;
function check(ok, what, detail = '') {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
}

// The site, served on loopback; it remembers what the page asked for.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const requested = new Set();
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  const file = path.join(site, path.normalize(name));
  if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404);
    response.end();
    return;
  }
  requested.add(file);
  response.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream', 'cache-control': 'no-store' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
const base = `http://127.0.0.1:${server.address().port}/curbside.html`;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).stdout.trim();
    if (found) return found;
  }
  throw new Error('no chromium on PATH (tools/install-deps.sh web installs it; CHROMIUM=path names another)');
}
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'curbside-chromium-'));
const browser = await puppeteer.launch({
  executablePath: findChromium(),
  headless: true,
  userDataDir: profile,
  args: [
    '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    // Chromium refuses to start as root with its sandbox.
    ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
  ],
});

// One page in a browser context of its own (its own IndexedDB, so its own
// save), with the game's console lines collected.
async function openGame(viewport, gameArgs, context, page) {
  context = context || (await browser.createBrowserContext());
  page = page || (await context.newPage());
  await page.setViewport(viewport);
  const game = { page, context, lines: [], trace: [], errors: [] };
  page.on('console', (message) => {
    const text = message.text();
    game.lines.push(text);
    if (text.startsWith('{"')) {
      try { game.trace.push(JSON.parse(text)); } catch { /* a line cut short */ }
    }
  });
  page.on('pageerror', (error) => game.errors.push(error.message));
  await load(game, gameArgs);
  return game;
}

async function load(game, gameArgs) {
  game.lines.length = 0;
  game.trace.length = 0;
  const query = gameArgs.map((a) => `arg=${encodeURIComponent(a)}`).join('&');
  await game.page.goto(query ? `${base}?${query}` : base, { waitUntil: 'load' });
}

async function until(what, test, seconds = 120) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const found = await test();
    if (found) return found;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((wake) => setTimeout(wake, 100));
  }
}
const event = (game, name, where = () => true) => game.trace.find((e) => e.event === name && where(e));
const pause = (seconds) => new Promise((wake) => setTimeout(wake, seconds * 1000));
const faults = (game) => game.trace.filter((e) => e.event === 'fault').map((e) => e.what);

// RGB at a point given as fractions of the picture.
function pixel(png, fx, fy) {
  return png.at(Math.floor(fx * png.width), Math.floor(fy * png.height));
}

// A PNG's pixels, through the browser's own decoder.
async function decode(page, file) {
  const data = fs.readFileSync(file).toString('base64');
  const decoded = await page.evaluate(async (b64) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const c = canvas.getContext('2d');
    c.drawImage(bitmap, 0, 0);
    return { width: bitmap.width, height: bitmap.height, rgba: Array.from(c.getImageData(0, 0, bitmap.width, bitmap.height).data) };
  }, data);
  decoded.at = (x, y) => decoded.rgba.slice((y * decoded.width + x) * 4, (y * decoded.width + x) * 4 + 3);
  return decoded;
}

async function shoot(game, name) {
  fs.mkdirSync(shots, { recursive: true });
  const file = path.join(shots, `${name}.png`);
  await game.page.screenshot({ path: file });
  return file;
}

// Where a control of a scene's canvas is, in CSS pixels: the centre of its
// rectangle, from its anchor point on the screen, its offset and its size
// in canvas units, which scale with the screen as the canvas's "match"
// says (Canvas.cpp). The control's parents fill the screen.
function controlPoint(viewport, sceneName, objectPath) {
  const scene = JSON.parse(fs.readFileSync(path.join(root, `content/scenes/${sceneName}.json`), 'utf8'));
  let objects = scene.objects;
  let object;
  let canvas;
  for (const name of objectPath) {
    object = objects.find((o) => o.name === name);
    if (!object) throw new Error(`no ${objectPath.join('/')} in ${sceneName}.json`);
    canvas = canvas || object.components?.find((c) => c.type === 'Canvas');
    objects = object.children || [];
  }
  const rect = object.components.find((c) => c.type === 'UiRect');
  const [ax, ay] = rect.anchor_min;
  if (rect.anchor_max.join() !== rect.anchor_min.join()) throw new Error(`${objectPath.join('/')} stretches`);
  const dpr = viewport.deviceScaleFactor;
  const [w, h] = [viewport.width * dpr, viewport.height * dpr];
  const [rw, rh] = canvas.reference_resolution || [2340, 1080];
  const match = canvas.match ?? 1;
  const scale = Math.pow(w / rw, 1 - match) * Math.pow(h / rh, match);
  const [px, py] = rect.pivot || [0.5, 0.5];
  const [sw, sh] = rect.size_delta || [0, 0];
  const x = rect.anchored_position[0] + (0.5 - px) * sw;
  const y = rect.anchored_position[1] + (0.5 - py) * sh;
  return { x: (ax * w + x * scale) / dpr, y: (h - (ay * h + y * scale)) / dpr };
}

// The copy of the save into IndexedDB runs on after a flush.
async function savesWritten(game) {
  for (let i = 0; i < 100 && (await game.page.evaluate(() => Module.curbsideSavingSaves())); i++) await pause(0.1);
}

function carLines(game) {
  return game.trace.filter((e) => e.event === 'car');
}

// The tutorial drive from an empty save: drawn, driven by a finger, saved.
async function tutorial(viewport, { drive, reload }) {
  const size = sizeName(viewport);
  const game = await openGame(viewport, ['--trace', '/dev/stdout']);
  const first = await until('the first frame', () => game.lines.find((l) => l.includes('first frame drawn')));
  const firstMs = Number(first.match(/drawn (\d+) ms/)[1]);
  await until('the tutorial to start', () => event(game, 'level_start', (e) => e.tutorial));
  await until('two car lines', () => carLines(game).length >= 2);
  const canvas = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(canvas.join('x') === size, `${size}: the game draws at the screen's own pixels`, `canvas ${canvas.join('x')}`);
  const png = await decode(game.page, await shoot(game, `tutorial-${size}`));
  const sky = pixel(png, 0.5, 0.03);
  const car = pixel(png, 0.5, 0.6);
  check(sky[2] > 180 && sky[2] > sky[0] + 30, `${size}: the sky is drawn above the street`, `rgb ${sky}`);
  // Yellow, lit or in the shade of its own back (the tutorial's car faces east, away from the sun).
  check(car[0] > 120 && car[1] > 100 && car[2] < car[1] / 2, `${size}: the yellow player car is drawn in the middle`,
        `rgb ${car}`);

  if (drive) {
    // The tutorial starts in R: a held gas pedal backs the car up. Software
    // GL draws a few frames a second, so the finger stays down for game
    // seconds, not wall-clock ones.
    const seen = carLines(game).length;
    const start = carLines(game).at(-1).pos;
    const distance = (e) => Math.hypot(e.pos[0] - start[0], e.pos[2] - start[2]);
    const gas = controlPoint(viewport, 'Map', ['VexaCanvas', 'Driving_Controls', 'Gas']);
    await game.page.touchscreen.touchStart(gas.x, gas.y);
    const moving = await until('the car to move', () => carLines(game).slice(seen).find((e) => e.kmh > 1 && distance(e) > 1), 300)
      .catch(() => carLines(game).at(-1));
    await game.page.touchscreen.touchEnd();
    check(moving.kmh > 1 && distance(moving) > 1, `${size}: a held finger on the gas moves the car`,
          `${distance(moving).toFixed(2)} m, ${moving.kmh.toFixed(1)} km/h`);
  }

  if (reload) {
    // A tap on SKIP TUTORIAL opens the garage; what it stores is not flushed
    // at once, but a page that is hidden (another tab, the home screen, a
    // closed tab) flushes its save.
    const skip = controlPoint(viewport, 'Map', ['VexaCanvas', 'Gauges', 'Skip_Tutorial']);
    await game.page.touchscreen.tap(skip.x, skip.y);
    const garage = await until('the garage', () => event(game, 'scene_active', (e) => e.scene === 'Garage'), 300).catch(() => null);
    check(garage !== null, `${size}: a tap on SKIP TUTORIAL opens the garage`);
    const other = await game.context.newPage();
    await other.bringToFront();
    await pause(1);
    await game.page.bringToFront();
    await other.close();
    await savesWritten(game);
    await load(game, ['--print-store']);
    // The keys print in one go, in order, and the lowercase ones come last:
    // a line seen on the way says little about the rest. An answer from the
    // page comes after every console line printed before it.
    await until('the stored keys', () => game.lines.some((l) => l.startsWith('Level_1_Card_Count\t')));
    await game.page.evaluate(() => 0);
    const lines = game.lines;
    check(lines.includes('Level_1_Card_Count\tint\t5') && lines.includes('Dollar_Count\tint\t100'),
          `${size}: the save is still there after a reload`);
    check(lines.includes('is_Tutorial_played_new\tint\t1'), `${size}: a page that was hidden saved what was not flushed yet`);
  }
  check(faults(game).length === 0 && game.errors.length === 0, `${size}: no fault`, [...faults(game), ...game.errors].join('; '));
  await game.context.close();
  return firstMs;
}

// Every scene of the scene list opens and draws without a fault.
async function scenes(viewport) {
  const list = JSON.parse(fs.readFileSync(path.join(root, 'content/scenes/scene_list.json'), 'utf8')).scenes;
  for (const scene of list.slice(1)) {
    const game = await openGame(viewport, ['--scene', scene, '--trace', '/dev/stdout']);
    await until(`${scene} to open`, () => event(game, 'scene_active', (e) => e.scene === scene));
    await until(`frames of ${scene}`, () => game.lines.some((l) => l.includes('first frame drawn')));
    await pause(3);
    const png = await decode(game.page, await shoot(game, `${scene}-${sizeName(viewport)}`));
    // A scene that draws nothing is one colour all over.
    const colours = new Set();
    for (let i = 0; i < 200; i++) colours.add(pixel(png, (i % 20) / 20 + 0.025, Math.floor(i / 20) / 10 + 0.05).join());
    check(colours.size > 1 && faults(game).length === 0 && game.errors.length === 0,
          `${sizeName(viewport)}: scene ${scene} opens and draws without a fault`,
          [`${colours.size} colours`, ...faults(game), ...game.errors].join('; '));
    await game.context.close();
  }
}

// From the garage to a drive by touch: PLAY, then a card.
async function garageToDrive(viewport) {
  const size = sizeName(viewport);
  const game = await openGame(viewport, ['--scene', 'Garage', '--trace', '/dev/stdout']);
  await until('the garage', () => event(game, 'scene_active', (e) => e.scene === 'Garage'));
  await until('frames of the garage', () => game.lines.some((l) => l.includes('first frame drawn')));
  await pause(2);
  const play = controlPoint(viewport, 'Garage', ['Main_Canvas', 'Play_Button']);
  await game.page.touchscreen.tap(play.x, play.y);
  const cards = await until('the card scene', () => event(game, 'scene_active', (e) => e.scene === 'Card_Scene_1'), 300)
    .catch(() => null);
  check(cards !== null, `${size}: a tap on PLAY in the garage opens the card scene`);
  if (cards) {
    // The middle card of the five lies at the middle of the screen; cards
    // take taps once they are dealt.
    let tapped = 0;
    const drive = await until('a drive', () => {
      const load = event(game, 'scene_load', (e) => e.scene === 'Map');
      if (!load && Date.now() - tapped > 3000) {
        tapped = Date.now();
        game.page.touchscreen.tap(viewport.width / 2, viewport.height / 2).catch(() => {});
      }
      return load;
    }, 300).catch(() => null);
    check(drive !== null, `${size}: a tap on a card starts a drive`);
  }
  check(faults(game).length === 0 && game.errors.length === 0, `${size}: garage to drive without a fault`,
        [...faults(game), ...game.errors].join('; '));
  await game.context.close();
}

// Steering by tilting the phone, by Chromium's emulated device orientation:
// a first tap grants the page the orientation, and the phone is held
// sideways and leaned back. Backing up (the tutorial's car starts in R)
// with the phone turned like a wheel to one side and then to the other, the
// car's path bends one way and then the other (its "car" lines); held
// straight again, it backs into the houses behind, which the trace tells as
// a "haptic" pulse beside the collision.
async function tiltDrive(viewport) {
  const size = sizeName(viewport);
  const game = await openGame(viewport, ['--store-set', 'Controller_Tilt=int:1', '--fixed-dt', '0.0333333',
                                         '--trace', '/dev/stdout']);
  const cdp = await game.page.createCDPSession();
  // A real sensor reports many times a second: the override is set again
  // every tenth of a second, half a degree apart (well inside the dead zone)
  // so that Chromium sends each as a new reading.
  let beta = 0;
  let hair = 0;
  const feed = setInterval(() => {
    hair = 0.5 - hair;
    cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 0, beta: beta + hair, gamma: -60 }).catch(() => {});
  }, 100);
  try {
    await until('the tutorial to start', () => event(game, 'level_start', (e) => e.tutorial));
    await until('two car lines', () => carLines(game).length >= 2);
    // The first tap lets the page read the orientation (Chromium asks, as Safari does).
    await game.page.touchscreen.tap(viewport.width / 2, viewport.height * 0.45);
    await until('the page to listen', () => game.page.evaluate(() => curbsideSensors.listening));
    const gas = controlPoint(viewport, 'Map', ['VexaCanvas', 'Driving_Controls', 'Gas']);
    await game.page.touchscreen.touchStart(gas.x, gas.y);
    const rolling = carLines(game).length;
    await until('the car to roll', () => carLines(game).slice(rolling).some((e) => e.kmh > 5), 300);
    // The signed bend of the path over the car lines of one turn of the phone.
    const bend = async (to) => {
      beta = to;
      const from = carLines(game).length;
      await until('car lines while the phone is turned', () => carLines(game).length >= from + 4, 300);
      const lines = carLines(game).slice(from);
      let sum = 0;
      for (let i = 2; i < lines.length; i++) {
        const [a, b, c] = [lines[i - 2].pos, lines[i - 1].pos, lines[i].pos];
        sum += (b[0] - a[0]) * (c[2] - b[2]) - (b[2] - a[2]) * (c[0] - b[0]);
      }
      return sum;
    };
    const one = await bend(18);
    const other = await bend(-18);
    check(Math.abs(one) > 1 && Math.abs(other) > 1 && Math.sign(one) !== Math.sign(other),
          `${size}: turning the phone one way and the other steers the car both ways`,
          `bends ${one.toFixed(1)} and ${other.toFixed(1)}`);
    beta = 0;
    const hit = await until('a collision', () => event(game, 'collision'), 600).catch(() => null);
    await game.page.touchscreen.touchEnd();
    const pulse = hit && event(game, 'haptic', (e) => e.kind === 'collision' && e.frame === hit.frame);
    check(Boolean(pulse), `${size}: a collision gives a haptic pulse`, hit ? `hit ${hit.with}` : 'no collision');
  } finally {
    clearInterval(feed);
  }
  check(faults(game).length === 0 && game.errors.length === 0, `${size}: tilt drive without a fault`,
        [...faults(game), ...game.errors].join('; '));
  await game.context.close();
}

// The whole loop from an empty save, played by the autopilot through the
// controls a player taps: the tutorial drive and its win, the garage, the
// cards, a drive of the first level and its win, and back to the cards;
// then the level's ghost file, read back after a reload.
// Frames of 1/30 s of game time keep it short on software GL; a small
// screen draws faster. Each scene of the loop leaves a screenshot.
async function wholeLoop(viewport) {
  const size = sizeName(viewport);
  const game = await openGame(viewport, ['--autopilot', '--seed', '13', '--fixed-dt', '0.0333333', '--trace', '/dev/stdout']);
  const expected = ['Loading', 'Map', 'Win_Scene', 'Garage', 'Card_Scene_1', 'Map', 'Win_Scene', 'Card_Scene_1'];
  const seen = () => game.trace.filter((e) => e.event === 'scene_active').map((e) => e.scene);
  let shot = 0;
  await until('the loop back to the cards', async () => {
    const scenes = seen();
    if (shot < Math.min(scenes.length, expected.length)) {
      const name = `loop-${shot + 1}-${scenes[shot]}-${size}`;
      shot++;
      await pause(1);
      await shoot(game, name);
    }
    return scenes.length >= expected.length || faults(game).length;
  }, 900).catch(() => null);
  const scenesSeen = seen().slice(0, expected.length);
  check(scenesSeen.join() === expected.join(), `${size}: the autopilot plays loading, tutorial, win, garage, cards, drive, win, cards`,
        scenesSeen.join(' > '));
  const wins = game.trace.filter((e) => e.event === 'win');
  check(wins.length >= 2 && wins[0].tutorial && !wins[1].tutorial, `${size}: the tutorial and the first level are won`,
        wins.map((e) => (e.tutorial ? 'tutorial' : 'level')).join(', '));
  const winPulses = game.trace.filter((e) => e.event === 'haptic' && e.kind === 'win');
  check(winPulses.length >= 2, `${size}: each win gives a haptic pulse`, `${winPulses.length} pulses`);
  // The game's own warnings, and WebGL's: a call the browser refuses is
  // reported on the console and otherwise leaves the picture short.
  const warnings = game.lines.filter((l) => /^\[(warn|error)\]|^WebGL: /.test(l));
  check(faults(game).length === 0 && game.errors.length === 0 && warnings.length === 0,
        `${size}: the whole loop runs without a fault or a warning`, [...faults(game), ...game.errors, ...warnings].join('; '));
  // The level's win kept its drive as the level's ghost, beside the save:
  // after a reload the page reads it back from its own storage.
  const result = game.trace.find((e) => e.event === 'result');
  if (result) {
    const ghost = `${result.difficulty}_${result.level}.bin`;
    await savesWritten(game);
    await load(game, ['--print-store']);
    await until('the stored keys', () => game.lines.some((l) => l.startsWith('Level_1_Card_Count\t')));
    const bytes = await game.page.evaluate((name) => {
      try { return Module.FS.stat(`/data/curbside/ghosts/${name}`).size; } catch { return 0; }
    }, ghost);
    check(bytes > 28, `${size}: the ghost of the level's best drive is still there after a reload`, `${ghost}: ${bytes} bytes`);
  } else {
    check(false, `${size}: the level's win traces its result`);
  }
  await game.context.close();
}

// One tab at a time owns the save: a second tab of the game, opened while
// the first runs, plays with what was saved, says that it does not save,
// and writes nothing back; a reload of the first tab finds the save its own.
async function secondTab(viewport) {
  const context = await browser.createBrowserContext();
  const first = await openGame(viewport, ['--scene', 'Garage', '--trace', '/dev/stdout'], context);
  await until('the first tab to start', () => first.lines.some((l) => l.includes('first frame drawn')));
  await savesWritten(first);
  const notice = (game) => game.page.evaluate(() => getComputedStyle(document.getElementById('notice')).display !== 'none');
  check(!(await notice(first)), 'the first tab shows no notice');
  const second = await openGame(viewport, ['--scene', 'Garage', '--store-set', 'Second_Tab=int:1', '--trace', '/dev/stdout'],
                                context);
  await until('the second tab to draw', () => second.lines.some((l) => l.includes('first frame drawn')));
  await pause(2);
  await shoot(second, `second-tab-${sizeName(viewport)}`);
  const saved = await second.page.evaluate(() => Module.FS.readFile('/data/curbside/prefs.json', { encoding: 'utf8' }));
  check(saved.includes('"Dollar_Count"') && saved.includes('"Second_Tab"'),
        'a second tab plays with what the first one saved');
  check(await notice(second), 'a second tab shows that it does not save');
  check(!(await second.page.evaluate(() => Module.curbsideOwnsSaves())), 'a second tab does not own the saves');
  await second.page.close();
  await load(first, ['--print-store']);
  await until('the first tab to print the save', () => first.lines.some((l) => l.startsWith('Dollar_Count\t')));
  await first.page.evaluate(() => 0);
  check(!first.lines.some((l) => l.startsWith('Second_Tab\t')), 'what the second tab stored never reached the save');
  check(await first.page.evaluate(() => Module.curbsideOwnsSaves()), 'a reloaded tab owns the saves again');
  await context.close();
}

// Awkward floats: shortest texts in fixed and in scientific form, the
// longest float texts, whole numbers beyond float's exact range.
const floats = ['0.1', '0.3', '2.5', '-0', '100000', '1234567', '123456789', '16777217', '1e10', '1.5e10', '0.0001',
                '0.00012345', '3.4028235e38', '1.1754944e-38', '1e-7', '-7.038531e-26', '8.589973e9', '33554432',
                '9.999999e-5', '4194304.5'];

// --store-set and --print-store in the browser against the desktop build:
// the same print lines and the same prefs.json, byte for byte; and each
// build reads its file back (the page from IndexedDB, after a reload) to
// the same lines.
async function numbers() {
  const sets = floats.flatMap((f, i) => ['--store-set', `F${String(i).padStart(2, '0')}=float:${f}`]);
  const printed = (lines) => lines.filter((l) => /^F\d\d\t/.test(l));
  const saves = fs.mkdtempSync(path.join(os.tmpdir(), 'curbside-desktop-'));
  const runDesktop = (more) => printed(execFileSync(desktop, ['--save-dir', saves, ...more, '--print-store'],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).split('\n'));
  const desktopLines = runDesktop(sets);
  const desktopFile = fs.readFileSync(path.join(saves, 'prefs.json'), 'utf8');
  const desktopReread = runDesktop([]);
  fs.rmSync(saves, { recursive: true, force: true });
  check(desktopLines.length === floats.length && desktopReread.join() === desktopLines.join(),
        'the desktop build reads its floats back as it printed them');

  const game = await openGame(screen1080, [...sets, '--print-store']);
  const webPrint = async () => {
    await until('the printed store', () => printed(game.lines).length === floats.length);
    return printed(game.lines);
  };
  const differences = (lines) => lines.filter((l, i) => l !== desktopLines[i]).slice(0, 3).join(', ');
  const webLines = await webPrint();
  check(differences(webLines) === '', 'floats print as the desktop build prints them', differences(webLines));
  const webFile = await game.page.evaluate(() => Module.FS.readFile('/data/curbside/prefs.json', { encoding: 'utf8' }));
  check(webFile === desktopFile, 'the save file is written byte for byte as the desktop build writes it');
  await savesWritten(game);
  await load(game, ['--print-store']);
  const webReread = await webPrint();
  check(differences(webReread) === '', 'after a reload the page reads its floats back as the desktop build does',
        differences(webReread));
  await game.context.close();
}

// The page with everything it loads, as a server would send it gzipped.
function downloadSize() {
  let raw = 0;
  let gzipped = 0;
  for (const file of requested) {
    const data = fs.readFileSync(file);
    raw += data.length;
    gzipped += zlib.gzipSync(data, { level: 9 }).length;
  }
  return { raw, gzipped, files: [...requested].map((f) => path.basename(f)).sort() };
}

// Frame time of the driving scene at a screen size: the desktop build under
// Xvfb in a window of the same size, then the browser build, one after the
// other. The desktop's figure is its own (each frame waits for the GPU, so
// it is the frame's wall-clock time). In the browser, glFinish returns
// before Chromium's GPU process has drawn, so the page's own figures leave
// the drawing out: the browser's frame time is the time between the frames
// the browser calls (requestAnimationFrame), which Chromium holds back
// while it draws. Both run at AUTO, which moves the render scale with the
// frame time; their reports end with where it settled.
async function frameTimes(viewport, frames = 300) {
  const p50 = (text) => Number(text.match(/^frame\s+p50\s+([\d.]+) ms/m)?.[1]);
  const size = sizeName(viewport);
  const saves = fs.mkdtempSync(path.join(os.tmpdir(), 'curbside-desktop-'));
  const desktopRun = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 2560x1440x24', desktop, '--save-dir', saves,
    '--scene', 'Map', '--window', size, '--run-unfocused', '--bench-frames', String(frames)], { encoding: 'utf8' });
  fs.rmSync(saves, { recursive: true, force: true });
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    const times = [];
    window.curbsideFrameTimes = times;
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((t) => { times.push(t); callback(t); });
  });
  const game = await openGame(viewport, ['--scene', 'Map', '--bench-frames', String(frames)], context, page);
  await until('the browser benchmark', () => game.lines.some((l) => l.startsWith('first frame ')), 900);
  await pause(0.5);  // the report's last line
  const report = game.lines.join('\n');
  const times = (await page.evaluate(() => window.curbsideFrameTimes)).slice(-frames - 1);
  const intervals = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
  const wall = intervals[Math.floor(intervals.length / 2)];
  const wall99 = intervals[Math.min(intervals.length - 1, Math.ceil(intervals.length * 0.99) - 1)];
  await context.close();
  return { size, desktop: desktopRun.stdout, page: report.slice(report.indexOf('scene ')), wall, wall99,
           ratio: wall / p50(desktopRun.stdout) };
}

try {
  if (bench) {
    // A desktop screen, and a phone held sideways (844x390 CSS pixels at 3).
    const phoneBench = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
    for (const viewport of [{ ...screen1080, isMobile: false, hasTouch: false }, phoneBench]) {
      const t = await frameTimes(viewport);
      console.log(`== ${t.size}`);
      console.log(`desktop build under Xvfb (Mesa's software GL):\n${t.desktop}`);
      console.log(`browser build in headless Chromium (software WebGL), the page's own figures:\n${t.page}`);
      console.log(`browser frame time between the frames Chromium calls: p50 ${t.wall.toFixed(1)} ms, p99 ${t.wall99.toFixed(1)} ms`);
      console.log(`frame time p50, browser / desktop: ${t.ratio.toFixed(2)}`);
    }
  } else {
    const firstMs = await tutorial(phone, { drive: true, reload: true });
    const size = downloadSize();
    await tutorial(screen1080, { drive: true, reload: false });
    await scenes(phone);
    await secondTab(phoneLowDpi);
    await garageToDrive(phone);
    await tiltDrive(phoneLowDpi);
    await wholeLoop(phoneLowDpi);
    if (fs.existsSync(desktop)) await numbers();
    else check(false, `the desktop build ${desktop} is there to compare numbers with`);
    console.log(`download: ${size.files.join(', ')}: ${(size.raw / 1e6).toFixed(2)} MB, ` +
                `${(size.gzipped / 1e6).toFixed(2)} MB gzipped`);
    console.log(`first frame drawn ${firstMs} ms after the page began to load (phone size, empty save)`);
    console.log(`screenshots in ${shots}`);
  }
} catch (error) {
  check(false, error.message);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
if (!bench) console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
