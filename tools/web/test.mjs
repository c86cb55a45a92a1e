// Plays the browser build (build-web/) in headless Chromium with touch, at a
// phone's screen size and at 1920x1080, and checks what a player would see:
// the tutorial drive is drawn, a held finger on the gas moves the car, the
// save is still there after a reload, a second tab does not save, every
// scene opens without a fault, tilting the phone steers (and a collision
// and each win give a haptic pulse), PLAY and a card start a drive, the
// autopilot plays the whole loop and the level's ghost outlives a reload,
// and the save's numbers read and print exactly as the desktop build's do.
// Then a phone's life: two fingers at once, a finger that slides off a
// pedal, turning the phone upright and back, the page hidden mid-drive, the
// graphics lost and restored, the storage cleared under the game, a notch,
// a second visit without a network, and the first frame over a slow one.
// The site is served by tools/web/serve.py, compressed as a server should.
//
//   node tools/web/test.mjs [--bench [--phone]] [--phone-life] [--shots DIR]
//
// --phone-life runs only the phone's life and the download figures.
// --bench instead measures the driving scene's frame time against the
// desktop build under Xvfb in the same run, at 1920x1080 and at a phone's
// 844x390 at 3 pixels a CSS pixel (tools/web/bench.sh); with --phone, only
// the browser at the phone's size, at the AUTO and LOW graphics qualities.
// The game's trace (--trace /dev/stdout) arrives as console lines;
// arguments reach the game through the page's address
// (curbside.html?arg=--scene&arg=Garage).
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
// CURBSIDE_SITE serves another build's folder (an older page, to compare).
const site = path.resolve(process.env.CURBSIDE_SITE || path.join(root, 'build-web'));
const desktop = process.env.CURBSIDE || path.join(root, 'build/curbside');
const args = process.argv.slice(2);
const bench = args.includes('--bench');
const benchPhone = args.includes('--phone');
const onlyPhoneLife = args.includes('--phone-life');
const shots = args.includes('--shots') ? path.resolve(args[args.indexOf('--shots') + 1]) : path.join(site, 'shots');

