// A run that outlives the tab, on a phone-sized touch screen in Debian's headless Chromium:
// balls dropped with a finger, the page reloaded (once the field is still, and once with a
// ball in the air), and the same field, score, held ball and preview come back.
//   node web/test/resume_test.mjs [FOLDER]     FOLDER: the built page (default build/web)
// Ends with "resume: N passed, N failed"; exit code 1 on a failure or past
// ZELVORA_WEB_TEST_BUDGET seconds (180).
import { resolve } from "node:path";

import { geometry, inBrowser, intoPlay, open, reload, request, runTests, touchTap, until } from "./browser.mjs";

const folder = resolve(process.argv[2] || "build/web");
const budgetSeconds = Number(process.env.ZELVORA_WEB_TEST_BUDGET || 180);

function fail(message) {
  throw new Error(message);
}

const still = () => window.zelvora.request({ cmd: "state" }).balls.every((b) => Math.hypot(b.vx, b.vy) < 0.05);

// Drops a ball with a finger at x (world units), and waits until the game lists it.
async function dropAt(page, x) {
  const before = (await request(page, { cmd: "state" })).balls.length;
  await touchTap(page, (await geometry(page)).fromWorld(x, 0), 250);
  await until(page, "a dropped ball", (n) => window.zelvora.request({ cmd: "state" }).balls.length > n, before);
}

async function reloadIntoPlay(page) {
  await reload(page);
  return intoPlay(page);
}

function sameRun(before, after) {
  if (!after.resumed) fail(`the reloaded page started a fresh run: ${JSON.stringify(after)}`);
  for (const f of ["score", "scoreText", "preview", "achieve", "count"])
    if (JSON.stringify(after[f]) !== JSON.stringify(before[f]))
      fail(`${f} was ${JSON.stringify(before[f])}, after the reload ${JSON.stringify(after[f])}`);
  if (after.held.tier !== before.held.tier) fail(`held ${before.held.tier}, after the reload ${after.held.tier}`);
  if (after.balls.length !== before.balls.length)
    fail(`${before.balls.length} balls, after the reload ${after.balls.length}`);
  before.balls.forEach((b, i) => {
    const a = after.balls[i];
    if (a.tier !== b.tier || Math.hypot(a.x - b.x, a.y - b.y) >= 0.05)
      fail(`ball ${i} was ${JSON.stringify(b)}, after the reload ${JSON.stringify(a)}`);
  });
}

async function theFieldComesBackAfterAReload(url) {
  await inBrowser(async ({ page }) => {
    await open(page, url);
    await intoPlay(page);
    for (const x of [-3, 2, -0.5]) {
      await dropAt(page, x);
      await until(page, "the next held ball", () => !!window.zelvora.request({ cmd: "state" }).held);
    }
    await until(page, "the field at rest", still, null, 30000);
    await page.waitForTimeout(300);  // the save that follows rest
    const before = await request(page, { cmd: "state" });
    sameRun(before, await reloadIntoPlay(page));

    // A reload with a ball in the air: the page's hiding saves the run as it stands.
    await dropAt(page, 3.5);
    const falling = await reloadIntoPlay(page);
    if (!falling.resumed || falling.balls.length !== before.balls.length + 1)
      fail(`after a reload mid-fall: ${JSON.stringify(falling)}`);
  });
}

await runTests("resume", folder, budgetSeconds, [
  ["the field comes back after a reload", (s) => theFieldComesBackAfterAReload(s.url)],
]);
