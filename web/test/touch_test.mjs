// The web build on phones and a tablet, touched as a player touches it: Debian's Chromium,
// headless, with phone emulation (isMobile, hasTouch) and the browser's own touch input (CDP
// Input.dispatchTouchEvent). At each screen shape, upright and turned to landscape:
//   - every button of every panel, each panel opened through the game, is pressed by a touch
//     at the centre of the rectangle it is drawn in (the driver's `object` rect) and not by a
//     touch 2 px outside its edges (the driver's `scene` tells which button a press reached);
//   - the loading screen's app-open ad closes by a touch on its close button;
//   - screenshots: no band of the screen is black, and the banner covers no ball;
//   - a notch and a home bar (the page's safe-area insets) cover neither the score nor the banner.
//   node web/test/touch_test.mjs [FOLDER]     FOLDER: the built page (default build/web)
// ZELVORA_TOUCH_SCREENS=390x844,… runs only those screens (and not the notch); ZELVORA_TOUCH_LAPS=1
// prints the time each step took. Screenshots go to FOLDER/screens/. Ends with "touch: N passed, N failed"; exit code 1 on a
// failure or when the run takes longer than ZELVORA_WEB_TEST_BUDGET seconds (960).
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { serve } from "../serve.mjs";
import { decodePng } from "./png.mjs";
import { budget, FIELD, geometry, inBrowser, open, rectOf, request, touchTap, until } from "./browser.mjs";

const folder = process.argv[2] || "build/web";
const budgetSeconds = Number(process.env.ZELVORA_WEB_TEST_BUDGET || 960);
const shots = join(folder, "screens");

// CSS pixels and device pixels per CSS pixel, as the devices report them.
const SCREENS = [
  { name: "360x640", width: 360, height: 640, scale: 2 },
  { name: "390x844", width: 390, height: 844, scale: 3 },
  { name: "412x915", width: 412, height: 915, scale: 2.625 },
  { name: "820x1180", width: 820, height: 1180, scale: 2 },
];

function fail(message) {
  throw new Error(message);
}

const scene = (page) => request(page, { cmd: "scene" });
const panels = (page) => request(page, { cmd: "panels" });
const centreOf = (r) => ({ x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2 });
const ad = (page, network, unit, action) => request(page, { cmd: "ads", network, unit, action });

// Frames pass in the page: a press is handled in the frame after the finger lifts.
const frames = (page, n = 3) => page.evaluate((count) => new Promise((done) => {
  const step = (left) => (left ? requestAnimationFrame(() => step(left - 1)) : done());
  step(count);
}), n);

// ---------------------------------------------------------------- a press, by touch

