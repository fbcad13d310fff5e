// What the browser tests and the browser benchmark share: Debian's Chromium started headless
// through Playwright on a fresh profile, the served page opened on a phone-sized screen, the
// game's geometry (where a point of the game's screen, an interface object or the field is on
// the page, as the driver reports them), and a finger.
//
// Environment: ZELVORA_PLAYWRIGHT  folder of the playwright-core package (required)
//              ZELVORA_CHROMIUM    the browser (default /usr/bin/chromium)
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

import { serve } from "../serve.mjs";

// The field in world units: between the walls, from the floor to the lose line.
export const FIELD = { halfWidth: 5.4, bottom: -7.1, top: 5.4 };
// A phone held upright.
export const PHONE = { width: 390, height: 844, scale: 2 };

export async function loadPlaywright() {
  const dir = process.env.ZELVORA_PLAYWRIGHT;
  if (!dir) throw new Error("ZELVORA_PLAYWRIGHT must name the playwright-core folder (./run sets it)");
  return import(pathToFileURL(join(dir, "index.mjs")).href);
}

// A headless Chromium with a new, empty profile; close() also removes the profile. `autoplay`:
// sound may start without a gesture of the player's (false: as on a real phone).
export async function launch({ phone = PHONE, autoplay = true } = {}) {
  const { chromium } = await loadPlaywright();
  const profile = mkdtempSync(join(tmpdir(), "zelvora-chromium-"));
  const root = typeof process.getuid === "function" && process.getuid() === 0;
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: process.env.ZELVORA_CHROMIUM || "/usr/bin/chromium",
      headless: true,
      // Chromium refuses its sandbox to root; everyone else keeps it.
      chromiumSandbox: !root,
      args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--no-first-run", `--autoplay-policy=${autoplay ? "no-user-gesture-required" : "user-gesture-required"}`],
      viewport: { width: phone.width, height: phone.height },
      deviceScaleFactor: phone.scale,
      isMobile: true,
      hasTouch: true,
    });
  } catch (e) {
    rmSync(profile, { recursive: true, force: true });
    throw e;
  }
  const page = context.pages()[0] || (await context.newPage());
  const problems = [];
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("console", (m) => {
    if (m.type() === "error" && !/favicon/.test(m.text())) problems.push(`console error: ${m.text()}`);
  });
  return {
    context,
    page,
    problems,
    async close() {
      await context.close().catch(() => {});
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Waits for `probe` (run in the page) to give a truthy value; fails with `what`. The wait
// is on the game's state: `timeoutMs` only says when to give up, and no limit is shorter
// than kLeastWaitMs, since a loaded two-core machine runs the page several times slower.
const kLeastWaitMs = 20000;
export async function until(page, what, probe, arg, timeoutMs = kLeastWaitMs) {
  timeoutMs = Math.max(timeoutMs, kLeastWaitMs);
  try {
    const handle = await page.waitForFunction(probe, arg, { timeout: timeoutMs, polling: 50 });
    return handle.jsonValue();
  } catch {
    throw new Error(`${what}: not within ${timeoutMs / 1000} s`);
  }
}

export const request = (page, req) => page.evaluate((r) => window.zelvora.request(r), req);

// Opens the page and waits for its first frame. → milliseconds from navigation to that frame.
export async function open(page, url) {
  await page.goto(url, { waitUntil: "commit" });
  return until(page, "the page's first frame", () => window.zelvora && window.zelvora.firstFrameMs);
}

// Reloads the page and waits for its first frame (`what` names it in a failure). → milliseconds
// from the reload to that frame.
export async function reload(page, what = "the reloaded page's first frame") {
  await page.reload({ waitUntil: "commit" });
  return until(page, what, () => window.zelvora && window.zelvora.firstFrameMs);
}

// A test in a browser of its own (`options` as launch takes them): `body(browser)` runs, then an
// error the page reported fails the test, but for those matching one of `expected` (the errors
// the test causes on purpose); the browser is closed either way.
export async function inBrowser(body, { expected = [], ...options } = {}) {
  const browser = await launch(options);
  try {
    await body(browser);
    const left = browser.problems.filter((p) => !expected.some((e) => e.test(p)));
    if (left.length) throw new Error(left.join("; "));
  } finally {
    await browser.close();
  }
}

// Where the game is on the page, from the driver's `scene` (the view's size and the field's
// rectangle, screen pixels, origin bottom-left) and the canvas: the view fills the canvas's
// height and is never wider than 9:16, centred, exactly as the game's letterbox places it.
export async function geometry(page) {
  const g = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const b = canvas.getBoundingClientRect();
    const scene = window.zelvora.request({ cmd: "scene" });
    return { left: b.left, top: b.top, cssWidth: b.width, cssHeight: b.height, pixelWidth: canvas.width,
             pixelHeight: canvas.height, screen: scene.screen, field: scene.field };
  });
  const rx = g.pixelWidth / g.cssWidth, ry = g.pixelHeight / g.cssHeight;
  const offset = Math.floor((g.pixelWidth - g.screen[0]) / 2);
  // A point of the game's screen (pixels, y up) → page CSS pixels.
  const fromScreen = (x, y) => ({ x: g.left + (offset + x) / rx, y: g.top + (g.screen[1] - y) / ry });
  return {
    ...g,
    ratio: rx,
    fromScreen,
    // A screen rectangle [x, y, w, h] → page CSS {left, top, right, bottom}.
    box: (r) => {
      const a = fromScreen(r[0], r[1] + r[3]), b = fromScreen(r[0] + r[2], r[1]);
      return { left: a.x, top: a.y, right: b.x, bottom: b.y };
    },
    // A point of the field (world units, y up) → page CSS pixels.
    fromWorld: (x, y) => {
      const [fx, fy, fw, fh] = g.field;
      return fromScreen(fx + ((x + FIELD.halfWidth) / (2 * FIELD.halfWidth)) * fw,
                        fy + ((y - FIELD.bottom) / (FIELD.top - FIELD.bottom)) * fh);
    },
    // CSS pixels per world unit.
    perUnit: g.field ? g.field[2] / (2 * FIELD.halfWidth) / rx : 0,
  };
}