// A phone held sideways (2340x1080 pixels at 3 pixels a CSS pixel) and a desktop screen.
const phone = { width: 780, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
// The phone at one pixel a CSS pixel, where software GL is quick enough
// for the whole loop.
const phoneLowDpi = { ...phone, deviceScaleFactor: 1 };
// The phones of a phone's life: a wide one with a notch, and a small one
// (quick enough on software GL for the many steps).
const phoneWide = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const phoneSmall = { width: 640, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
const screen1080 = { width: 1920, height: 1080, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };
const sizeName = (v) => `${v.width * v.deviceScaleFactor}x${v.height * v.deviceScaleFactor}`;
// The page draws at most 2 pixels a CSS pixel (src/app/web/pixel_ratio.js).
const drawnRatio = (v) => Math.min(v.deviceScaleFactor, 2);
const drawnSize = (v) => `${v.width * drawnRatio(v)}x${v.height * drawnRatio(v)}`;

let failures = 0;
let passes = 0;
function check(ok, what, detail = '') {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
}

// The site, served on loopback by the project's own server (compressed
// files, validators), as a player's server would send it.
const server = spawn('/usr/bin/python3', [path.join(root, 'tools/web/serve.py'), '--dir', site, '--port', '0'],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((ready, fail) => {
  let out = '';
  server.stdout.on('data', (chunk) => {
    out += chunk;
    const m = out.match(/serving (http:\/\/\S+)/);
    if (m) ready(m[1]);
  });
  server.on('exit', (code) => fail(new Error(`tools/web/serve.py ended with ${code}`)));
});
const origin = new URL(base).origin;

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
// rectangle, from its anchor point in the safe area (the screen less the
// insets, in CSS pixels), its offset and its size in canvas units, which
// scale with the whole screen as the canvas's "match" says (Canvas.cpp).
// The control's parents fill the canvas.
function controlPoint(viewport, sceneName, objectPath, insets = { left: 0, bottom: 0, right: 0, top: 0 }) {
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
  const [left, bottom] = [insets.left * dpr, insets.bottom * dpr];
  const [safeW, safeH] = [w - (insets.left + insets.right) * dpr, h - (insets.bottom + insets.top) * dpr];
  return { x: (left + ax * safeW + x * scale) / dpr, y: (h - (bottom + ay * safeH + y * scale)) / dpr };
}

// The copy of the save into IndexedDB runs on after a flush.
async function savesWritten(game) {
  for (let i = 0; i < 100 && (await game.page.evaluate(() => Module.curbsideSavingSaves())); i++) await pause(0.1);
}

// Yellow, lit or in the shade of its own back (the tutorial's car faces
// east, away from the sun).
const yellowCar = (rgb) => rgb[0] > 120 && rgb[1] > 100 && rgb[2] < rgb[1] / 2;

function carLines(game) {
  return game.trace.filter((e) => e.event === 'car');
}

// The tutorial drive from an empty save: drawn, driven by a finger, saved.
async function tutorial(viewport, { drive, reload }) {
  let size = null;  // the download, measured before the reload
  const name = sizeName(viewport);
  const game = await openGame(viewport, ['--trace', '/dev/stdout']);
  const first = await until('the first frame', () => game.lines.find((l) => l.includes('first frame drawn')));
  const firstMs = Number(first.match(/drawn (\d+) ms/)[1]);
  await until('the tutorial to start', () => event(game, 'level_start', (e) => e.tutorial));
  await until('two car lines', () => carLines(game).length >= 2);
  const canvas = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(canvas.join('x') === drawnSize(viewport), `${name}: the game draws at the screen's pixels, at most 2 a CSS pixel`,
        `canvas ${canvas.join('x')}`);
  const png = await decode(game.page, await shoot(game, `tutorial-${name}`));
  const sky = pixel(png, 0.5, 0.03);
  const car = pixel(png, 0.5, 0.6);
  check(sky[2] > 180 && sky[2] > sky[0] + 30, `${name}: the sky is drawn above the street`, `rgb ${sky}`);
  check(yellowCar(car), `${name}: the yellow player car is drawn in the middle`, `rgb ${car}`);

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
    check(moving.kmh > 1 && distance(moving) > 1, `${name}: a held finger on the gas moves the car`,
          `${distance(moving).toFixed(2)} m, ${moving.kmh.toFixed(1)} km/h`);
  }

  if (reload) {
    // A tap on SKIP TUTORIAL opens the garage; what it stores is not flushed
    // at once, but a page that is hidden (another tab, the home screen, a
    // closed tab) flushes its save.
    const skip = controlPoint(viewport, 'Map', ['VexaCanvas', 'Gauges', 'Skip_Tutorial']);
    await game.page.touchscreen.tap(skip.x, skip.y);
    const garage = await until('the garage', () => event(game, 'scene_active', (e) => e.scene === 'Garage'), 300).catch(() => null);
    check(garage !== null, `${name}: a tap on SKIP TUTORIAL opens the garage`);
    const other = await game.context.newPage();
    await other.bringToFront();
    await pause(1);
    await game.page.bringToFront();
    await other.close();
    await savesWritten(game);
    size = await downloadSize(game);
    await load(game, ['--print-store']);
    // The keys print in one go, in order, and the lowercase ones come last:
    // a line seen on the way says little about the rest. An answer from the
    // page comes after every console line printed before it.
    await until('the stored keys', () => game.lines.some((l) => l.startsWith('Level_1_Card_Count\t')));
    await game.page.evaluate(() => 0);
    const lines = game.lines;
    check(lines.includes('Level_1_Card_Count\tint\t5') && lines.includes('Dollar_Count\tint\t100'),
          `${name}: the save is still there after a reload`);
    check(lines.includes('is_Tutorial_played_new\tint\t1'), `${name}: a page that was hidden saved what was not flushed yet`);
  }
  check(faults(game).length === 0 && game.errors.length === 0, `${name}: no fault`, [...faults(game), ...game.errors].join('; '));
  await game.context.close();
  return { firstMs, size };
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

// What a first visit downloaded: each file the page asked for, as built,
// gzipped (the build's own .gz beside it) and as the server sent it.
async function downloadSize(game) {
  const entries = await game.page.evaluate(() =>
    [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
      .map((e) => ({ name: e.name, encoded: e.encodedBodySize })));
  let raw = 0;
  let gzipped = 0;
  let sent = 0;
  const files = [];
  for (const e of entries) {
    const url = new URL(e.name);
    const name = url.pathname.slice(1) || 'curbside.html';
    const file = path.join(site, name);
    if (url.origin !== origin || !fs.existsSync(file) || files.includes(name)) continue;
    files.push(name);
    raw += fs.statSync(file).size;
    gzipped += fs.existsSync(`${file}.gz`) ? fs.statSync(`${file}.gz`).size
                                          : zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
    sent += e.encoded;
  }
  return { raw, gzipped, sent, files: files.sort() };
}

// The times of the frames the browser calls (requestAnimationFrame), from
// the page's start on, into window.curbsideFrameTimes; sorted intervals of
// the last `frames` of them.
async function recordFrameTimes(page) {
  await page.evaluateOnNewDocument(() => {
    const times = [];
    window.curbsideFrameTimes = times;
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((t) => { times.push(t); callback(t); });
  });
}
async function frameIntervals(page, frames) {
  const times = (await page.evaluate(() => window.curbsideFrameTimes)).slice(-frames - 1);
  return times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
}

// Frame time of the driving scene at a screen size: the desktop build under
// Xvfb in a window of the page's drawn size (at most 2 pixels a CSS pixel),
// then the browser build, one after the other. The desktop's figure is its
// own (each frame waits for the GPU, so it is the frame's wall-clock time). In the browser, glFinish returns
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
    '--scene', 'Map', '--window', drawnSize(viewport), '--run-unfocused', '--bench-frames', String(frames)], { encoding: 'utf8' });
  fs.rmSync(saves, { recursive: true, force: true });
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await recordFrameTimes(page);
  const game = await openGame(viewport, ['--scene', 'Map', '--bench-frames', String(frames)], context, page);
  await until('the browser benchmark', () => game.lines.some((l) => l.startsWith('first frame ')), 900);
  await pause(0.5);  // the report's last line
  const report = game.lines.join('\n');
  const intervals = await frameIntervals(page, frames);
  const wall = intervals[Math.floor(intervals.length / 2)];
  const wall99 = intervals[Math.min(intervals.length - 1, Math.ceil(intervals.length * 0.99) - 1)];
  await context.close();
  return { size, desktop: desktopRun.stdout, page: report.slice(report.indexOf('scene ')), wall, wall99,
           ratio: wall / p50(desktopRun.stdout) };
}


// --- A phone's life ------------------------------------------------------

// Fingers through the DevTools protocol, several at once (each point in CSS
// pixels with its own id); an empty list lifts them all.
function fingers(cdp) {
  return (type, points) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })) });
}