// Touches 2 px outside two edges of the button at `path` (the edges `sides` names), then at its
// centre. Fails unless only the centre's touch reached it. → the button's page rectangle.
async function pressByTouch(page, path, sides) {
  const r = await rectOf(page, path);
  if (!r) fail(`${path} is not on screen`);
  const c = centreOf(r);
  const outside = { left: { x: r.left - 2, y: c.y }, right: { x: r.right + 2, y: c.y },
                    top: { x: c.x, y: r.top - 2 }, bottom: { x: c.x, y: r.bottom + 2 } };
  const reached = (s) => s.clicked && s.clicked.endsWith(path.replace(/^\*\//, ""));
  // A merge still under way may put a milestone panel over the one under test.
  const clearOthers = async () => {
    const shown = await panels(page);
    for (const p of ["PanelNewUnlock", "PanelCongration"])
      if (shown[p] && !path.includes(p)) {
        await request(page, { cmd: "tap", path: `*/${p}/BtnExit` });
        await page.waitForTimeout(300);
      }
  };
  for (const side of sides) {
    await clearOthers();
    const before = (await scene(page)).clicks;
    await touchTap(page, outside[side]);
    await frames(page);
    const after = await scene(page);
    if (after.clicks !== before && reached(after))
      fail(`a touch 2 px ${side} of ${path} (drawn at ${JSON.stringify(r)}) pressed it`);
  }
  await clearOthers();
  const before = (await scene(page)).clicks;
  await touchTap(page, c);
  await frames(page);
  const after = await scene(page);
  if (after.clicks === before || !reached(after))
    fail(`a touch at the centre of ${path} (${c.x.toFixed(1)}, ${c.y.toFixed(1)} of ${JSON.stringify(r)}) ` +
         `did not press it (the press reached ${after.clicked})`);
  return r;
}

// One edge per button, the four taking turns, so that every side is tried on every screen. Each
// page keeps its own turn: screens run side by side, and a shared count would hand each screen
// different edges from one run to the next.
const turns = new WeakMap();
const nextSides = (page) => {
  const turn = turns.get(page) || 0;
  turns.set(page, turn + 1);
  return [["right", "bottom", "left", "top"][turn % 4]];
};
const press = (page, path) => pressByTouch(page, path, nextSides(page));

// Waits for a panel (by `panels`) to be shown or hidden, and for its card to settle.
async function panelIs(page, name, shown) {
  await until(page, `${name} to be ${shown ? "shown" : "hidden"}`,
              ([n, s]) => window.zelvora.request({ cmd: "panels" })[n] === s, [name, shown], 20000);
  if (!shown) return;
  // The card's opening animation runs on game time: on a loaded machine it can outlast any fixed
  // wait, so wait until the card's drawn rectangle holds still.
  let last = null;
  for (let i = 0; i < 200; i++) {
    await page.waitForTimeout(100);
    const o = await request(page, { cmd: "object", path: `*/${name}` });
    const now = JSON.stringify(o.rect || null);
    if (i >= 3 && now === last) return;
    last = now;
  }
}

// Whatever the game put up in between (a milestone panel, a full-screen ad) is closed as a
// player would close it, through the driver: these are not the buttons under test here.
async function clearInterruptions(page) {
  for (const [network, unit] of [["mediation", "interstitial"], ["second", "interstitial"], ["mediation", "rewarded"]])
    if ((await ad(page, network, unit, "status")).showing) await ad(page, network, unit, "close");
  const shown = await panels(page);
  for (const p of ["PanelNewUnlock", "PanelCongration"])
    if (shown[p]) await request(page, { cmd: "tap", path: `*/${p}/BtnExit` });
}

// ---------------------------------------------------------------- the panels

async function menuAndSettings(page) {
  await press(page, "*/PanelGameplay/BtnSetting");
  await panelIs(page, "PanelSetting", true);
  for (const [on, off] of [["BtnMusicOn", "BtnMusicOff"], ["BtnSoundOn", "BtnSoundOff"]]) {
    await press(page, `*/PanelSetting/${on}`);
    await until(page, `${off} to show`, (p) => window.zelvora.request({ cmd: "object", path: p }).active,
                `*/PanelSetting/${off}`, 3000);
    await press(page, `*/PanelSetting/${off}`);
    await until(page, `${on} to show`, (p) => window.zelvora.request({ cmd: "object", path: p }).active,
                `*/PanelSetting/${on}`, 3000);
  }
  await press(page, "*/PanelSetting/BtnExit");
  await panelIs(page, "PanelSetting", false);
  await clearInterruptions(page);

  await press(page, "*/PanelGameplay/BtnTutorial");
  await panelIs(page, "PanelTutorial", true);
  await press(page, "*/PanelTutorial/BtnExit");
  await panelIs(page, "PanelTutorial", false);
  await clearInterruptions(page);
}

// The two video offers. Without a video to show, confirming puts up the "Loading video…"
// overlay, whose close button (btn_X_ads) takes it down again.
async function videoOffers(page) {
  for (const [menuButton, panel] of [["BtnGemNext", "PanelGemNext"], ["BtnRung", "PanelRewardConfim"]]) {
    await page.waitForTimeout(700);  // dropping and the menu resume 0.65 s after a panel closes
    await press(page, `*/PanelGameplay/${menuButton}`);
    await panelIs(page, panel, true);
    await press(page, `*/${panel}/BtnConfirm`);
    await until(page, "the loading-video overlay", () =>
      window.zelvora.request({ cmd: "object", path: "*/AdsCanvas/LoadingAds" }).active, null, 3000);
    await press(page, "*/LoadingAds/SafeArea/btn_X_ads");
    await until(page, "the loading-video overlay to close", () =>
      !window.zelvora.request({ cmd: "object", path: "*/AdsCanvas/LoadingAds" }).active, null, 3000);
    if ((await panels(page))[panel]) {
      await press(page, `*/${panel}/BtnCancel`);
      await panelIs(page, panel, false);
    }
    await clearInterruptions(page);
  }
}

async function rankAndMenuToggle(page) {
  await page.waitForTimeout(700);
  await press(page, "*/RankMenu/BtnRank");
  await until(page, "the rank popup", () =>
    window.zelvora.request({ cmd: "object", path: "*/Popup_Custom/Panel/BtnClose" }).active, null, 3000);
  await page.waitForTimeout(900);  // the popup's appearing animation
  await press(page, "*/Popup_Custom/Panel/BtnClose");
  await page.waitForTimeout(900);
  // The menu toggle hides the column and shows it again.
  await press(page, "*/PanelGameplay/BtnOffUI");
  await until(page, "the menu to fold", () =>
    !window.zelvora.request({ cmd: "object", path: "*/PanelGameplay/BtnSetting" }).active, null, 3000);
  await press(page, "*/PanelGameplay/BtnOffUI");
  await until(page, "the menu to unfold", () =>
    window.zelvora.request({ cmd: "object", path: "*/PanelGameplay/BtnSetting" }).active, null, 3000);
}

// Waits (at most 36 s) until no ball has moved by 0.01 units in 300 ms and none was added or merged.
async function waitForStill(page) {
  let last = null;
  for (let i = 0; i < 120; i++) {
    const now = (await request(page, { cmd: "state" })).balls.map((b) => [b.x, b.y]);
    if (last && last.length === now.length &&
        now.every(([x, y], k) => Math.abs(x - last[k][0]) + Math.abs(y - last[k][1]) < 0.01)) return;
    last = now;
    await page.waitForTimeout(300);
  }
}

// Milestones: two 64s merge into the first 128 (a new ball unlocked); the congratulation
// comes with every seventh milestone merge, so a few more merges bring it.
async function milestones(page) {
  await request(page, { cmd: "spawn", tier: 64, x: -2, y: -5.5 });
  await request(page, { cmd: "spawn", tier: 64, x: -2, y: -2.5 });
  await panelIs(page, "PanelNewUnlock", true);
  await press(page, "*/PanelNewUnlock/BtnExit");
  await panelIs(page, "PanelNewUnlock", false);
  await clearInterruptions(page);
  for (let i = 0; i < 12 && !(await panels(page)).PanelCongration; i++) {
    await request(page, { cmd: "spawn", tier: 32, x: 3, y: -0.5 });
    await request(page, { cmd: "spawn", tier: 32, x: 3, y: 1.5 });
    await page.waitForTimeout(500);
    if ((await panels(page)).PanelNewUnlock) await request(page, { cmd: "tap", path: "*/PanelNewUnlock/BtnExit" });
  }
  await panelIs(page, "PanelCongration", true);
  // The field plays on under the panel: merges still under way may unlock a ball, and that panel
  // goes first. Balls fall for a few seconds, so wait until they lie still.
  for (let i = 0; i < 3; i++) {
    await waitForStill(page);
    if (!(await panels(page)).PanelNewUnlock) break;
    await request(page, { cmd: "tap", path: "*/PanelNewUnlock/BtnExit" });
    await page.waitForTimeout(300);
  }
  await press(page, "*/PanelCongration/BtnExit");
  await panelIs(page, "PanelCongration", false);
  await clearInterruptions(page);
}

// A pile over the lose line ends the run: the result list, then the lose panel.
async function loss(page) {
  for (let i = 0; i < 40 && !(await panels(page)).PaneLeaderBoard && !(await panels(page)).PanelLose; i++) {
    await request(page, { cmd: "spawn", tier: 1024, x: (i % 3) * 3 - 3, y: 3.5 + (i % 2) });
    await page.waitForTimeout(250);
    await clearInterruptions(page);
  }
  if ((await panels(page)).PaneLeaderBoard) {
    await until(page, "the result list's Next", () =>
      window.zelvora.request({ cmd: "object", path: "*/PaneLeaderBoard/BtnNext" }).active, null, 8000);
    await clearInterruptions(page);  // a last merge may have brought a milestone panel over it
    await page.waitForTimeout(300);
    await press(page, "*/PaneLeaderBoard/BtnNext");
  }
  await panelIs(page, "PanelLose", true);
  await press(page, "*/PanelLose/BtnReplay");
  await panelIs(page, "PanelLose", false);
}

// ---------------------------------------------------------------- pictures

async function screenshot(page, name, scale) {
  const png = await page.screenshot();
  mkdirSync(shots, { recursive: true });
  writeFileSync(join(shots, `${name}.png`), png);
  const image = decodePng(png);
  return { width: image.width, height: image.height, at: (p) => image.at(p.x * scale, p.y * scale) };
}

const isBlack = ([r, g, b]) => r + g + b < 60;

// No band of the screen is black: rows across the whole page, top to bottom, and the columns
// at both edges.
function expectNoBlackBand(shot, css, what) {
  for (let y = 1; y < css.height; y += Math.max(1, Math.floor(css.height / 60))) {
    const row = [];
    for (let x = 1; x < css.width; x += Math.max(1, Math.floor(css.width / 30))) row.push(shot.at({ x, y }));
    if (row.every(isBlack)) fail(`${what}: the row at y ${y} is black`);
  }
  for (const x of [1, css.width - 2]) {
    const column = [];
    for (let y = 1; y < css.height; y += 8) column.push(shot.at({ x, y }));
    if (column.filter(isBlack).length > column.length / 4) fail(`${what}: the edge at x ${x} is black`);
  }
}

// Balls resting on the floor along the whole width, the banner shown: every ball is drawn
// whole (its colour all round, just inside its edge), and the banner's frame lies below the
// field's floor.
async function bannerCoversNoBall(page, name, scale) {
  await ad(page, "mediation", "banner", "fill");
  await until(page, "the banner", () =>
    window.zelvora.request({ cmd: "ads", network: "mediation", unit: "banner", action: "status" }).showing, null, 8000);
  for (const [tier, x] of [[16, -4.6], [8, -2.4], [32, 0], [4, 2.3], [64, 4.3]])
    await request(page, { cmd: "spawn", tier, x, y: -6.1 });
  await page.waitForTimeout(1500);
  await until(page, "the banner in the page", () =>
    window.zelvora.request({ cmd: "object", path: "*/AdsCanvas/Banner/Frame" }).active, null, 3000);
  const geo = await geometry(page);
  const css = { width: geo.cssWidth, height: geo.cssHeight };
  const shot = await screenshot(page, `touch-${name}-banner`, scale);
  expectNoBlackBand(shot, css, name);
  const banner = await rectOf(page, "*/AdsCanvas/Banner/Frame");
  const floor = geo.fromWorld(0, FIELD.bottom).y;
  if (banner.top < floor - 0.5) fail(`${name}: the banner (top ${banner.top}) reaches over the floor (${floor})`);
  const state = await request(page, { cmd: "state" });
  const radius = { 2: 0.42, 4: 0.5, 8: 0.57, 16: 0.63, 32: 0.68, 64: 1.0 };
  for (const b of state.balls) {
    if (!radius[b.tier]) continue;
    const centre = geo.fromWorld(b.x, b.y);
    const reach = 0.8 * radius[b.tier] * geo.perUnit;
    const ring = [];
    for (let i = 0; i < 8; i++) {
      const a = (i * Math.PI) / 4 + Math.PI / 8;
      ring.push(shot.at({ x: centre.x + reach * Math.cos(a), y: centre.y + reach * Math.sin(a) }));
    }
    const lowest = ring[1];  // just inside the ball's bottom edge, where a banner would cover it
    const near = (p, q) => Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]) < 45;
    const same = ring.filter((c) => near(c, lowest)).length;
    if (same < 6) fail(`${name}: the ${b.tier} at (${b.x.toFixed(2)}, ${b.y.toFixed(2)}) is not drawn whole: ` +
                       JSON.stringify(ring));
  }
}

