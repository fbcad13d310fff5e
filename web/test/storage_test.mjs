// The browser's storage refusing the game's saves, on a phone-sized touch screen: a full
// localStorage (the journal) or an IndexedDB that refuses the copy, filled or failed from the
// page. Every save is either refused (`ok: false`) or kept after a reload, never acknowledged
// and then lost; the player is told once; what was stored before stays readable. A journal entry
// that does not parse is skipped alone and the next save is kept. The answer to the request
// for persistent storage is in the driver's `flags`.
//   node web/test/storage_test.mjs [FOLDER]     FOLDER: the built page (default build/web)
// Screenshots go to FOLDER/screens/. Ends with "storage: N passed, N failed"; exit code 1 on a
// failure or when the whole run takes longer than ZELVORA_WEB_TEST_BUDGET seconds (180).
import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";

import { inBrowser, intoPlay, request, runTests, until } from "./browser.mjs";

const folder = resolve(process.argv[2] || "build/web");
const budgetSeconds = Number(process.env.ZELVORA_WEB_TEST_BUDGET || 180);
const shots = join(folder, "screens");
const SECURE_KEY = "zvFull_none_com.zelvora.game";
const PREFS_FILE = "/zelvora/prefs.json";
const JOURNAL = "zelvora.journal:";
const NOTICE = "Storage is full: progress is not being saved";

function fail(message) {
  throw new Error(message);
}

async function started(page, what) {
  await until(page, what, () => {
    try {
      return window.zelvora && window.zelvora.request({ cmd: "state" }).ok !== false;
    } catch {
      return false;
    }
  });
}

async function reload(page, what) {
  await page.reload({ waitUntil: "commit" });
  await started(page, what);
}

const save = (page, store, value) =>
  request(page, { cmd: "set_pref", store, key: store === "plain" ? "zvFull" : SECURE_KEY, type: "int", value });

async function stored(page) {
  const p = await request(page, { cmd: "prefs" });
  return { plain: p.plain.zvFull, secure: p.secure[SECURE_KEY] };
}

// Both stores must be acknowledged and then hold `value`.
async function saveBoth(page, value, what) {
  for (const store of ["plain", "secure"]) {
    const a = await save(page, store, value);
    if (!a.ok) fail(`${what}: the ${store} save of ${value} was refused: ${a.error}`);
  }
}

async function expectStored(page, want, what) {
  const got = await stored(page);
  if (got.plain !== want.plain || got.secure !== want.secure)
    fail(`${what}: found ${JSON.stringify(got)}, expected ${JSON.stringify(want)}`);
}

// Until no copy to IndexedDB runs. → whether the last one failed.
const syncEnded = (page, what) =>
  until(page, what, () => !window.Module.zvPersist.busy && { failed: window.Module.zvPersist.failed }, null, 30000);

// Fills the page's localStorage until it takes not one more character.
const fillLocalStorage = (page) => page.evaluate(() => {
  let n = 0;
  for (let chunk = "x".repeat(1 << 20); chunk.length > 0;) {
    try {
      localStorage.setItem(`zvFill.${n}`, chunk);
      n += 1;
    } catch {
      chunk = chunk.slice(0, chunk.length >> 1);
    }
  }
  return n;
});

const emptyLocalStorageFill = (page) => page.evaluate(() => {
  Object.keys(localStorage).filter((k) => k.startsWith("zvFill.")).forEach((k) => localStorage.removeItem(k));
});

const noticeShown = (page) => page.evaluate(() => {
  const n = document.getElementById("notice");
  return !n.hidden && n.getBoundingClientRect().height > 0 ? n.textContent : null;
});

async function shot(page, name) {
  mkdirSync(shots, { recursive: true });
  writeFileSync(join(shots, `${name}.png`), await page.screenshot());
}

const logLines = async (page, pattern) =>
  (await request(page, { cmd: "log" })).lines.filter((l) => l.level === "error" && pattern.test(l.text));

// ---------------------------------------------------------------- the tests

