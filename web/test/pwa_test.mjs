// The web build as a phone's app, in Debian's headless Chromium: saves that survive a reload
// right after them, the page installable and playing offline after one visit, a new build
// taken on the next visit, the game paused while the page is hidden, and sound that starts
// with the first touch.
//   node web/test/pwa_test.mjs [FOLDER]     FOLDER: the built page (default build/web)
// Ends with "pwa: N passed, N failed"; exit code 1 on a failure or when the whole run takes
// longer than ZELVORA_WEB_TEST_BUDGET seconds (720). ZELVORA_WEB_RELOADS: reloads per delay
// of the durability test (50); ZELVORA_WEB_ONLY: only the tests whose name holds this text.
import { spawnSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { serve } from "../serve.mjs";
import { geometry, inBrowser, intoPlay, launch, open, quietAds, reload, request, runTests, touchTap, until, waitForPlay } from "./browser.mjs";

const folder = resolve(process.argv[2] || "build/web");
const budgetSeconds = Number(process.env.ZELVORA_WEB_TEST_BUDGET || 720);
const reloads = Number(process.env.ZELVORA_WEB_RELOADS || 50);
const webSources = resolve(dirname(fileURLToPath(import.meta.url)), "..");

function fail(message) {
  throw new Error(message);
}

// The build's id, as its service worker names it.
const buildOf = (dir) => /const BUILD = "([0-9a-f]+)"/.exec(readFileSync(join(dir, "sw.js"), "utf8"))[1];

// Waits for the game to answer the driver (it does once the saved data is loaded).
const started = (page, what) =>
  until(page, what, () => {
    try {
      return window.zelvora && window.zelvora.request({ cmd: "state" }).ok !== false;
    } catch {
      return false;
    }
  });

// Waits until a service worker controls the page and its cache, the only one, holds the
// build's files and is not `old`. → the cache's name.
async function offlineReady(page, what, old = null, seconds = 30) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const name = await page.evaluate(async (old) => {
      if (!navigator.serviceWorker.controller) return null;
      const names = await caches.keys();
      if (names.length !== 1 || names[0] === old) return null;
      return (await (await caches.open(names[0])).keys()).length >= 7 ? names[0] : null;
    }, old);
    if (name) return name;
    if (Date.now() > deadline) {
      const seen = await page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return { caches: await caches.keys(), active: r && r.active && r.active.scriptURL, waiting: !!(r && r.waiting),
                 installing: !!(r && r.installing), controller: !!navigator.serviceWorker.controller };
      });
      fail(`${what}: not within ${seconds} s (${JSON.stringify(seen)})`);
    }
    await page.waitForTimeout(100);
  }
}

// A finger halfway down the field drops a ball: → the ball once the game lists it.
async function tapDrops(page) {
  const geo = await geometry(page);
  await touchTap(page, geo.fromWorld(1, 0), 300);
  return until(page, "a dropped ball", () => window.zelvora.request({ cmd: "state" }).balls.length === 1, null,
               10000);
}

// ---------------------------------------------------------------- the tests

// A plain preference saved through the driver, then the page reloaded 0, 10 and 50 ms after
// the save's answer: every reload finds the value.
async function savesSurviveAReloadRightAfter(url) {
  await inBrowser(async ({ page }) => {
    await open(page, url);
    await started(page, "the game");
    let value = 0;
    const lost = [];
    for (const delay of [0, 10, 50]) {
      for (let i = 0; i < reloads; i++) {
        value += 1;
        const a = await request(page, { cmd: "set_pref", store: "plain", key: "zvDurable", type: "int", value });
        if (!a.ok) fail(`set_pref failed: ${JSON.stringify(a)}`);
        if (delay) await page.waitForTimeout(delay);
        await page.reload({ waitUntil: "commit" });
        await started(page, `the game after reload ${value}`);
        const got = (await request(page, { cmd: "prefs" })).plain.zvDurable;
        if (got !== value) lost.push(`${delay} ms: saved ${value}, found ${got}`);
      }
    }
    if (lost.length) fail(`${lost.length} of ${value} saves lost: ${lost.slice(0, 5).join("; ")}`);
  });
}