// ---------------------------------------------------------------- one screen

async function waitForMainGame(page) {
  await until(page, "the main scene", () => window.zelvora.request({ cmd: "scene" }).name === "MainGame", null, 20000);
  for (let i = 0; i < 400; i++) {
    await clearInterruptions(page);
    const s = await request(page, { cmd: "state" });
    if (!s.isPlay && s.held) return;
    await page.waitForTimeout(100);
  }
  fail("the game never got ready to play");
}

// The app-open ad the loading screen offers, closed by touch once its close button is up.
async function closeAppOpenByTouch(page) {
  await until(page, "the app-open ad", () =>
    window.zelvora.request({ cmd: "ads", network: "second", unit: "appopen", action: "status" }).showing, null, 20000);
  await until(page, "the app-open ad's close button", () =>
    window.zelvora.request({ cmd: "object", path: "*/FullscreenAd/SafeArea/BtnCloseAd" }).active, null, 15000);
  await press(page, "*/FullscreenAd/SafeArea/BtnCloseAd");
  await until(page, "the app-open ad to close", () =>
    !window.zelvora.request({ cmd: "ads", network: "second", unit: "appopen", action: "status" }).showing, null, 3000);
}

// No interstitials, and no rewarded video to show (an offer then waits for one behind the
// loading-video overlay). Sent before the first ads have loaded.
async function quietFullscreenAds(page) {
  for (const [network, unit] of [["mediation", "interstitial"], ["second", "interstitial"], ["mediation", "rewarded"]])
    await ad(page, network, unit, "nofill");
}

