// Plays the browser build in Debian's headless chromium as a phone: a 412 × 915 CSS-pixel screen at device scale
// 2.6 with touch. It taps PLAY and drags to steer, lets the page's autoplay option play levels 1-3 and checks their
// summary lines, reloads and checks that the level reached was kept, and checks that a browser without WebGL 2 is
// told so. Screenshots of the menu and of a race go to the output folder, with the measurements (time to the main
// menu, frames per second, the download's size) in web-report.json and each page's console lines in web-*.log.
//
//   node phone.test.mjs URL OUTDIR [SITE]      (run.sh serves the page and calls this)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const [url, outDir, siteDir] = process.argv.slice(2);
fs.mkdirSync(outDir, {recursive: true});
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
// WebGL 2 in a headless browser: ANGLE on SwiftShader, chromium's software GPU. CI runs as root: no sandbox.
const gpuFlags = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
const phone = {width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true};
const userAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36';
// The desktop game's summary line (game/autoplay/AutoPilot.cpp).
const summary = /^level=(\d+) result=(\S+) time=\d+\.\d place=\S+ difficulty=\d+ hazards=\d+ pickups=\d+$/;
const report = {};
let failures = 0;

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A page of the game whose console lines are kept, with the time each arrived.
async function openPage(browser, viewport) {
  const page = await browser.newPage();
  await page.emulate({viewport, userAgent});
  page.lines = [];
  page.on('console', (message) => page.lines.push({at: Date.now(), text: message.text()}));
  page.on('pageerror', (error) => page.lines.push({at: Date.now(), text: `page error: ${error.message}`}));
  return page;
}
// The page's console lines, kept in the output folder beside the screenshots.
function keepLines(page, name) {
  fs.writeFileSync(path.join(outDir, name), page.lines.map((l) => l.text).join('\n') + '\n');
}
// The first console line that matches, waiting up to `seconds`; null when none came.
async function waitForLine(page, pattern, seconds, from = 0) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const line = page.lines.slice(from).find((l) => pattern.test(l.text));
    if (line) return line;
    if (Date.now() > end) return null;
    await sleep(100);
  }
}
// Resolves after the page's next `count` frames: the game's loop (which waits for each animation frame before it
// runs again) has run that many more times and taken in the input that came before them.
function nextFrames(page, count = 1) {
  return page.evaluate((n) => new Promise((resolve) => {
    const tick = () => (--n > 0 ? requestAnimationFrame(tick) : resolve());
    requestAnimationFrame(tick);
  }), count);
}
// Frames the page draws per second (the game's loop runs once per animation frame).
function measureFps(page, seconds) {
  return page.evaluate((ms) => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const tick = () => {
      frames++;
      if (performance.now() - start < ms) requestAnimationFrame(tick);
      else resolve(frames / ((performance.now() - start) / 1000));
    };
    requestAnimationFrame(tick);
  }), seconds * 1000);
}