const lastT = (game) => Math.max(0, ...game.trace.map((e) => e.t ?? 0));
const visible = (game, selector) => game.page.evaluate((s) => {
  const element = document.querySelector(s);
  return element !== null && getComputedStyle(element).display !== 'none';
}, selector);

// Sky and car where the answer is certain (the tutorial's first view).
async function skyAndCar(game, shot) {
  const png = await decode(game.page, await shoot(game, shot));
  const sky = pixel(png, 0.5, 0.03);
  const car = pixel(png, 0.5, 0.6);
  return { ok: sky[2] > 180 && sky[2] > sky[0] + 30 && yellowCar(car), detail: `sky ${sky}, car ${car}` };
}

// The tutorial drive, with the arrow buttons: the graphics lost and back,
// two fingers, a finger sliding off the gas, the phone turned upright, and
// the storage cleared under the running game.
async function phoneLife(viewport) {
  const size = sizeName(viewport);
  const game = await openGame(viewport, ['--store-set', 'controller_wheel=int:0', '--trace', '/dev/stdout']);
  await until('the first frame', () => game.lines.some((l) => l.includes('first frame drawn')));
  await until('the tutorial to start', () => event(game, 'level_start', (e) => e.tutorial));
  await until('two car lines', () => carLines(game).length >= 2);
  const cdp = await game.page.createCDPSession();
  const touch = fingers(cdp);

  // The graphics lost: a notice, the game held where it was; restored: the
  // street drawn again and the game going on.
  await game.page.evaluate(() => {
    window.curbsideLoseContext = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
    window.curbsideLoseContext.loseContext();
  });
  await pause(1);
  const noticeShown = await visible(game, '#lost');
  const heldAt = lastT(game);
  await pause(2);
  const held = lastT(game) <= heldAt + 0.05;
  await game.page.evaluate(() => window.curbsideLoseContext.restoreContext());
  await until('frames after the restore', () => lastT(game) > heldAt + 1, 60).catch(() => null);
  await pause(1);
  const restored = await skyAndCar(game, `context-restored-${size}`);
  const noticeGone = !(await visible(game, '#lost'));
  check(noticeShown && held && restored.ok && noticeGone, `${size}: graphics lost and restored: a notice, the game held, then sky and car drawn again`,
        `notice ${noticeShown}, held ${held}, ${restored.detail}, notice gone ${noticeGone}`);

  // Two fingers: the gas and the right arrow at once (the tutorial is in R).
  const gas = controlPoint(viewport, 'Map', ['VexaCanvas', 'Driving_Controls', 'Gas']);
  const right = controlPoint(viewport, 'Map', ['VexaCanvas', 'Driving_Controls', 'Right']);
  let seen = carLines(game).length;
  await touch('touchStart', [{ ...gas, id: 1 }]);
  await touch('touchStart', [{ ...gas, id: 1 }, { ...right, id: 2 }]);
  const both = await until('gas and steering at once', () => carLines(game).slice(seen).find((e) => e.throttle > 0.5 && e.steer > 0.5), 120)
    .catch(() => carLines(game).at(-1));
  check(both.throttle > 0.5 && both.steer > 0.5, `${size}: two fingers hold the gas and steer at once`, `throttle ${both.throttle}, steer ${both.steer}`);
  await touch('touchEnd', []);

  // A finger that slides off the gas lets go of it, though it stays down.
  await until('the car to roll free', () => carLines(game).at(-1).throttle === 0, 60).catch(() => null);
  await touch('touchStart', [{ ...gas, id: 3 }]);
  seen = carLines(game).length;
  const pressed = await until('the gas held', () => carLines(game).slice(seen).find((e) => e.throttle > 0.5), 60).catch(() => null);
  await touch('touchMove', [{ x: viewport.width / 2, y: viewport.height / 2, id: 3 }]);
  seen = carLines(game).length;
  const released = await until('the gas let go', () => carLines(game).slice(seen).find((e) => e.throttle === 0), 60).catch(() => null);
  await touch('touchEnd', []);
  check(pressed !== null && released !== null, `${size}: a finger that slides off the gas lets go of it`,
        `held ${pressed?.throttle}, after the slide ${released?.throttle ?? carLines(game).at(-1).throttle}`);

  // Upright: the overlay asks to turn the phone and the game waits; turned
  // back, it goes on by itself (no pause panel: the player never left).
  await game.page.setViewport({ ...viewport, width: viewport.height, height: viewport.width, isLandscape: false });
  await pause(1);
  const overlay = await visible(game, '#turn');
  const waitAt = lastT(game);
  await pause(3);
  const waited = lastT(game) <= waitAt + 0.05;
  await shoot(game, `portrait-${size}`);
  await game.page.setViewport(viewport);
  const goneOn = await until('the drive to go on', () => lastT(game) > waitAt + 1, 60).then(() => true).catch(() => false);
  const overlayGone = !(await visible(game, '#turn'));
  const paused = game.trace.some((e) => e.event === 'pause');
  check(overlay && waited && goneOn && overlayGone && !paused, `${size}: upright, the overlay shows and the drive waits; turned back, it goes on`,
        `overlay ${overlay}, waited ${waited}, went on ${goneOn}, overlay gone ${overlayGone}, paused ${paused}`);

  // Every tap asks for fullscreen while the page is not: after a back
  // gesture leaves it, the next tap brings it back. (The fingers above
  // made the page fullscreen already.)
  await game.page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
  await pause(0.5);
  await game.page.evaluate(() => {
    window.curbsideFullscreenAsks = 0;
    const ask = document.documentElement.requestFullscreen.bind(document.documentElement);
    document.documentElement.requestFullscreen = (options) => { window.curbsideFullscreenAsks++; return ask(options); };
  });
  const middle = { x: viewport.width / 2, y: viewport.height * 0.35 };  // the street, no control
  await game.page.touchscreen.tap(middle.x, middle.y);
  await pause(0.5);
  await game.page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
  await pause(0.5);
  await game.page.touchscreen.tap(middle.x, middle.y);
  await pause(0.5);
  const asks = await game.page.evaluate(() => window.curbsideFullscreenAsks);
  check(asks === 2, `${size}: a tap after leaving fullscreen asks for it again`, `${asks} requests for 2 taps`);
  await game.page.evaluate(() => document.fullscreenElement && document.exitFullscreen());

  // The storage cleared under the running game: the save is written again
  // into a database opened afresh, and is there after a reload.
  await cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
  await pause(1);
  const skip = controlPoint(viewport, 'Map', ['VexaCanvas', 'Gauges', 'Skip_Tutorial']);
  await game.page.touchscreen.tap(skip.x, skip.y);
  await until('the garage', () => event(game, 'scene_active', (e) => e.scene === 'Garage'), 300).catch(() => null);
  const other = await game.context.newPage();  // hidden: the page flushes its save
  await other.bringToFront();
  await pause(1);
  await game.page.bringToFront();
  await other.close();
  await savesWritten(game);
  const notice = await game.page.evaluate(() => document.getElementById('notice')?.textContent ?? '');
  await load(game, ['--print-store']);
  await until('the stored keys', () => game.lines.some((l) => l.startsWith('Level_1_Card_Count\t')), 60).catch(() => null);
  await game.page.evaluate(() => 0);
  const kept = game.lines.includes('is_Tutorial_played_new\tint\t1') && game.lines.includes('Dollar_Count\tint\t100');
  // Either the save is back, or the player was told it is not kept.
  check(kept || notice.includes("can't be saved"), `${size}: with the storage cleared under it, the game saves again (or says it cannot)`,
        kept ? 'saved again' : `notice "${notice}"`);
  check(faults(game).length === 0 && game.errors.length === 0, `${size}: a phone's life without a fault`, [...faults(game), ...game.errors].join('; '));
  await game.context.close();
}

