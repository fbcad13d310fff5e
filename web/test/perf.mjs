// The web build's figures in headless Chromium: what a player downloads, the time from page
// load to the first frame (fresh profile, then a reload), and the work of each frame with 60
// balls on the field. Prints figures only; the goals are read by people, not asserted.
//   node web/test/perf.mjs [FOLDER]     FOLDER: the built page (default build/web)
import { readFileSync, statSync } from "node:fs";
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
  for (const name of ["index.html", "zelvora.js", "zelvora.wasm", "zelvora.data"]) {
    const bytes = readFileSync(join(folder, name));
    const gz = gzipSync(bytes, { level: 6 }).length;
    raw += statSync(join(folder, name)).size;
    packed += gz;
    parts.push(`${name} ${kb(bytes.length)} (${kb(gz)})`);
  }
  console.log(`web bench: download ${kb(raw)}, ${kb(packed)} gzip-compressed: ${parts.join(", ")}`);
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
      const a = await request(page, { cmd: "spawn", tier, x: -4 + c * 1.6, y: 4 });
      if (!a.ok) throw new Error(`cannot spawn a ball: ${a.error}`);
    }
    await page.waitForTimeout(600);
  }
  return (await request(page, { cmd: "state" })).balls.length;
}

const server = await serve(folder, 0, { quiet: true });
const browser = await launch({ phone: { ...PHONE, scale } });
try {
  downloadSize();
  const { page } = browser;
  const cold = await open(page, server.url);
  await page.reload({ waitUntil: "commit" });
  const warm = await until(page, "the reloaded page's first frame", () => window.zelvora && window.zelvora.firstFrameMs);
  console.log(`web bench: first frame ${Math.round(cold)} ms after navigation with an empty cache, ` +
              `${Math.round(warm)} ms on a reload (loopback, goal < 1500 ms)`);

  for (const [network, unit] of [["mediation", "banner"], ["mediation", "interstitial"], ["second", "interstitial"],
                                 ["second", "appopen"]])
    await request(page, { cmd: "ads", network, unit, action: "nofill" });
  await until(page, "the main scene", () => window.zelvora.request({ cmd: "scene" }).name === "MainGame", null, 20000);
  const appOpen = await request(page, { cmd: "ads", network: "second", unit: "appopen", action: "status" });
  if (appOpen.showing) await request(page, { cmd: "ads", network: "second", unit: "appopen", action: "close" });
  const balls = await fillField(page);
  await page.waitForTimeout(1000);

  const before = await page.evaluate(() => window.zelvora.frames);
  const startedAt = Date.now();
  await page.waitForTimeout(MEASURE_MS);
  const seconds = (Date.now() - startedAt) / 1000;
  const frames = (await page.evaluate(() => window.zelvora.frames)) - before;
  const work = (await page.evaluate(() => window.zelvora.frameWorkMs())).slice(-frames);
  const starts = (await page.evaluate(() => window.zelvora.frameStartMs())).slice(-frames);
  const gaps = starts.slice(1).map((t, i) => t - starts[i]);
  const left = (await request(page, { cmd: "state" })).balls.length;
  const s = stats(work);
  console.log(`web bench: ${balls} balls at the start, ${left} at the end; ${frames} frames in ${seconds.toFixed(1)} s ` +
              `(${(frames / seconds).toFixed(1)} per second)`);
  console.log(`web bench: frame work mean ${s.mean.toFixed(2)} ms, median ${s.p50.toFixed(2)}, 95th percentile ` +
              `${s.p95.toFixed(2)}, 99th ${s.p99.toFixed(2)}, longest ${s.max.toFixed(2)} ms (goal < 8 ms)`);
  const g = stats(gaps);
  console.log(`web bench: from one frame to the next: median ${g.p50.toFixed(1)} ms, 95th percentile ` +
              `${g.p95.toFixed(1)} ms (the browser's pacing and drawing, outside the game's work)`);
  if (browser.problems.length) console.log(`web bench: the page reported: ${browser.problems.join("; ")}`);
} finally {
  await browser.close();
  await server.close();
}
