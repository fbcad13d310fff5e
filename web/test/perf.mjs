// The web build's figures in headless Chromium, at a phone's screen (390 × 844, touch): what
// a player downloads, the time to the first frame (9 Mbit/s with 40 ms latency and loopback,
// fresh profile; a reload) and whether the program compiled while it downloaded; the frames
// with 60 balls at rest on the field against a baseline page (web/bench/baseline.html) that
// draws the same discs with WebGL, both pages measured in turn, three times each, at the
// processor's full speed and 4 and 6 times slower; where a frame's time goes (a CDP trace at
// 6×); and the main thread's busy time with the field at rest against balls falling. Prints
// figures only; the goals (docs/web.md) are read by people, not asserted.
//   node web/test/perf.mjs [FOLDER]     FOLDER: the built page (default build/web)
// Environment: ZELVORA_WEB_BENCH_SCALE=1: 1 device pixel per CSS pixel instead of the phone's 2;
//              ZELVORA_WEB_BENCH_TRACE=FILE: keep the trace there (Chrome's JSON format).
import { readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { loadavg } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

import { serve } from "../serve.mjs";
import { geometry, launch, open, PHONE, quietAds, request, until, waitForPlay } from "./browser.mjs";

const folder = process.argv[2] || "build/web";
const source = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const scale = Number(process.env.ZELVORA_WEB_BENCH_SCALE || PHONE.scale);
const BALLS = 60;
const ROW = 10;
const FILL_TIERS = [2, 4, 8, 16];
const SETTLE_MS = 6000;
const MEASURE_MS = 4000;
const RATES = [1, 4, 6];
const ROUNDS = 3;

const kb = (n) => (n >= 1e6 ? `${(n / 1e6).toFixed(2)} MB` : `${Math.round(n / 1e3)} KB`);
const load = () => loadavg().map((x) => x.toFixed(1)).join(" ");
const say = (text) => console.log(`web bench: ${text}`);

// The tiers' sizes (world units) and colours (the standard palette) as the game's own tables
// give them, so that the baseline draws what the game draws.
function tierLooks() {
  const tiers = readFileSync(join(source, "src/game/Tier.h"), "utf8");
  const palette = readFileSync(join(source, "src/scenes/Palette.h"), "utf8");
  const rows = [...tiers.matchAll(/\{(\d+), "Ball\d+", ([\d.]+)f, (\d+),/g)];
  const colours = [...palette.matchAll(/\{\{\{([\d.]+)f, ([\d.]+)f, ([\d.]+)f, [\d.]+f?\}/g)]
    .map((m) => [Number(m[1]), Number(m[2]), Number(m[3])]);
  const looks = new Map();
  for (const [, number, radius, colour] of rows) looks.set(Number(number), { radius: Number(radius), rgb: colours[Number(colour)] });
  if (!looks.size || FILL_TIERS.some((t) => !looks.get(t) || !looks.get(t).rgb))
    throw new Error("cannot read the tiers' sizes and colours from src/game/Tier.h and src/scenes/Palette.h");
  return looks;
}

function downloadSize() {
  let raw = 0, packed = 0;
  const parts = [];
  // Every file of the build (what the service worker keeps), no build folders.
  const files = readdirSync(folder).filter((n) => statSync(join(folder, n)).isFile()).sort();
  for (const name of files) {
    const bytes = readFileSync(join(folder, name));
    const gz = gzipSync(bytes, { level: 6 }).length;
    raw += bytes.length;
    packed += gz;
    parts.push(`${name} ${kb(bytes.length)} (${kb(gz)})`);
  }
  say(`download ${kb(raw)}, ${kb(packed)} gzip-compressed (goal <= 800 KB): ${parts.join(", ")}`);
  return files;
}

function stats(values) {
  const v = values.slice().sort((a, b) => a - b);
  if (!v.length) return { mean: NaN, p50: NaN, p95: NaN, max: NaN };
  const q = (p) => v[Math.min(v.length - 1, Math.floor(p * v.length))];
  return { mean: v.reduce((s, x) => s + x, 0) / v.length, p50: q(0.5), p95: q(0.95), max: v[v.length - 1] };
}

// Frames for `ms` on a page with the frame counters: → their work and the gaps between their
// starts (milliseconds). The gaps are between frames the page ran, drawn or not.
async function measure(page, ms) {
  const before = await page.evaluate(() => window.zelvora.frames);
  await page.waitForTimeout(ms);
  const frames = (await page.evaluate(() => window.zelvora.frames)) - before;
  const work = (await page.evaluate(() => window.zelvora.frameWorkMs())).slice(-frames);
  const starts = (await page.evaluate(() => window.zelvora.frameStartMs())).slice(-frames);
  return { frames, work: stats(work), gaps: stats(starts.slice(1).map((t, i) => t - starts[i])) };
}

// Rows of ten across the field, tiers 2, 4, 8 and 16 in turn, a row every 0.6 s so that each
// lands before the next; topped up while merges take balls away.
async function fillField(page) {
  for (let round = 0; round < 20; round++) {
    const have = (await request(page, { cmd: "state" })).balls.length;
    if (have >= BALLS) return have;
    for (let c = 0; c < Math.min(ROW, BALLS - have); c++) {
      const tier = FILL_TIERS[(have + c) % FILL_TIERS.length];
      const a = await request(page, { cmd: "spawn", tier, x: -4.86 + c * 1.08, y: 2 });
      if (!a.ok) throw new Error(`cannot spawn a ball: ${a.error}`);
    }
    await page.waitForTimeout(600);
  }
  return (await request(page, { cmd: "state" })).balls.length;
}

// The discs of the balls on the field, for the baseline: CSS pixels and colours.
async function discsOf(page, looks) {
  const g = await geometry(page);
  const { balls } = await request(page, { cmd: "state" });
  return balls.map((b) => {
    const look = looks.get(b.tier);
    const p = g.fromWorld(b.x, b.y);
    return [p.x, p.y, look.radius * g.perUnit, ...look.rgb];
  });
}

// The main thread's busy time (CDP Performance.getMetrics' TaskDuration) over `ms`: → seconds
// per second, and the frames drawn meanwhile.
async function busy(page, cdp, ms, during = async () => {}) {
  const metric = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const drawn = () => page.evaluate(() => window.zelvora.framesDrawn);
  const t0 = await metric(), d0 = await drawn(), started = Date.now();
  await Promise.all([page.waitForTimeout(ms), during()]);
  const seconds = (Date.now() - started) / 1000;
  return { share: ((await metric()) - t0) / seconds, drawnPerSecond: ((await drawn()) - d0) / seconds };
}

// A CDP trace of the page for `ms`: → where the main thread's time went per frame.
async function trace(page, cdp, ms) {
  const events = [];
  cdp.on("Tracing.dataCollected", (e) => events.push(...e.value));
  const done = new Promise((r) => cdp.once("Tracing.tracingComplete", r));
  await cdp.send("Tracing.start", {
    categories: "devtools.timeline,disabled-by-default-devtools.timeline,v8,blink,toplevel",
    transferMode: "ReportEvents" });
  const before = await page.evaluate(() => window.zelvora.frames);
  const parts0 = await page.evaluate(() => window.zelvora.frameParts && window.zelvora.frameParts());
  await page.waitForTimeout(ms);
  const frames = (await page.evaluate(() => window.zelvora.frames)) - before;
  const parts1 = await page.evaluate(() => window.zelvora.frameParts && window.zelvora.frameParts());
  await cdp.send("Tracing.end");
  await done;
  if (process.env.ZELVORA_WEB_BENCH_TRACE) writeFileSync(process.env.ZELVORA_WEB_BENCH_TRACE, JSON.stringify({ traceEvents: events }));
  // The page's main thread: the one that ran its animation frames.
  const fired = events.find((e) => e.name === "FireAnimationFrame");
  if (!fired) return null;
  const main = events.filter((e) => e.pid === fired.pid && e.tid === fired.tid && e.ph === "X");
  const sum = (list) => list.reduce((s, e) => s + (e.dur || 0), 0) / 1000;
  // Top-level tasks only (a RunTask holds a ThreadControllerImpl::RunTask of the same span).
  const tasks = sum(main.filter((e) => e.name === "RunTask"));
  const frameCalls = main.filter((e) => e.name === "FireAnimationFrame");
  const inFrame = (e) => frameCalls.some((f) => e.ts >= f.ts && e.ts + (e.dur || 0) <= f.ts + f.dur);
  // Script run outside the animation frames: the audio's callbacks (the mixing), timers.
  const other = main.filter((e) => e.name === "FunctionCall" && !inFrame(e));
  const gc = sum(main.filter((e) => /^(MinorGC|MajorGC|V8\.GC_)/.test(e.name)));
  // The compositor's commit: the main thread waits there until the frame's drawing is taken.
  const commit = sum(main.filter((e) => e.name === "Commit"));
  const per = (x) => x / Math.max(frames, 1);
  const row = { frames, tasks: per(tasks), frame: per(sum(frameCalls)), audio: per(sum(other)), gc: per(gc),
                commit: per(commit), browser: per(Math.max(0, tasks - sum(frameCalls) - sum(other) - commit)) };
  if (parts0 && parts1) {
    const n = Math.max(parts1.frames - parts0.frames, 1);
    for (const k of ["physics", "logic", "draw", "text", "sound", "present"]) row[k] = (parts1[k] - parts0[k]) / n;
  }
  return row;
}

const f1 = (x) => (Number.isFinite(x) ? x.toFixed(1) : "-");
const f2 = (x) => (Number.isFinite(x) ? x.toFixed(2) : "-");
const ratio = (a, b) => (b > 0 ? (a / b).toFixed(2) : "-");

const server = await serve(folder, 0, { quiet: true });
const bench = await serve(join(source, "web/bench"), 0, { quiet: true });
const files = downloadSize();
const looks = tierLooks();
// The server compresses each file once, on its first request: done before timing anything,
// as a static host serves files compressed ahead.
for (const name of files) await fetch(server.url + name, { headers: { "accept-encoding": "gzip" } }).then((r) => r.arrayBuffer());

// Whether the program compiles while it downloads (WebAssembly.instantiateStreaming).
const watchStreaming = () => {
  const streaming = WebAssembly.instantiateStreaming;
  window.zvStreamed = false;
  if (streaming) WebAssembly.instantiateStreaming = function (...args) { window.zvStreamed = true; return streaming.apply(this, args); };
};

// A fresh profile on a slow link: 9 Mbit/s down and up, 40 ms latency.
{
  const slow = await launch({ phone: { ...PHONE, scale } });
  try {
    await slow.page.addInitScript(watchStreaming);
    const cdp = await slow.context.newCDPSession(slow.page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 40, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 });
    const ms = await open(slow.page, server.url);
    const streamed = await slow.page.evaluate(() => window.zvStreamed);
    say(`first frame ${Math.round(ms)} ms after navigation with an empty cache at 9 Mbit/s, 40 ms latency ` +
        `(goal <= 1000 ms); compiled while downloading: ${streamed ? "yes" : "no"} (load ${load()})`);
  } finally {
    await slow.close();
  }
}

const browser = await launch({ phone: { ...PHONE, scale } });
try {
  const { page } = browser;
  const cold = await open(page, server.url);
  await page.reload({ waitUntil: "commit" });
  const warm = await until(page, "the reloaded page's first frame", () => window.zelvora && window.zelvora.firstFrameMs);
  say(`first frame ${Math.round(cold)} ms after navigation with an empty cache, ${Math.round(warm)} ms on a reload (loopback)`);

  await quietAds(page);
  await waitForPlay(page);
  // A device that has played: the first launch's how-to-play hint would keep a still field moving.
  await request(page, { cmd: "set_pref", store: "plain", key: "HowToPlaySeen", type: "int", value: 1 });
  await request(page, { cmd: "load_scene", name: "MainGame" });
  await waitForPlay(page);
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send("Performance.enable");

  // Balls falling (the field filling), then the same field at rest: main-thread busy time.
  let balls = 0;
  const falling = await busy(page, cdp, 5000, async () => { balls = await fillField(page); });
  await page.waitForTimeout(SETTLE_MS);
  // At rest: every ball still (a pile now and then takes a few seconds more to settle).
  await until(page, "the field to come to rest", () =>
    window.zelvora.request({ cmd: "state" }).balls.every((b) => b.vx === 0 && b.vy === 0), null, 30000);
  balls = Math.max(balls, (await request(page, { cmd: "state" })).balls.length);
  const idle = await busy(page, cdp, 5000);
  say(`main thread busy with balls falling ${(falling.share * 100).toFixed(1)} %, ${f1(falling.drawnPerSecond)} frames drawn a second; ` +
      `at rest ${(idle.share * 100).toFixed(1)} %, ${f1(idle.drawnPerSecond)} drawn a second: ` +
      `${ratio(idle.share * 100, falling.share * 100)} of it (goal <= 0.30)`);

  // The baseline page with the same discs, in a page of its own in the same browser.
  const base = await browser.context.newPage();
  await base.goto(`${bench.url}baseline.html#${encodeURIComponent(JSON.stringify({
    background: [0xfa / 255, 0xf0 / 255, 0xdb / 255], discs: await discsOf(page, looks) }))}`);
  await until(base, "the baseline's first frame", () => window.zelvora && window.zelvora.frames > 0);
  const baseCdp = await browser.context.newCDPSession(base);
  const pages = [{ name: "game", page, cdp }, { name: "baseline", page: base, cdp: baseCdp }];
  // Only the page being measured runs: the other is frozen (no tasks, no frames).
  const runOnly = async (which) => {
    for (const p of pages) if (p !== which) await p.cdp.send("Page.setWebLifecycleState", { state: "frozen" });
    await which.cdp.send("Page.setWebLifecycleState", { state: "active" });
    await which.page.bringToFront();
  };

  say(`${balls} balls on the field; the baseline draws ${await base.evaluate(() => window.zelvora.discs)} discs; ` +
      `${ROUNDS} rounds of ${MEASURE_MS / 1000} s each, the pages in turn (load ${load()})`);
  for (const rate of RATES) {
    const got = { game: [], baseline: [] };
    for (const p of pages) await p.cdp.send("Emulation.setCPUThrottlingRate", { rate });
    for (let round = 0; round < ROUNDS; round++)
      for (const p of pages) {
        await runOnly(p);
        await p.page.waitForTimeout(500);
        got[p.name].push(await measure(p.page, MEASURE_MS));
      }
    const pick = (name, k, q) => stats(got[name].map((m) => m[k][q])).p50;  // the middle round
    const row = {};
    for (const name of ["game", "baseline"])
      row[name] = { gap50: pick(name, "gaps", "p50"), gap95: pick(name, "gaps", "p95"),
                    work50: pick(name, "work", "p50"), work95: pick(name, "work", "p95") };
    for (const name of ["game", "baseline"])
      say(`${rate}x: ${name}: frame to frame median ${f1(row[name].gap50)} ms, 95th percentile ${f1(row[name].gap95)} ms; ` +
          `work median ${f2(row[name].work50)} ms, 95th percentile ${f2(row[name].work95)} ms ` +
          `(rounds: ${got[name].map((m) => `${f1(m.gaps.p50)}/${f1(m.gaps.p95)}/${f2(m.work.p95)}`).join(", ")})`);
    say(`${rate}x: game / baseline: frame to frame median ${ratio(row.game.gap50, row.baseline.gap50)}, ` +
        `95th percentile ${ratio(row.game.gap95, row.baseline.gap95)}; work median ${ratio(row.game.work50, row.baseline.work50)}, ` +
        `95th percentile ${ratio(row.game.work95, row.baseline.work95)} (load ${load()})`);
  }

  // Where the time goes at 6x.
  await runOnly(pages[0]);
  for (const p of pages) await p.cdp.send("Emulation.setCPUThrottlingRate", { rate: 6 });
  await page.waitForTimeout(500);
  const t = await trace(page, cdp, 3000);
  if (t)
    say(`6x trace, per frame (ms): main thread busy ${f2(t.tasks)}, of it the game's frame ${f2(t.frame)} ` +
        `[physics ${f2(t.physics)}, game logic ${f2(t.logic)}, drawing calls ${f2(t.draw)}, text ${f2(t.text)}, ` +
        `sound sync ${f2(t.sound)}, present ${f2(t.present)}], audio mixing (script outside the frames) ${f2(t.audio)}, ` +
        `the compositor's commit ${f2(t.commit)}, the browser's other tasks ${f2(t.browser)} (garbage collection ${f2(t.gc)}) ` +
        `(${t.frames} frames, load ${load()})`);
  for (const p of pages) await p.cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  say(`${(await request(page, { cmd: "state" })).balls.length} balls on the field at the end`);
  if (browser.problems.length) say(`the page reported: ${browser.problems.join("; ")}`);
} finally {
  await browser.close();
  await server.close();
  await bench.close();
}
