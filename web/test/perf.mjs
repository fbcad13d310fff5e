// The web build's figures in headless Chromium: what a player downloads, the time from page
// load to the first frame (fresh profile on loopback, then a reload; fresh profile on a
// 9 Mbit/s link with 40 ms latency), and the work of each frame with 60 balls on the field,
// also with the processor slowed 4 and 6 times. Prints figures only; the goals (docs/web.md)
// are read by people, not asserted.
//   node web/test/perf.mjs [FOLDER]     FOLDER: the built page (default build/web)
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

import { serve } from "../serve.mjs";
import { launch, open, PHONE, request, until } from "./browser.mjs";

const folder = process.argv[2] || "build/web";
// ZELVORA_WEB_BENCH_SCALE=1: a screen of 1 device pixel per CSS pixel instead of the phone's 2.
const scale = Number(process.env.ZELVORA_WEB_BENCH_SCALE || PHONE.scale);
const BALLS = 60;
const MEASURE_MS = 5000;

const kb = (n) => (n >= 1e6 ? `${(n / 1e6).toFixed(2)} MB` : `${Math.round(n / 1e3)} KB`);

function downloadSize() {
  let raw = 0, packed = 0;
  const parts = [];
  // Every file of the build (what the service worker keeps), no build folders.
  const files = readdirSync(folder).filter((n) => statSync(join(folder, n)).isFile()).sort();
  for (const name of files) {
    const bytes = readFileSync(join(folder, name));
    const gz = gzipSync(bytes, { level: 6 }).length;
    raw += statSync(join(folder, name)).size;
    packed += gz;
    parts.push(`${name} ${kb(bytes.length)} (${kb(gz)})`);
  }
  console.log(`web bench: download ${kb(raw)}, ${kb(packed)} gzip-compressed (goal <= 1.00 MB): ${parts.join(", ")}`);
  return files;
}

function stats(values) {
  const v = values.slice().sort((a, b) => a - b);
  const q = (p) => v[Math.min(v.length - 1, Math.floor(p * v.length))];
  const mean = v.reduce((s, x) => s + x, 0) / v.length;
  return { mean, p50: q(0.5), p95: q(0.95), p99: q(0.99), max: v[v.length - 1] };
}

// Rows of six across the field, a row every 0.6 s so each settles, tiers mixed so that few
// neighbours merge; topped up until the field holds BALLS.
async function fillField(page) {
  const tiers = [2, 4, 8, 16, 32];
  for (let round = 0; round < 30; round++) {
    const have = (await request(page, { cmd: "state" })).balls.length;
    if (have >= BALLS) return have;
    for (let c = 0; c < Math.min(6, BALLS - have); c++) {
      const tier = tiers[(c * 2 + round) % tiers.length];
      const a = await request(page, { cmd: "spawn", tier, x: -4 + c * 1.6, y: 1.5 });
      if (!a.ok) throw new Error(`cannot spawn a ball: ${a.error}`);
    }
    await page.waitForTimeout(600);
  }
  return (await request(page, { cmd: "state" })).balls.length;
}

// Frames for `ms`: → their work and the gaps between their starts (milliseconds).
async function measure(page, ms) {
  const before = await page.evaluate(() => window.zelvora.frames);
  const startedAt = Date.now();
  await page.waitForTimeout(ms);
  const seconds = (Date.now() - startedAt) / 1000;
  const frames = (await page.evaluate(() => window.zelvora.frames)) - before;
  const work = (await page.evaluate(() => window.zelvora.frameWorkMs())).slice(-frames);
  const starts = (await page.evaluate(() => window.zelvora.frameStartMs())).slice(-frames);
  const gaps = starts.slice(1).map((t, i) => t - starts[i]);
  return { frames, seconds, work: stats(work), gaps: stats(gaps) };
}

const line = (what, m) =>
  console.log(`web bench: ${what}: ${m.frames} frames in ${m.seconds.toFixed(1)} s; work mean ${m.work.mean.toFixed(2)} ms, ` +
              `median ${m.work.p50.toFixed(2)}, 95th percentile ${m.work.p95.toFixed(2)}, longest ${m.work.max.toFixed(2)}; ` +
              `frame to frame median ${m.gaps.p50.toFixed(1)} ms, 95th percentile ${m.gaps.p95.toFixed(1)} ms`);

const server = await serve(folder, 0, { quiet: true });
const files = downloadSize();
// The server compresses each file once, on its first request: done before timing anything,
// as a static host serves files compressed ahead.
for (const name of files) await fetch(server.url + name, { headers: { "accept-encoding": "gzip" } }).then((r) => r.arrayBuffer());

// A fresh profile on a slow link: 9 Mbit/s down and up, 40 ms latency.
{
  const slow = await launch({ phone: { ...PHONE, scale } });
  try {
    const cdp = await slow.context.newCDPSession(slow.page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 40, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 });
    const ms = await open(slow.page, server.url);
    console.log(`web bench: first frame ${Math.round(ms)} ms after navigation with an empty cache at 9 Mbit/s, ` +
                `40 ms latency (goal <= 1200 ms)`);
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
  console.log(`web bench: first frame ${Math.round(cold)} ms after navigation with an empty cache, ` +
              `${Math.round(warm)} ms on a reload (loopback, goal <= 400 ms with the empty cache)`);

  for (const [network, unit] of [["mediation", "banner"], ["mediation", "interstitial"], ["second", "interstitial"],
                                 ["second", "appopen"]])
    await request(page, { cmd: "ads", network, unit, action: "nofill" });
  await until(page, "the main scene", () => window.zelvora.request({ cmd: "scene" }).name === "MainGame", null, 20000);
  const appOpen = await request(page, { cmd: "ads", network: "second", unit: "appopen", action: "status" });
  if (appOpen.showing) await request(page, { cmd: "ads", network: "second", unit: "appopen", action: "close" });
  const balls = await fillField(page);
  await page.waitForTimeout(1000);

  const full = await measure(page, MEASURE_MS);
  line(`${balls} balls, full speed`, full);
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await page.waitForTimeout(500);
  line("4x slower processor (goal: work <= 4 ms at the 95th percentile)", await measure(page, MEASURE_MS));
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 6 });
  await page.waitForTimeout(500);
  line("6x slower processor (goal: frame to frame <= 16.7 ms at the 95th percentile)", await measure(page, MEASURE_MS));
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  const left = (await request(page, { cmd: "state" })).balls.length;
  console.log(`web bench: ${left} balls on the field at the end`);
  if (browser.problems.length) console.log(`web bench: the page reported: ${browser.problems.join("; ")}`);
} finally {
  await browser.close();
  await server.close();
}