// A drive that is not the tutorial: the page hidden (the home screen,
// another tab) and shown again brings the pause panel; with a notch, every
// control stands inside the safe area.
async function hiddenAndNotch(viewport) {
  const size = sizeName(viewport);
  const insets = { left: 47, bottom: 21, right: 47, top: 0 };
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  const emulated = await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets }).then(() => true).catch(() => false);
  const game = await openGame(viewport, ['--store-set', 'is_Tutorial_played_new=int:1', '--scene', 'Map', '--trace', '/dev/stdout'],
                              context, page);
  await until('the drive', () => event(game, 'level_start', (e) => !e.tutorial));
  await until('two car lines', () => carLines(game).length >= 2);
  const dpr = drawnRatio(viewport);
  const traced = game.trace.filter((e) => e.event === 'safe_area').at(-1);
  const plumbed = traced && Math.abs(traced.left - insets.left * dpr) < 1 && Math.abs(traced.right - insets.right * dpr) < 1 &&
                  Math.abs(traced.bottom - insets.bottom * dpr) < 1;
  await pause(1);
  await shoot(game, `notch-${size}`);
  // The pause button where the safe layout puts it: a tap there pauses.
  const pauseButton = controlPoint(viewport, 'Map', ['VexaCanvas', 'Gauges', 'Pause_Button'], insets);
  await game.page.touchscreen.tap(pauseButton.x, pauseButton.y);
  const tapped = await until('the pause', () => event(game, 'pause', (e) => e.paused), 60).catch(() => null);
  check(emulated && plumbed && tapped !== null, `${size}: with a notch, the game lays its controls out inside the safe area`,
        `emulated ${emulated}, traced ${JSON.stringify(traced)}, pause tapped ${tapped !== null}`);
  if (tapped) {
    await game.page.touchscreen.tap(pauseButton.x, pauseButton.y);  // the same button, moved under the panel
    await until('the drive to go on', () => event(game, 'pause', (e) => !e.paused), 60).catch(() => null);
  }

  const pausesBefore = game.trace.filter((e) => e.event === 'pause').length;
  const other = await context.newPage();
  await other.bringToFront();
  await pause(1);
  await game.page.bringToFront();
  await other.close();
  const panel = await until('the pause panel', () => game.trace.filter((e) => e.event === 'pause').slice(pausesBefore).find((e) => e.paused), 60)
    .catch(() => null);
  await pause(1);
  await shoot(game, `back-to-the-drive-${size}`);
  check(panel !== null, `${size}: the page hidden mid-drive and shown again brings the pause panel`);
  check(faults(game).length === 0 && game.errors.length === 0, `${size}: hidden, shown and notched without a fault`,
        [...faults(game), ...game.errors].join('; '));
  await context.close();
}

