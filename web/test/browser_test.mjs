// The web build in a real browser: Debian's Chromium, headless, on a phone-sized touch screen,
// playing the served page as a player would: a finger drops a ball, a mouse opens the
// settings and turns the sound off, and the switch still shows off after a reload. What it
// checks it reads from screenshots; the driver (window.zelvora.request) only tells it where
// the ball went and keeps the test ads off the field.
//   node web/test/browser_test.mjs [FOLDER]     FOLDER: the built page (default build/web)
// Screenshots go to FOLDER/screens/. Ends with "browser: N passed, N failed"; exit code 1 on
// a failure or when the whole run takes longer than ZELVORA_WEB_TEST_BUDGET seconds (720).
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { decodePng } from "./png.mjs";
import { geometry, inBrowser, intoPlay, open, PHONE, rectOf, reload, request, runTests, touchTap, until } from "./browser.mjs";

const folder = process.argv[2] || "build/web";
const budgetSeconds = Number(process.env.ZELVORA_WEB_TEST_BUDGET || 720);
const shots = join(folder, "screens");

// Where the game's controls are drawn, as the driver reports them (object rect): the menu
// column's Settings button, the settings card's sound switch and the score label.
const SETTINGS_BUTTON = "*/PanelGameplay/BtnSetting";
const SOUND_SWITCH = "*/PanelSetting/BtnSoundOn";
const SCORE_LABEL = "*/Hud/Score";
// Colours of the switch's two faces (the palette's "video" green and "decline" grey).
const ON_FACE = [84, 186, 115];
const OFF_FACE = [158, 153, 168];

const distance = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);

function fail(message) {
  throw new Error(message);
}

// ---------------------------------------------------------------- input

async function mouseClick(page, point) {
  await page.mouse.move(point.x, point.y);
  await page.mouse.down();
  await page.waitForTimeout(100);
  await page.mouse.up();
}

// ---------------------------------------------------------------- pictures

async function screenshot(page, name) {
  const png = await page.screenshot();
  mkdirSync(shots, { recursive: true });
  writeFileSync(join(shots, `${name}.png`), png);
  const image = decodePng(png);
  // Page CSS pixels → screenshot pixels.
  return { at: (p) => image.at(p.x * PHONE.scale, p.y * PHONE.scale) };
}

const centreOf = (r) => ({ x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2 });

// Which face the sound switch (drawn in `r`, page CSS pixels) shows: "on", "off", or what the
// samples looked like.
function switchFace(shot, r) {
  const votes = { on: 0, off: 0 };
  const seen = [];
  const c0 = centreOf(r), half = (r.right - r.left) / 2, high = (r.bottom - r.top) / 2;
  // Left and right of the word on the switch, where only the face's colour is.
  for (const dx of [-0.78, -0.7, 0.7, 0.78])
    for (const dy of [-0.35, 0, 0.35]) {
      const c = shot.at({ x: c0.x + dx * half, y: c0.y + dy * high });
      seen.push(c);
      if (distance(c, ON_FACE) < 60) votes.on += 1;
      else if (distance(c, OFF_FACE) < 60) votes.off += 1;
    }
  if (votes.on >= 9) return "on";
  if (votes.off >= 9) return "off";
  return `neither face (samples ${JSON.stringify(seen.slice(0, 4))}…)`;
}

// Whether a ball is drawn at its place: all round its centre, its face or its number and not the
// field's colour. → what is wrong, or null.
function notDrawn(shot, geo, ball, field) {
  const centre = geo.fromWorld(ball.x, ball.y);
  const reach = 0.26 * geo.perUnit;  // inside the smallest ball (radius 0.38)
  const ring = [];
  for (let i = 0; i < 8; i++) {
    const a = (i * Math.PI) / 4 + Math.PI / 8;
    ring.push(shot.at({ x: centre.x + reach * Math.cos(a), y: centre.y + reach * Math.sin(a) }));
  }
  // A ball's face or its number, not the field: a large tier's number is wider than the ring,
  // and its white strokes cross it wherever the ball has turned.
  const notField = ring.filter((c) => distance(c, field) >= 90).length;
  if (notField >= 6) return null;
  return `no ball drawn at (${ball.x.toFixed(2)}, ${ball.y.toFixed(2)}): around it ${JSON.stringify(ring)}, ` +
         `the field ${JSON.stringify(field)}`;
}

// ---------------------------------------------------------------- the tests

async function tapDropsABall(url) {
  await inBrowser(async ({ page }) => {
    await open(page, url);
    const before = await intoPlay(page);
    if (before.balls.length !== 0) fail(`the field is not empty at the start: ${before.balls.length} balls`);
    const geo = await geometry(page);

    // A finger left of the middle, halfway down the field: the dropper glides under it, and
    // the ball falls when the finger lifts.
    const dropX = -2;
    await touchTap(page, geo.fromWorld(dropX, 0), 600);
    const ball = await until(page, "the dropped ball to come to rest", () => {
      const s = window.zelvora.request({ cmd: "state" });
      const b = s.balls.length === 1 ? s.balls[0] : null;
      return b && Math.abs(b.vy) < 0.02 && Math.abs(b.vx) < 0.02 && b.y < -5 ? b : null;
    }, null, 10000);
    if (Math.abs(ball.x - dropX) > 0.8) fail(`the ball fell at x ${ball.x}, not under the finger at ${dropX}`);
    const state = await request(page, { cmd: "state" });
    const shot = await screenshot(page, "web-drop");

    const field = shot.at(geo.fromWorld(ball.x > 0 ? -4 : 4, ball.y + 2.5));
    const missing = notDrawn(shot, geo, ball, field);
    if (missing) fail(missing);

    // The score: "Score: N" in the top bar, dark letters on the light bar.
    if (!/^Score: \d+$/.test(state.scoreText)) fail(`the score label reads ${JSON.stringify(state.scoreText)}`);
    let ink = 0, paper = 0;
    const label = await rectOf(page, SCORE_LABEL);
    if (!label) fail("no score label on screen");
    for (let y = label.top + 2; y <= label.bottom - 2; y += 2)
      for (let x = label.left + 2; x <= (label.left + label.right) / 2; x += 2) {
        const [r, g, b] = shot.at({ x, y });
        const luma = 0.3 * r + 0.59 * g + 0.11 * b;
        if (luma < 110) ink += 1;
        else if (luma > 200) paper += 1;
      }
    const share = ink / (ink + paper || 1);
    if (share < 0.04 || share > 0.6) fail(`no score drawn in the top bar (${ink} dark samples of ${ink + paper})`);
  });
}

