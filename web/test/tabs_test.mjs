// Two tabs of the game on one site, on a phone-sized touch screen: only one tab owns the saves
// at a time, the other says so over the game's area and plays there only when asked, by a
// finger on its "Play here", after the owner has saved and let go. No value a tab acknowledged
// is lost on the way, whichever tab came first, and a first visit in two tabs at once ends with
// one signing key and one store.
//   node web/test/tabs_test.mjs [FOLDER]     FOLDER: the built page (default build/web)
// Screenshots go to FOLDER/screens/. Ends with "tabs: N passed, N failed"; exit code 1 on a
// failure or when the whole run takes longer than ZELVORA_WEB_TEST_BUDGET seconds (180).
import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";

import { inBrowser, request, runTests, touchTap, until } from "./browser.mjs";

const folder = resolve(process.argv[2] || "build/web");
const budgetSeconds = Number(process.env.ZELVORA_WEB_TEST_BUDGET || 180);
const shots = join(folder, "screens");
const SECURE_KEY = "zvTabs_none_com.zelvora.game";

function fail(message) {
  throw new Error(message);
}

// A tab's state as the page tells it: "owner", "elsewhere", "waiting", "released" ...
const tabOf = (page) => page.evaluate(() => window.zelvora && window.zelvora.tab());

const tabIs = (page, state, what) =>
  until(page, `${what} to be "${state}"`, (s) => window.zelvora && window.zelvora.tab() === s, state, 20000);

// Waits until the tab owns the saves and its game answers the driver.
async function playing(page, what) {
  await tabIs(page, "owner", what);
  await until(page, `${what}'s game`, () => {
    try {
      return window.zelvora.request({ cmd: "state" }).ok !== false;
    } catch {
      return false;
    }
  });
}

// Opens one more tab of the site in the browser; its console errors go to `problems`.
async function newTab(browser, url) {
  const page = await browser.context.newPage();
  page.on("pageerror", (e) => browser.problems.push(`page error: ${e.message}`));
  page.on("console", (m) => { if (m.type() === "error") browser.problems.push(`console error: ${m.text()}`); });
  if (url) await page.goto(url, { waitUntil: "commit" });
  return page;
}

// What the page says over the game's area, when it says anything.
const overlay = (page) => page.evaluate(() => {
  const box = document.getElementById("tabs");
  if (box.hidden) return null;
  const b = document.getElementById("tabs-play").getBoundingClientRect();
  return { title: document.getElementById("tabs-title").textContent, enabled: !document.getElementById("tabs-play").disabled,
           button: { x: b.left + b.width / 2, y: b.top + b.height / 2 } };
});

// A finger on the tab's "Play here".
async function playHere(page, what) {
  const said = await overlay(page);
  if (!said || !said.enabled) fail(`${what} offers no "Play here" (${JSON.stringify(said)})`);
  await page.bringToFront();
  await touchTap(page, said.button);
}

async function shot(page, name) {
  mkdirSync(shots, { recursive: true });
  writeFileSync(join(shots, `${name}.png`), await page.screenshot());
}

const save = (page, store, key, value) => request(page, { cmd: "set_pref", store, key, type: "int", value });

// Both stores, as a reopen of their files gives them.
async function stored(page) {
  const p = await request(page, { cmd: "prefs" });
  return { plain: p.plain.zvTabs, secure: p.secure[SECURE_KEY] };
}

// Saves `value` in both stores of the owning tab; the saves must be acknowledged.
async function saveBoth(page, value, what) {
  for (const store of ["plain", "secure"]) {
    const a = await save(page, store, store === "plain" ? "zvTabs" : SECURE_KEY, value);
    if (!a.ok) fail(`${what}: the ${store} save of ${value} was refused: ${a.error}`);
  }
}

async function expectStored(page, value, what) {
  const got = await stored(page);
  if (got.plain !== value || got.secure !== value) fail(`${what}: found ${JSON.stringify(got)}, not ${value} in both stores`);
}

// Error lines in a tab's log (a store that failed its signature, a file moved aside ...).
async function logErrors(page) {
  const log = await request(page, { cmd: "log" });
  return log.lines.filter((l) => l.level === "error").map((l) => l.text);
}

// ---------------------------------------------------------------- the tests

// A opens first and plays; B, opened next, waits and says so; a finger on B's "Play here"
// moves the saves to B (A saves, lets go, refuses every save from then on and says so); a
// finger on A's "Play here" moves them back. Each move takes the newest acknowledged values.
async function theSavesMoveBetweenTabsWhenAsked(url) {
  await inBrowser(async (browser) => {
    const a = browser.page;
    await a.goto(url, { waitUntil: "commit" });
    await playing(a, "the first tab");
    await saveBoth(a, 1, "the first tab");

    const b = await newTab(browser, url);
    await tabIs(b, "elsewhere", "the second tab");
    const said = await overlay(b);
    if (!said || !/open in another tab/.test(said.title)) fail(`the second tab says ${JSON.stringify(said)}`);
    await shot(b, "TabElsewhere");
    if ((await request(b, { cmd: "state" })).ok !== false) fail("the second tab's game runs while the first has the saves");
    await saveBoth(a, 2, "the first tab, with the second one waiting");

    let value = 2;
    let [owner, other] = [a, b];
    for (let move = 1; move <= 4; move++) {
      await playHere(other, `move ${move}: the waiting tab`);
      await playing(other, `move ${move}: the tab asking`);
      await tabIs(owner, "released", `move ${move}: the tab that had the saves`);
      await expectStored(other, value, `move ${move}: the new owner`);
      if (move === 1) await shot(owner, "TabReleased");
      const late = await save(owner, "plain", "zvTabs", 1000 + move);
      if (late.ok) fail(`move ${move}: the tab that let go still saves`);
      value += 1;
      await saveBoth(other, value, `move ${move}: the new owner`);
      [owner, other] = [other, owner];
    }

    // A reload of the owner keeps the saves, though another tab is open.
    await owner.reload({ waitUntil: "commit" });
    await playing(owner, "the owner after a reload");
    await expectStored(owner, value, "the owner after a reload");
    if ((await tabOf(other)) !== "released") fail(`after the owner's reload the other tab is "${await tabOf(other)}"`);

    // Closing the owner leaves the saves to nobody: a new tab takes them at once.
    await owner.close();
    const c = await newTab(browser, url);
    await playing(c, "a new tab after the owner closed");
    await expectStored(c, value, "a new tab after the owner closed");
    const errors = await logErrors(c);
    if (errors.length) fail(`the new tab's log has errors: ${errors.join("; ")}`);
  });
}