// What a phone downloads: each file of the page as served, and as a server that compresses would send it.
function downloadSizes(dir) {
  const sizes = {};
  const total = {bytes: 0, gzip: 0, brotli: 0};
  for (const name of fs.readdirSync(dir).sort()) {
    const file = path.join(dir, name);
    if (!fs.statSync(file).isFile()) continue;
    const data = fs.readFileSync(file);
    const size = {
      bytes: data.length,
      gzip: zlib.gzipSync(data, {level: 9}).length,
      brotli: zlib.brotliCompressSync(data, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 9}}).length,
    };
    sizes[name] = size;
    for (const k of Object.keys(total)) total[k] += size[k];
  }
  return {files: sizes, total};
}
if (siteDir) report.download = downloadSizes(siteDir);

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'race-web-profile-'));
const browser = await puppeteer.launch({
  executablePath: chromium, headless: 'new', userDataDir: profile,
  args: ['--no-sandbox', ...gpuFlags],
});
try {
  // -- the main menu, PLAY and a drag on the phone's screen ---------------------------------------------------------
  const page = await openPage(browser, phone);
  const start = Date.now();
  await page.goto(`${url}/?seed=1`);
  const ready = await waitForLine(page, /Level 0 Ready/, 90);
  check(ready, 'the main menu of level 1 is set up ("Level 0 Ready")');
  if (!ready) throw new Error(page.lines.map((l) => l.text).join('\n'));
  report.timeToMenuSeconds = (ready.at - start) / 1000;
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return {width: c.width, height: c.height};
  });
  check(Math.abs(canvas.width - 412 * 2.6) < 1.01 && Math.abs(canvas.height - 915 * 2.6) < 1.01,
        `the canvas has the phone's pixels (${canvas.width}×${canvas.height})`);
  check(page.lines.some((l) => /WebGL 2/.test(l.text) && /OpenGL ES 3\.0/.test(l.text)),
        'the renderer draws with WebGL 2 (OpenGL ES 3.0)');
  report.fpsPhone = await measureFps(page, 5); // the menu's buttons fade in meanwhile
  await page.screenshot({path: path.join(outDir, 'web-menu.png')});

  // PLAY sits at the bottom centre of the portrait screen (the level UI's layout).
  let from = page.lines.length;
  await page.touchscreen.tap(206, 770);
  check(await waitForLine(page, /"service":"EventAnalytics".*"name":"Level_Start"/, 60, from),
        'a tap on PLAY starts the level (its analytics event reaches the console)');
  // A steer to the right and back, one step per frame of the game: the runner turns by the finger's movement in
  // each frame, whatever the frame rate, and ends heading as it started, on the course. Movement that arrives in
  // the frame the finger lifts turns nothing, so the lift comes a frame after the last step.
  from = page.lines.length;
  await page.touchscreen.touchStart(200, 600);
  await nextFrames(page);
  for (const x of [206, 212, 218, 212, 206, 200]) {
    await page.touchscreen.touchMove(x, 600);
    await nextFrames(page);
  }
  await page.touchscreen.touchEnd();
  check(await waitForLine(page, /the onboarding hand goes after the first drag/, 60, from),
        'a finger drag steers (the game saw the first drag)');
  // Counted in frames, not seconds: at a software GPU's one to three frames a second each frame is a third of a
  // second of the race, and the runner, heading straight on, would have left the course at its first bend after
  // some seconds of wall time.
  await nextFrames(page, 3);
  await page.screenshot({path: path.join(outDir, 'web-race.png')});
  keepLines(page, 'web-phone.log');
  await page.close();

  // -- autoplay: levels 1-3 ---------------------------------------------------------------------------------------
  // Drawn at device scale 1: the software GPU draws a phone's full 2.6× screen at about one frame a second, and the
  // pilot's race at real speed wants more.
  const auto = await openPage(browser, {...phone, deviceScaleFactor: 1});
  const autoStart = Date.now();
  await auto.goto(`${url}/?autoplay&levels=3&seed=1`);
  // Frames a second during the first race, at device scale 1 (the countdown and the first seconds of running).
  if (await waitForLine(auto, /"service":"EventAnalytics".*"name":"Level_Start"/, 120)) {
    report.fpsRaceScale1 = await measureFps(auto, 5);
  }
  const third = await waitForLine(auto, /^level=3 result=/, Number(process.env.RACE_WEB_AUTOPLAY_SECONDS || 600));
  report.autoplaySeconds = (Date.now() - autoStart) / 1000;
  const lines = auto.lines.filter((l) => /^level=\d+ result=/.test(l.text)).map((l) => l.text);
  report.summaryLines = lines;
  console.log(lines.join('\n'));
  check(third && lines.length === 3, 'autoplay printed one summary line for each of levels 1-3');
  lines.forEach((line, i) => {
    const m = summary.exec(line);
    check(m && m[1] === String(i + 1) && m[2] === 'SUCCESS', `level ${i + 1}: SUCCESS, in the desktop's format`);
  });
  if (process.env.RACE_DESKTOP_SUMMARY) {
    const desktop = fs.readFileSync(process.env.RACE_DESKTOP_SUMMARY, 'utf8').split('\n').filter((l) => summary.test(l));
    // Times and places differ: the browser steps by its measured frame times, the desktop's headless run by fixed ones.
    const outcome = (l) => l.split(' ').slice(0, 2).join(' ');
    check(desktop.map(outcome).join(',') === lines.map(outcome).join(','),
          `the levels and results are the desktop game's (${desktop.map(outcome).join(', ')})`);
  }
  // The pilot closes the game after the last win; its data reaches IndexedDB when the platform closes.
  const saved = await auto.waitForFunction(() => window.Module && Module.raceStorageSavedAt > 0 && !Module.raceSyncing,
                                           {timeout: 30000, polling: 200}).then(() => true, () => false);
  check(saved, 'the stored settings were written back to the browser\'s storage');
  keepLines(auto, 'web-autoplay.log');
  await auto.close();

  // -- a reload keeps the level reached ---------------------------------------------------------------------------
  const again = await openPage(browser, phone);
  await again.goto(`${url}/?seed=1`);
  check(await waitForLine(again, /Level 3 Ready/, 90), 'after a reload the game starts at level 4 ("Level 3 Ready")');
  keepLines(again, 'web-reload.log');
  await again.close();
} finally {
  await browser.close();
  fs.rmSync(profile, {recursive: true, force: true});
}

// -- a browser without WebGL 2 says so ---------------------------------------------------------------------------
const plain = await puppeteer.launch({executablePath: chromium, headless: 'new',
                                      args: ['--no-sandbox', '--disable-webgl', '--disable-webgl2']});
try {
  const page = await openPage(plain, phone);
  await page.goto(`${url}/`);
  const text = await page.waitForFunction(() => /WebGL 2/.test(document.getElementById('status').textContent),
                                          {timeout: 30000}).then(() => true, () => false);
  check(text, 'without WebGL 2 the page shows a clear message');
} finally {
  await plain.close();
}

fs.writeFileSync(path.join(outDir, 'web-report.json'), JSON.stringify(report, null, 2) + '\n');
console.log(JSON.stringify(report, null, 2));
console.log(failures ? `web test: ${failures} check(s) failed` : 'web test: all checks passed');
process.exit(failures ? 1 : 0);