// Opens the settings with the mouse and reads the sound switch's face from a screenshot.
async function soundSwitch(page, name) {
  await mouseClick(page, centreOf(await rectOf(page, SETTINGS_BUTTON)));
  await until(page, "the settings to open after a click on Settings",
              () => window.zelvora.request({ cmd: "panels" }).PanelSetting, null, 20000);
  await page.waitForTimeout(400);  // the card's opening animation
  const box = await rectOf(page, SOUND_SWITCH) || await rectOf(page, "*/PanelSetting/BtnSoundOff");
  return { box, face: switchFace(await screenshot(page, name), box) };
}

async function soundOffSurvivesAReload(url) {
  await inBrowser(async ({ page }) => {
    await open(page, url);
    await intoPlay(page);
    const first = await soundSwitch(page, "web-settings-before");
    if (first.face !== "on") fail(`a new player's sound switch shows ${first.face}, not on`);

    await mouseClick(page, centreOf(first.box));
    await until(page, "the sound switch to turn off",
                () => window.zelvora.request({ cmd: "object", path: "*/PanelSetting/BtnSoundOff" }).active, null, 20000);
    await page.waitForTimeout(200);
    const off = switchFace(await screenshot(page, "web-settings-off"), first.box);
    if (off !== "off") fail(`after the click the sound switch shows ${off}`);
    // The save has reached the browser's storage once its sync is done.
    await until(page, "the saved settings to reach the browser's storage",
                () => window.Module.zvPersist && !window.Module.zvPersist.busy, null, 20000);

    await reload(page);
    await intoPlay(page);
    const again = await soundSwitch(page, "web-settings-reloaded");
    if (again.face !== "off") fail(`after a reload the sound switch shows ${again.face}, not off`);
  });
}

// ---------------------------------------------------------------- run

// A full field, all drawn from one atlas in a few draw calls: every ball shows, and the page
// counts its frames, their work and their parts (what the benchmark reads).
async function everyBallIsDrawn(url) {
  await inBrowser(async ({ page }) => {
    await open(page, url);
    await intoPlay(page);
    for (let row = 0; row < 6; row++) {
      for (let c = 0; c < 10; c++)
        await request(page, { cmd: "spawn", tier: [2, 4, 8][(row * 10 + c) % 3], x: -4.86 + c * 1.08, y: 2 });
      // The next row only once this one has fallen clear of where it appears, however slow the machine.
      await until(page, "a row of balls to fall", () =>
        window.zelvora.request({ cmd: "state" }).balls.every((b) => b.y < 0.8), null, 60000);
    }
    const { balls } = await until(page, "the field to come to rest", () => {
      const s = window.zelvora.request({ cmd: "state" });
      return s.balls.every((b) => b.vx === 0 && b.vy === 0) ? s : null;
    }, null, 20000);
    if (balls.length < 20) fail(`only ${balls.length} balls on the field`);
    const geo = await geometry(page);
    const shot = await screenshot(page, "web-full-field");
    const field = shot.at(geo.fromWorld(0, 4.5));
    // Merges on the way may open a panel (a milestone, a congratulation): what its card covers
    // is not the field's to draw.
    const covers = [];
    for (const [name, shown] of Object.entries(await request(page, { cmd: "panels" })))
      if (shown === true) covers.push((await rectOf(page, `*/${name}/Card`)) || (await rectOf(page, `*/${name}`)));
    const covered = (b) => covers.some((r) => {
      const p = geo.fromWorld(b.x, b.y);
      return r && p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
    });
    const missing = balls.filter((b) => !covered(b)).map((b) => notDrawn(shot, geo, b, field)).filter((m) => m);
    if (missing.length) fail(`${missing.length} of ${balls.length} balls not drawn; the first: ${missing[0]}`);

    const counters = await page.evaluate(() => {
      const z = window.zelvora, parts = z.frameParts();
      return { frames: z.frames, drawn: z.framesDrawn, work: z.frameWorkMs().length, starts: z.frameStartMs().length,
               parts: parts && ["physics", "logic", "draw", "text", "sound", "present"].every((k) => Number.isFinite(parts[k])) };
    });
    if (!(counters.frames > 0 && counters.drawn > 0 && counters.drawn <= counters.frames && counters.work > 0 &&
          counters.starts === counters.work && counters.parts))
      fail(`the page's frame counters: ${JSON.stringify(counters)}`);
  });
}

await runTests("browser", folder, budgetSeconds, [
  ["a tap drops a ball; the ball and the score are drawn", (s) => tapDropsABall(s.url)],
  ["every ball of a full field is drawn; the page counts its frames", (s) => everyBallIsDrawn(s.url)],
  ["sound turned off in settings is still off after a reload", (s) => soundOffSurvivesAReload(s.url)],
]);