async function oneScreen(url, screen) {
  await inBrowser(async (browser) => {
    const { page } = browser;
    const t0 = Date.now();
    const lap = (what) => process.env.ZELVORA_TOUCH_LAPS && console.log(`  ${what} ${((Date.now() - t0) / 1000).toFixed(1)} s`);
    await open(page, url);
    await quietFullscreenAds(page);
    await closeAppOpenByTouch(page);
    lap("app-open");
    await waitForMainGame(page);
    await bannerCoversNoBall(page, `${screen.name}`, screen.scale);
    lap("banner");
    await menuAndSettings(page);
    lap("settings");
    await videoOffers(page);
    lap("offers");
    await rankAndMenuToggle(page);
    lap("rank");
    await milestones(page);
    lap("milestones");
    await loss(page);
    lap("loss");

    // Turned to landscape: the view keeps to 9:16 in the middle, and touches still land.
    await page.setViewportSize({ width: screen.height, height: screen.width });
    await page.waitForTimeout(500);
    await waitForMainGame(page);
    const shot = await screenshot(page, `touch-${screen.name}-landscape`, screen.scale);
    expectNoBlackBand(shot, { width: screen.height, height: screen.width }, `${screen.name} landscape`);
    // On its side a phone's field would be under 300 CSS px (a 9:16 view of the short side): the
    // game asks for it upright, and the notice takes no touch.
    const narrow = Math.min(screen.height, (screen.width * 9) / 16) < 300;
    await until(page, `the upright notice ${narrow ? "shown" : "hidden"}`, (want) =>
      window.zelvora.request({ cmd: "object", path: "UprightCanvas/Notice" }).active === want, narrow, 20000);
    await menuAndSettings(page);
  }, { phone: screen });
}