// Two tabs opened at the same moment on a fresh profile: one owns the saves and creates the
// store's key, the other waits; after the move, the other reads the same values under the same
// key (a second key would fail the store's signature and move the store aside).
async function aFirstVisitInTwoTabsAtOnce(url) {
  await inBrowser(async (browser) => {
    const pages = [browser.page, await newTab(browser)];
    await Promise.all(pages.map((p) => p.goto(url, { waitUntil: "commit" })));
    await until(pages[0], "both tabs to settle", () => window.zelvora && window.zelvora.tab() !== "", null, 20000);
    let states = [];
    for (const deadline = Date.now() + 20000; Date.now() < deadline;) {
      states = await Promise.all(pages.map(tabOf));
      if (states.includes("owner") && states.includes("elsewhere")) break;
      await pages[0].waitForTimeout(100);
    }
    if (!(states.includes("owner") && states.includes("elsewhere"))) fail(`the two tabs are ${JSON.stringify(states)}`);
    const owner = pages[states.indexOf("owner")], other = pages[states.indexOf("elsewhere")];
    await playing(owner, "the tab that got the saves");
    await saveBoth(owner, 41, "the first owner");

    await playHere(other, "the waiting tab");
    await playing(other, "the waiting tab");
    await expectStored(other, 41, "the second owner");
    const errors = await logErrors(other);
    if (errors.length) fail(`the second owner's log has errors: ${errors.join("; ")}`);
    await saveBoth(other, 42, "the second owner");
    await other.reload({ waitUntil: "commit" });
    await playing(other, "the second owner after a reload");
    await expectStored(other, 42, "the second owner after a reload");
    const aside = await other.evaluate(() => window.FS.readdir("/zelvora").filter((f) => f.includes(".bad-")));
    if (aside.length) fail(`files were moved aside: ${aside.join(", ")}`);
  });
}

// A page that is left (pagehide: a reload, a closed tab, the phone's app switcher) pauses its
// game, which is when the game saves, and lets go of the saves at once rather than with the
// page: a tab opened then takes them without asking. (The test sends the browser's event; the
// page itself stays, as a page kept in the browser's cache would.)
async function aLeftPageLetsGoAtOnce(url) {
  await inBrowser(async (browser) => {
    const a = browser.page;
    await a.goto(url, { waitUntil: "commit" });
    await playing(a, "the first tab");
    await saveBoth(a, 7, "the first tab");
    await until(a, "the sound", () => window.Module.SDL2 && window.Module.SDL2.audioContext.state === "running");
    await a.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: true })));
    const sound = await a.evaluate(() => window.Module.SDL2.audioContext.state);
    if (sound !== "suspended") fail(`after pagehide the sound is ${sound}: the game was not paused`);
    if ((await tabOf(a)) !== "left") fail(`after pagehide the tab is "${await tabOf(a)}", not "left"`);
    if ((await save(a, "plain", "zvTabs", 8)).ok) fail("a page that was left still saves");

    const b = await newTab(browser, url);
    await playing(b, "a tab opened after the first was left");
    await expectStored(b, 7, "a tab opened after the first was left");
  });
}

// An owner that cannot hear the request (a frozen tab; here its channel is a stub): the asking
// tab says after a while that the other does not answer, and takes the saves as soon as the
// owner closes, with its last values.
async function anOwnerThatDoesNotAnswer(url) {
  await inBrowser(async (browser) => {
    const a = browser.page;
    await a.addInitScript(() => {
      window.BroadcastChannel = function () { return { postMessage() {}, close() {} }; };
    });
    await a.goto(url, { waitUntil: "commit" });
    await playing(a, "the deaf tab");
    await saveBoth(a, 3, "the deaf tab");
    const b = await newTab(browser, url);
    await tabIs(b, "elsewhere", "the second tab");
    await playHere(b, "the second tab");
    await tabIs(b, "unanswered", "the second tab, unanswered");
    const said = await overlay(b);
    if (!said || !said.enabled) fail(`unanswered, the second tab offers nothing: ${JSON.stringify(said)}`);
    if ((await tabOf(a)) !== "owner") fail(`the deaf tab is "${await tabOf(a)}"`);
    await a.close();
    await playing(b, "the second tab once the deaf one closed");
    await expectStored(b, 3, "the second tab once the deaf one closed");
  });
}

// ---------------------------------------------------------------- run

await runTests("tabs", folder, budgetSeconds, [
  ["the saves move between two tabs only when asked, and none is lost", (s) => theSavesMoveBetweenTabsWhenAsked(s.url)],
  ["a first visit in two tabs at once: one key, one store", (s) => aFirstVisitInTwoTabsAtOnce(s.url)],
  ["a page that is left pauses its game and lets go of the saves at once", (s) => aLeftPageLetsGoAtOnce(s.url)],
  ["an owner that does not answer: the asking tab says so, and plays once it closes", (s) => anOwnerThatDoesNotAnswer(s.url)],
]);