// A browser that refuses storage (some private modes): the game says once
// that it cannot save and plays on. Then graphics that never come back: a
// notice that says to reload, never a black screen that looks alive.
async function refused(viewport) {
  const size = sizeName(viewport);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('storage refused', 'SecurityError'); } });
  });
  const game = await openGame(viewport, ['--trace', '/dev/stdout'], context, page);
  const started = await until('the tutorial', () => event(game, 'level_start', (e) => e.tutorial), 120).then(() => true).catch(() => false);
  const notice = await game.page.evaluate(() => document.getElementById('notice')?.textContent ?? '');
  check(started && notice === "Progress can't be saved in this browser mode",
        `${size}: with storage refused, the game says once that it cannot save and plays on`, `started ${started}, notice "${notice}"`);
  await game.page.evaluate(() => Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context').loseContext());
  await pause(11);
  const reload = await game.page.evaluate(() => {
    const lost = document.getElementById('lost');
    if (!lost) return '';
    return getComputedStyle(lost).display !== 'none' && !lost.querySelector('button').hidden ? lost.querySelector('.text').textContent : '';
  });
  const said = game.lines.some((l) => l.includes('the graphics did not come back'));
  await shoot(game, `graphics-gone-${size}`);
  check(reload.includes('Reload') && said, `${size}: graphics that never come back: a notice to reload and one console line`,
        `"${reload}", console ${said}`);
  await context.close();
}