// A notch: the page's safe area (env(safe-area-inset-*), here set on the page's measuring
// element as a notched phone would report it) keeps the score and the menu below the notch and
// the banner above the home bar.
async function notch(url) {
  await inBrowser(async (browser) => {
    const { page } = browser;
    const inset = { top: 47, bottom: 34 };
    await page.addInitScript((i) => {
      document.addEventListener("DOMContentLoaded", () => {
        const style = document.createElement("style");
        style.textContent = `#safe-area { padding: ${i.top}px 0 ${i.bottom}px 0 !important; }`;
        document.head.appendChild(style);
      });
    }, inset);
    await open(page, url);
    await quietFullscreenAds(page);
    await ad(page, "second", "appopen", "nofill");
    await waitForMainGame(page);
    await ad(page, "mediation", "banner", "fill");
    await until(page, "the banner", () =>
      window.zelvora.request({ cmd: "object", path: "*/AdsCanvas/Banner/Frame" }).active, null, 8000);
    const score = await rectOf(page, "*/Hud/Score");
    const menu = await rectOf(page, "*/PanelGameplay/BtnOffUI");
    const banner = await rectOf(page, "*/AdsCanvas/Banner/Frame");
    const geo = await geometry(page);
    if (score.top < inset.top) fail(`the score (top ${score.top}) is under the ${inset.top} px notch`);
    if (menu.top < inset.top) fail(`the menu (top ${menu.top}) is under the notch`);
    if (banner.bottom > geo.cssHeight - inset.bottom)
      fail(`the banner (bottom ${banner.bottom}) is under the ${inset.bottom} px home bar`);
    if (geo.fromWorld(0, FIELD.bottom).y > banner.top + 0.5) fail("the field reaches under the banner");
    await pressByTouch(page, "*/PanelGameplay/BtnSetting", ["top"]);
    await panelIs(page, "PanelSetting", true);
    // A pen goes the same way as a finger and a mouse.
    const exit = centreOf(await rectOf(page, "*/PanelSetting/BtnExit"));
    const cdp = await page.context().newCDPSession(page);
    for (const type of ["mousePressed", "mouseReleased"]) {
      await cdp.send("Input.dispatchMouseEvent", { type, x: exit.x, y: exit.y, button: "left", clickCount: 1,
                                                   pointerType: "pen" });
      await page.waitForTimeout(80);
    }
    await cdp.detach();
    await panelIs(page, "PanelSetting", false);
  }, { phone: SCREENS[1] });
}