// The rectangle an interface object is drawn in, on the page (CSS pixels), or null when the
// object is not shown.
export async function rectOf(page, path) {
  const o = await request(page, { cmd: "object", path });
  if (!o.ok || !o.active || !o.rect) return null;
  return (await geometry(page)).box(o.rect);
}

// ---------------------------------------------------------------- the game's state

// Keeps the test ads from covering the field: no banner, no full-screen ads. Sent as soon
// as the game runs, before its first ads have loaded.
export async function quietAds(page) {
  for (const [network, unit] of [["mediation", "banner"], ["mediation", "interstitial"], ["mediation", "mrec"],
                                 ["second", "interstitial"], ["second", "appopen"]]) {
    const a = await request(page, { cmd: "ads", network, unit, action: "nofill" });
    if (!a.ok) throw new Error(`cannot keep the ${network} ${unit} ad away: ${a.error}`);
  }
}

// The page just opened or reloaded, its ads kept away, and the game ready to play. → the game's
// state then.
export async function intoPlay(page) {
  await quietAds(page);
  return waitForPlay(page);
}

// Waits until the main scene is up and waiting for a drop (a full-screen ad already on screen
// is closed, as a player would close it). → the game's state then.
export async function waitForPlay(page) {
  const deadline = Date.now() + 100000;
  for (;;) {
    for (const [network, unit] of [["second", "appopen"], ["second", "interstitial"], ["mediation", "interstitial"]]) {
      const s = await request(page, { cmd: "ads", network, unit, action: "status" });
      if (s.showing) await request(page, { cmd: "ads", network, unit, action: "close" });
    }
    const state = await request(page, { cmd: "state" });
    // isPlay is the game's "dropping is blocked" flag (a panel is up).
    if (state.scene === "MainGame" && !state.isPlay && state.held) {
      const banner = await request(page, { cmd: "ads", network: "mediation", unit: "banner", action: "status" });
      if (!banner.showing) return state;
    }
    if (Date.now() > deadline) throw new Error(`the game never got ready to play: ${JSON.stringify(state)}`);
    await page.waitForTimeout(100);
  }
}

// ---------------------------------------------------------------- input

// A finger on the screen for `holdMs`, through the browser's own touch input.
export async function touchTap(page, point, holdMs = 120) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: point.x, y: point.y }] });
  await page.waitForTimeout(holdMs);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// ---------------------------------------------------------------- a test file's run

// A test file's time budget and its last line: `label: N passed, N failed`, exit code 1 on a
// failure. Past `seconds` the file ends at once as one failure. → finish(passed, failed).
export function budget(label, seconds) {
  const timer = setTimeout(() => {
    console.log(`${label}: over the time budget of ${seconds} s`);
    console.log(`${label}: 0 passed, 1 failed`);
    process.exit(1);
  }, seconds * 1000);
  return (passed, failed) => {
    clearTimeout(timer);
    console.log(`${label}: ${passed} passed, ${failed} failed`);
    process.exit(failed ? 1 : 0);
  };
}

// A test file's tests, [name, test(server)] pairs, in order, each with a server of its own for
// `folder` (a test may take its server away), within the file's budget of `seconds`: a line
// per test, then the file's last line and exit code. ZELVORA_WEB_ONLY: only the tests whose
// name holds this text.
export async function runTests(label, folder, seconds, tests) {
  const finish = budget(label, seconds);
  const only = process.env.ZELVORA_WEB_ONLY || "";
  let passed = 0, failed = 0;
  for (const [name, test] of tests) {
    if (only && !name.includes(only)) continue;
    const at = Date.now();
    const server = await serve(folder, 0, { quiet: true });
    try {
      await test(server);
      passed += 1;
      console.log(`${label}: ${name} ... ok (${((Date.now() - at) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed += 1;
      console.log(`${label}: ${name} ... FAILED: ${e.message}`);
    } finally {
      await server.close().catch(() => {});
    }
  }
  finish(passed, failed);
}