// A second visit without a network: the service worker serves every file
// and the game reaches the tutorial. One version's cache, whole.
async function offline(viewport) {
  const size = sizeName(viewport);
  const game = await openGame(viewport, ['--trace', '/dev/stdout']);
  await until('the first frame', () => game.lines.some((l) => l.includes('first frame drawn')));
  const ready = await game.page.evaluate(() => navigator.serviceWorker.ready.then(() => true)).catch(() => false);
  await until('the offline copy', () => game.page.evaluate(async () => {
    const names = await caches.keys();
    return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= 4;
  }), 120).catch(() => null);
  const cached = await game.page.evaluate(async () => {
    const names = await caches.keys();
    return { names, files: names.length ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname.slice(1)) : [] };
  });
  const responses = [];
  game.page.on('response', (r) => responses.push({ url: r.url(), worker: r.fromServiceWorker(), status: r.status() }));
  await game.page.setOfflineMode(true);
  const loaded = await load(game, ['--trace', '/dev/stdout']).then(() => true).catch((e) => {
    console.log(`offline: ${e.message}`);
    return false;
  });
  const tutorialStarted = loaded && await until('the tutorial offline', () => event(game, 'level_start', (e) => e.tutorial), 300)
    .then(() => true).catch(() => false);
  const ours = responses.filter((r) => new URL(r.url).origin === origin && !r.url.endsWith('sw.js'));
  const fromNetwork = ours.filter((r) => !r.worker || r.status !== 200).map((r) => new URL(r.url).pathname);
  const page = ['curbside.html', 'curbside.js', 'curbside.wasm', 'curbside.data'];
  const all = page.every((f) => ours.some((r) => new URL(r.url).pathname.endsWith(f)));
  check(ready && cached.names.length === 1 && all && fromNetwork.length === 0 && tutorialStarted,
        `${size}: a second visit without a network: the service worker serves every file and the tutorial starts`,
        `cache ${cached.names.join()} (${cached.files.length} files), not from it: ${fromNetwork.join(', ') || 'none'}, tutorial ${tutorialStarted}`);
  await game.page.setOfflineMode(false);

  // An update: a new build's worker caches its files whole and deletes the
  // old version's cache. (The build's sw.js with another version, for the
  // length of this check.)
  const worker = path.join(site, 'sw.js');
  const kept = Object.fromEntries(['', '.br', '.gz'].filter((e) => fs.existsSync(worker + e))
    .map((e) => [e, fs.readFileSync(worker + e)]));
  let after = null;
  try {
    const text = kept[''].toString('utf8');
    const version = text.match(/const VERSION = '([^']*)'/)?.[1];
    if (version === undefined) throw new Error('sw.js names no version');
    for (const e of ['.br', '.gz']) fs.rmSync(worker + e, { force: true });
    fs.writeFileSync(worker, text.replace(`const VERSION = '${version}'`, `const VERSION = '${version}-next'`));
    await load(game, ['--trace', '/dev/stdout']);
    await game.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.update())).catch(() => {});
    after = await until('the new version\'s cache', () => game.page.evaluate(async () => {
      const names = await caches.keys();
      return names.length === 1 && names[0].endsWith('-next') ? names : null;
    }), 120).catch(() => null);
    if (after) after.push(String((await game.page.evaluate(async () => (await (await caches.open((await caches.keys())[0])).keys()).length))));
  } finally {
    for (const [e, data] of Object.entries(kept)) fs.writeFileSync(worker + e, data);
  }
  check(after !== null && Number(after[1]) >= 4, `${size}: an update replaces the offline copy whole`,
        after ? `cache ${after[0]}, ${after[1]} files` : 'the old cache stayed');
  await game.context.close();
}