// ---------------------------------------------------------------- run

const finish = budget("touch", budgetSeconds);

const server = await serve(folder, 0, { quiet: true });
let passed = 0, failed = 0;
const only = process.env.ZELVORA_TOUCH_SCREENS ? process.env.ZELVORA_TOUCH_SCREENS.split(",") : null;
// Two screens at a time: each has its own browser, and most of a screen's time is waiting.
const screens = SCREENS.filter((s) => !only || only.includes(s.name));
for (let i = 0; i < screens.length; i += 2)
  await Promise.all(screens.slice(i, i + 2).map(async (screen) => {
    const name = `${screen.name} at ${screen.scale}×: every button by touch, the app-open ad, the banner, landscape`;
    const started = Date.now();
    try {
      await oneScreen(server.url, screen);
      passed += 1;
      console.log(`touch: ${name} ... ok (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed += 1;
      console.log(`touch: ${name} ... FAILED: ${e.message}`);
    }
  }));
if (!only) {
  const started = Date.now();
  try {
    await notch(server.url);
    passed += 1;
    console.log(`touch: a notch and a home bar keep the score, the menu and the banner clear; a pen presses ... ok ` +
                `(${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed += 1;
    console.log(`touch: a notch and a home bar keep the score, the menu and the banner clear ... FAILED: ${e.message}`);
  }
}
await server.close();
finish(passed, failed);