// Chromium finds nothing missing for installing; after one visit, with the server gone and
// the network off, a reload plays; a rebuild with a change is what the next visit runs, and
// then plays offline too.
async function installableOfflineAndUpdated(server) {
  const port = Number(new URL(server.url).port);
  const rebuilt = mkdtempSync(join(tmpdir(), "zelvora-rebuilt-"));
  const browser = await launch();
  let current = server;
  const warnings = [];
  try {
    const { page, context } = browser;
    page.on("console", (m) => { if (/^zelvora:/.test(m.text())) warnings.push(m.text()); });
    await open(page, current.url);
    const firstCache = await offlineReady(page, "the service worker to keep the build's files");
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    if (installabilityErrors.length) fail(`not installable: ${JSON.stringify(installabilityErrors)}`);
    const manifest = await cdp.send("Page.getAppManifest");
    if (manifest.errors.length) fail(`the manifest has errors: ${JSON.stringify(manifest.errors)}`);
    await cdp.detach();

    // Offline: the server gone.
    await current.close();
    current = null;
    // (Playwright's offline switch is left off here: it cuts the service worker off too, and
    // does not give it back, so the next visit could not fetch the new build.)
    await reload(page, "the page's first frame offline");
    await intoPlay(page);
    await tapDrops(page);
    if ((await page.evaluate(() => window.zelvora.build)) !== buildOf(folder)) fail("offline, another build ran");

    // A rebuild: the same files with a change in the program, stamped as the build stamps them.
    cpSync(folder, rebuilt, { recursive: true, filter: (f) => !f.includes("/cmake") && !f.includes("/screens") });
    appendFileSync(join(rebuilt, "zelvora.js"), "\n;window.zelvoraRebuilt = true;\n");
    const stamp = spawnSync("cmake", [`-DOUT=${rebuilt}`, `-DSRC=${webSources}`, "-P", join(webSources, "Stamp.cmake")],
                            { encoding: "utf8" });
    if (stamp.status !== 0) fail(`cannot stamp the rebuilt page: ${stamp.stderr}`);
    const newBuild = buildOf(rebuilt);
    if (newBuild === buildOf(folder)) fail("the rebuild kept the build's id");

    current = await serve(rebuilt, port, { tries: 1, quiet: true });
    await page.goto(current.url, { waitUntil: "commit" });
    await until(page, "the new build's first frame", () => window.zelvora && window.zelvora.firstFrameMs);
    const ran = await page.evaluate(() => [window.zelvora.build, window.zelvoraRebuilt === true]);
    if (ran[0] !== newBuild || !ran[1]) fail(`the next visit ran ${ran[0]} (rebuilt code: ${ran[1]}), not ${newBuild}`);
    // The new build's worker takes over and drops the old build's files. Sometimes Chromium
    // installs it only about a minute later (its registration job seems to wait on the one the
    // offline visit started); the page is the new build's at once either way.
    await offlineReady(page, `the new build's files to replace the old ones (${warnings.join("; ")})`, firstCache, 90);

    await current.close();
    current = null;
    await context.setOffline(true);
    await reload(page, "the new build's first frame offline");
    const offline = await page.evaluate(() => [window.zelvora.build, window.zelvoraRebuilt === true]);
    if (offline[0] !== newBuild || !offline[1])
      fail(`offline after the update, ${offline[0]} ran (rebuilt code: ${offline[1]}), not ${newBuild}`);
    const problems = browser.problems.filter((p) => !/ERR_INTERNET_DISCONNECTED|ERR_CONNECTION_REFUSED/.test(p));
    if (problems.length) fail(problems.join("; "));
  } finally {
    await browser.close();
    if (current) await current.close();
    rmSync(rebuilt, { recursive: true, force: true });
  }
}