// The first frame of a first visit over 10 Mbit/s with 40 ms of latency
// (Chromium's own network throttling), with nothing cached.
async function throttledFirstFrame(viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions',
                 { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 });
  const game = await openGame(viewport, [], context, page);
  const first = await until('the first frame', () => game.lines.find((l) => l.includes('first frame drawn')), 300);
  await context.close();
  return Number(first.match(/drawn (\d+) ms/)[1]);
}

// Frame times of the driving scene in the browser at a phone's size, at
// each graphics quality: the time between the frames Chromium calls.
async function phoneFrameTimes(frames = 300) {
  const out = [];
  for (const [name, value] of [['AUTO', -1], ['LOW', 0]]) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await recordFrameTimes(page);
    const game = await openGame(phoneWide, ['--store-set', 'is_Tutorial_played_new=int:1', '--store-set',
                                            `Graphics_Quality=int:${value}`, '--scene', 'Map', '--bench-frames', String(frames)],
                                context, page);
    await until('the first frame', () => game.lines.some((l) => l.includes('first frame drawn')), 300);
    const canvas = await page.evaluate(() => `${Module.canvas.width}x${Module.canvas.height}`);
    await until('the browser benchmark', () => game.lines.some((l) => l.startsWith('first frame ')), 900);
    await pause(0.5);  // the report's last line
    const intervals = await frameIntervals(page, frames);
    const at = (q) => intervals[Math.min(intervals.length - 1, Math.floor(q * intervals.length))];
    const settled = game.lines.find((l) => l.startsWith('quality '))?.replace(/^quality\s+/, '');
    out.push(`${name}: p50 ${at(0.5).toFixed(1)} ms, p99 ${at(0.99).toFixed(1)} ms (canvas ${canvas}` +
             `${settled ? `; ${settled}` : ''})`);
    await context.close();
  }
  return out;
}