// localStorage full: 20 saves through the driver and two of the game's own (the sound switch)
// are refused, one error line and one notice say so, and after a reload the values from
// before are there. With room again, the next saves are kept.
async function aFullJournalRefusesEverySave(url) {
  await inBrowser(async (browser) => {
    const { page } = browser;
    await page.goto(url, { waitUntil: "commit" });
    await started(page, "the game");
    await intoPlay(page);
    await saveBoth(page, 1, "before the storage is full");
    await syncEnded(page, "the first copy to IndexedDB");
    if ((await fillLocalStorage(page)) < 1) fail("localStorage took nothing");

    const acknowledged = [];
    for (let value = 2; value <= 21; value++) {
      const store = value % 2 ? "secure" : "plain";
      const a = await save(page, store, value);
      if (a.ok) acknowledged.push([store, value]);
    }
    if (acknowledged.length) fail(`with localStorage full, saves were acknowledged: ${JSON.stringify(acknowledged)}`);
    await until(page, "the notice", () => !document.getElementById("notice").hidden, null, 20000);
    if ((await noticeShown(page)) !== NOTICE) fail(`the notice says ${JSON.stringify(await noticeShown(page))}`);
    await shot(page, "StorageFull");

    // The game's own saves: the settings' sound switch, off and on.
    await request(page, { cmd: "tap", path: "*/PanelGameplay/BtnSetting" });
    for (const path of ["*/PanelSetting/BtnSoundOn", "*/PanelSetting/BtnSoundOff"]) {
      await until(page, `${path} shown`, (p) => window.zelvora.request({ cmd: "object", path: p }).active, path, 10000);
      await request(page, { cmd: "tap", path });
    }
    await until(page, "the switch back on", () =>
      window.zelvora.request({ cmd: "object", path: "*/PanelSetting/BtnSoundOn" }).active, null, 10000);
    const lines = await logLines(page, /storage is full/);
    if (lines.length !== 1) fail(`${lines.length} error lines say the storage is full, not 1: ${JSON.stringify(lines)}`);
    if (await page.evaluate(() => window.zelvora.storageFullShown !== true)) fail("the notice was not marked shown");

    await reload(page, "the game with localStorage still full");
    await expectStored(page, { plain: 1, secure: 1 }, "after a reload, still full");

    await emptyLocalStorageFill(page);
    await saveBoth(page, 30, "with room again");
    await reload(page, "the game with room again");
    await expectStored(page, { plain: 30, secure: 30 }, "after a reload with room again");
  });
}

// IndexedDB refusing the copy (at once, or by aborting its transaction later, which IDBFS
// never reports): the journal keeps every acknowledged save, and a reload finds them.
async function aRefusingIndexedDbLosesNothing(url) {
  await inBrowser(async (browser) => {
    const { page } = browser;
    await page.goto(url, { waitUntil: "commit" });
    await started(page, "the game");
    let value = 0;
    for (const how of ["throw", "abort"]) {
      await page.evaluate((how) => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...args) {
          if (how === "throw") throw new DOMException("the quota is used up", "QuotaExceededError");
          const r = put.apply(this, args);
          this.transaction.abort();
          return r;
        };
      }, how);
      value += 1;
      await saveBoth(page, value, `IndexedDB refusing (${how})`);
      const end = await syncEnded(page, `the refused copy (${how})`);
      if (!end.failed) fail(`the copy to IndexedDB (${how}) did not fail`);
      if (await noticeShown(page)) fail("a notice came up though the journal keeps the saves");
      await reload(page, `the game after IndexedDB refused (${how})`);
      await expectStored(page, { plain: value, secure: value }, `after a reload (${how})`);
      // The fresh page's IndexedDB takes the copy, and the journal lets go of it.
      const fine = await syncEnded(page, `the copy after the reload (${how})`);
      if (fine.failed) fail(`the copy after the reload (${how}) failed`);
      const entries = await page.evaluate((j) => Object.keys(localStorage).filter((k) => k.startsWith(j)), JOURNAL);
      const stores = entries.filter((k) => /prefs\.json|secure\.store/.test(k));
      if (stores.length) fail(`the journal still holds ${stores.join(", ")}`);
    }
  });
}