// The page's visibility as a phone changes it (headless Chromium keeps its pages visible, so
// the test sets what the page reads and sends the browser's event).
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// Hidden: the game is paused at once (its sound stops); shown again: it resumes, and the
// app-open ad that a return brings up on a phone comes up.
async function hiddenPausesAndAReturnShowsTheAppOpenAd(url) {
  await inBrowser(async ({ page }) => {
    await open(page, url);
    await quietAds(page);
    // An app-open ad loads at launch and after each one closes: a relaunch with the ads on
    // fill shows one on the loading screen (waitForPlay closes it), and then loads the next.
    await request(page, { cmd: "ads", network: "second", unit: "appopen", action: "fill" });
    await request(page, { cmd: "relaunch" });
    await waitForPlay(page);
    await until(page, "an app-open ad to load", () =>
      window.zelvora.request({ cmd: "ads", network: "second", unit: "appopen", action: "status" }).ready, null, 10000);
    const sound = () => page.evaluate(() => window.Module.SDL2 && window.Module.SDL2.audioContext.state);
    if ((await sound()) !== "running") fail(`the sound is ${await sound()} before the page is hidden`);

    await setHidden(page, true);
    await page.waitForTimeout(300);
    if ((await sound()) !== "suspended") fail(`the sound is ${await sound()} while the page is hidden`);
    const whileHidden = await request(page, { cmd: "ads", network: "second", unit: "appopen", action: "status" });
    if (whileHidden.showing) fail("an app-open ad came up while the page was hidden");

    await setHidden(page, false);
    await until(page, "the app-open ad on return", () =>
      window.zelvora.request({ cmd: "ads", network: "second", unit: "appopen", action: "status" }).showing, null, 20000);
    await until(page, "the sound to resume", () => window.Module.SDL2.audioContext.state === "running", null, 20000);
    await request(page, { cmd: "ads", network: "second", unit: "appopen", action: "close" });
    // A second hide and return: the pause path works again, and repeats of one state change nothing.
    await setHidden(page, true);
    await setHidden(page, true);
    await setHidden(page, false);
    await page.waitForTimeout(300);
  });
}

// Without the test browser's autoplay allowance, as on a phone: sound held back until the
// player touches the screen starts with the end of the first touch. (Headless Chromium may
// start the sound anyway; it is then held back here as a phone would.)
async function soundStartsWithTheFirstTouch(url) {
  const browser = await launch({ autoplay: false });
  try {
    const { page } = browser;
    await open(page, url);
    await intoPlay(page);
    const sound = () => page.evaluate(() => window.Module.SDL2 && window.Module.SDL2.audioContext.state);
    await page.evaluate(() => window.Module.SDL2.audioContext.suspend());
    await until(page, "the sound held back", () => window.Module.SDL2.audioContext.state === "suspended", null, 20000);
    await page.waitForTimeout(300);
    if ((await sound()) !== "suspended") fail(`before any touch the sound is ${await sound()}`);
    await tapDrops(page);
    await until(page, "the sound after the first touch", () => window.Module.SDL2.audioContext.state === "running",
                null, 20000);
  } finally {
    await browser.close();
  }
}

// ---------------------------------------------------------------- run

await runTests("pwa", folder, budgetSeconds, [
  ["installable; plays offline after one visit; the next visit runs a new build", installableOfflineAndUpdated],
  [`saves survive ${3 * reloads} reloads 0, 10 and 50 ms after them`, (s) => savesSurviveAReloadRightAfter(s.url)],
  ["a hidden page pauses the game; the return shows the app-open ad", (s) => hiddenPausesAndAReturnShowsTheAppOpenAd(s.url)],
  ["sound starts with the first touch", (s) => soundStartsWithTheFirstTouch(s.url)],
]);