try {
  if (bench && benchPhone) {
    const lines = await phoneFrameTimes();
    console.log(`driving scene in headless Chromium (software WebGL) at ${sizeName(phoneWide)}, between the frames Chromium calls:`);
    for (const line of lines) console.log(`  ${line}`);
  } else if (bench) {
    // A desktop screen, and a phone held sideways (844x390 CSS pixels at 3).
    for (const viewport of [{ ...screen1080, isMobile: false, hasTouch: false }, phoneWide]) {
      const t = await frameTimes(viewport);
      console.log(`== ${t.size}`);
      console.log(`desktop build under Xvfb (Mesa's software GL):\n${t.desktop}`);
      console.log(`browser build in headless Chromium (software WebGL), the page's own figures:\n${t.page}`);
      console.log(`browser frame time between the frames Chromium calls: p50 ${t.wall.toFixed(1)} ms, p99 ${t.wall99.toFixed(1)} ms`);
      console.log(`frame time p50, browser / desktop: ${t.ratio.toFixed(2)}`);
    }
  } else {
    const { firstMs, size } = await tutorial(phone, { drive: true, reload: true });
    if (!onlyPhoneLife) {
      await tutorial(screen1080, { drive: true, reload: false });
      await scenes(phone);
      await secondTab(phoneLowDpi);
      await garageToDrive(phone);
      await tiltDrive(phoneLowDpi);
      await wholeLoop(phoneLowDpi);
      if (fs.existsSync(desktop)) await numbers();
      else check(false, `the desktop build ${desktop} is there to compare numbers with`);
    }
    await phoneLife(phoneSmall);
    await hiddenAndNotch(phoneWide);
    await refused(phoneSmall);
    await offline(phoneSmall);
    const throttledMs = await throttledFirstFrame(phoneWide);
    console.log(`download: ${size.files.join(', ')}: ${(size.raw / 1e6).toFixed(2)} MB, ` +
                `${(size.gzipped / 1e6).toFixed(2)} MB gzipped, ${(size.sent / 1e6).toFixed(2)} MB as sent (Brotli)`);
    check(size.gzipped < 3e6, 'the page downloads in under 3 MB gzipped', `${(size.gzipped / 1e6).toFixed(2)} MB`);
    console.log(`first frame drawn ${firstMs} ms after the page began to load (phone size, empty save)`);
    console.log(`first frame drawn ${throttledMs} ms after the page began to load at 10 Mbit/s and 40 ms ` +
                `(${sizeName(phoneWide)}, nothing cached)`);
    console.log(`screenshots in ${shots}`);
  }
} catch (error) {
  check(false, error.message);
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
if (!bench) console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