// Without localStorage (the browser refuses it, as some private modes do) IndexedDB is the one
// copy: once it has refused one, saves are refused and the player is told, until it takes one.
async function withoutAJournalARefusedCopyRefusesTheNextSaves(url) {
  await inBrowser(async (browser) => {
    const { page, context } = browser;
    await context.addInitScript(() => {
      Object.defineProperty(window, "localStorage", {
        get() { throw new DOMException("storage is off", "SecurityError"); },
      });
    });
    await page.goto(url, { waitUntil: "commit" });
    await started(page, "the game without localStorage");
    await saveBoth(page, 1, "without localStorage");
    await syncEnded(page, "the first copy");
    await page.evaluate(() => {
      const put = IDBObjectStore.prototype.put;
      window.zvPut = put;
      IDBObjectStore.prototype.put = () => { throw new DOMException("the quota is used up", "QuotaExceededError"); };
    });
    // Acknowledged before IndexedDB has answered: this one is in memory only until a copy succeeds.
    const first = await save(page, "plain", 2);
    if (!first.ok) fail(`the save before IndexedDB answered was refused: ${first.error}`);
    const end = await syncEnded(page, "the refused copy");
    if (!end.failed) fail("the copy did not fail");
    await until(page, "the notice", () => !document.getElementById("notice").hidden, null, 20000);
    const refused = await save(page, "plain", 3);
    if (refused.ok) fail("a save was acknowledged after IndexedDB refused the last copy");

    await page.evaluate(() => { IDBObjectStore.prototype.put = window.zvPut; });
    await save(page, "plain", 4);  // refused or not, it asks for the copy again
    await syncEnded(page, "the copy once IndexedDB takes it");
    const kept = await save(page, "plain", 5);
    if (!kept.ok) fail(`once IndexedDB takes the copy, a save is still refused: ${kept.error}`);
    await syncEnded(page, "the last copy");
    await reload(page, "the game after IndexedDB took the copy");
    await expectStored(page, { plain: 5, secure: 1 }, "after a reload");
  }, { expected: [/did not reach the browser's storage/, /no localStorage/] });
}

// FNV-1a of `bytes`, as the journal checks its entries.
function check(bytes) {
  let h = 0x811c9dc5;
  for (const b of bytes) h = Math.imul(h ^ b, 0x01000193) >>> 0;
  return h.toString(16).padStart(8, "0");
}

// Entries for the plain store's file that do not parse, each put in the journal over a stored
// value: the reload skips it and keeps the stored value, and the next save (reloaded at once)
// is kept. And the answer to the persistent-storage request, known after the first save.
async function aBadJournalEntryIsSkippedAlone(url) {
  const file = Buffer.from(JSON.stringify({ zvFull: { type: "int", value: 99 } }));
  const b64 = file.toString("base64");
  const bad = [
    ["not an entry", "garbage"],
    ["no bytes", "12:"],
    ["an endless number", "Infinity:-"],
    ["a number too long", "99999999999999999999:-"],
    ["a wrong check", `7:deadbeef:${b64}`],
    ["cut short", `7:${check(file)}:${b64.slice(0, -4)}`],
    ["not base64", `7:${check(file)}:${b64.slice(0, -4)}!!!!`],
  ];
  await inBrowser(async (browser) => {
    const { page } = browser;
    await page.goto(url, { waitUntil: "commit" });
    await started(page, "the game");
    await saveBoth(page, 1, "the first save");
    await until(page, "the answer to the persistent-storage request", () =>
      typeof window.zelvora.request({ cmd: "flags" }).storagePersisted === "boolean", null, 10000);
    const persisted = (await request(page, { cmd: "flags" })).storagePersisted;
    if (persisted !== (await page.evaluate(() => navigator.storage.persisted())))
      fail(`flags says storagePersisted ${persisted}, the browser says otherwise`);

    let value = 1;
    for (const [what, entry] of bad) {
      await syncEnded(page, "the copy before the tampering");
      await page.evaluate(([k, v]) => localStorage.setItem(k, v), [JOURNAL + PREFS_FILE, entry]);
      await reload(page, `the game over an entry that is ${what}`);
      const got = await stored(page);
      if (got.plain !== value) fail(`an entry that is ${what}: the stored ${value} reads ${got.plain}`);
      if (await page.evaluate((k) => localStorage.getItem(k), JOURNAL + PREFS_FILE) === entry)
        fail(`the entry that is ${what} is still in the journal`);
      value += 1;
      const a = await save(page, "plain", value);
      if (!a.ok) fail(`after an entry that is ${what}, the save was refused: ${a.error}`);
      await reload(page, `the game right after the save after an entry that is ${what}`);
      if ((await stored(page)).plain !== value) fail(`after an entry that is ${what}, the next save was lost`);
    }
  }, { expected: [/does not parse/] });
}

// ---------------------------------------------------------------- run

await runTests("storage", folder, budgetSeconds, [
  ["a full localStorage refuses every save, says so once and keeps what was stored", (s) => aFullJournalRefusesEverySave(s.url)],
  ["IndexedDB refusing the copy loses no acknowledged save", (s) => aRefusingIndexedDbLosesNothing(s.url)],
  ["without localStorage, a refused copy refuses the next saves", (s) => withoutAJournalARefusedCopyRefusesTheNextSaves(s.url)],
  ["a journal entry that does not parse is skipped alone; the next save is kept", (s) => aBadJournalEntryIsSkippedAlone(s.url)],
]);
