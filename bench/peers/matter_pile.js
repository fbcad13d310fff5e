// The physics benchmark's pile scene stepped by matter-js, as it comes and tuned to hold the
// pile, then the table of all three engines. Run by `./run bench` after bench_physics, which
// writes the scene and its own timings:
//   node matter_pile.js LAYOUT.json BENCH.json NODE_MODULES_PARENT
// LAYOUT.json is bench_physics --write-layout, BENCH.json its Google Benchmark JSON output.
'use strict';

const fs = require('fs');

const [layoutPath, benchPath, modulesDir] = process.argv.slice(2);
if (!layoutPath || !benchPath || !modulesDir) {
  console.error('usage: node matter_pile.js LAYOUT.json BENCH.json NODE_MODULES_PARENT');
  process.exit(2);
}
const Matter = require(require.resolve('matter-js', { paths: [modulesDir] }));
const scene = JSON.parse(fs.readFileSync(layoutPath, 'utf8'));
// Quiet: matter-js warns that steps over 16.7 ms are not recommended, and 20 ms is the step
// under test.
Matter.Common.logLevel = 0;

// matter-js is tuned for pixel-sized worlds, y pointing down, time in milliseconds.
const kPixelsPerMetre = 100;
// matter-js as it comes: its own solver iterations, one update per step, 1 m walls.
const kDefaults = { positionIterations: 6, velocityIterations: 4, wallThickness: 1 };
// As it comes, matter-js loses much of a deep pile through the walls and floor, and then
// times a lighter scene. These are the cheapest settings found that keep (nearly) every
// circle in, per size: the velocity solver is what holds the pile up, and a deeper pile
// needs more of its iterations; position iterations cost little beside them. Substeps
// (several updates of step/k) held less for more time, as each pays the collision
// detection again. Thick walls cost nothing and stop squeezed circles from being pushed
// clean through (wall thickness in metres).
const kHeld = {
  100: { positionIterations: 6, velocityIterations: 4, wallThickness: 5 },
  300: { positionIterations: 6, velocityIterations: 8, wallThickness: 5 },
  1000: { positionIterations: 20, velocityIterations: 32, wallThickness: 5 },
  3000: { positionIterations: 20, velocityIterations: 64, wallThickness: 5 },
};
// Fresh runs per size and setting; the fastest is the least disturbed by other work on the
// machine. One at 3000: a held run of it takes minutes.
const kRepetitions = { 100: 5, 300: 3, 1000: 2, 3000: 1 };
// A held run of 3000 circles costs about a second per step: after the same settling steps it
// times this many (its cost per step is steady by then), so that `./run bench` stays within
// minutes.
const kHeldTimedSteps = { 3000: 50 };
// Below this share of its circles kept, a held run is not the scene the C++ side steps.
const kHeldShare = 0.99;

function px(metres) {
  return metres * kPixelsPerMetre;
}

// The held settings for n circles; a size without its own takes the next larger one's,
// which holds at least as deep a pile.
function heldSettings(n) {
  const sizes = Object.keys(kHeld).map(Number).sort((a, b) => a - b);
  return kHeld[sizes.find((s) => s >= n) || sizes[sizes.length - 1]];
}

// The same walls, circles, gravity, friction and step as the C++ benchmarks: Box2D's
// defaults where matter's differ (no air drag, no restitution, 1 kg per circle).
function buildWorld(circles, settings) {
  const { Engine, Bodies, Body, Composite } = Matter;
  const engine = Engine.create({
    positionIterations: settings.positionIterations,
    velocityIterations: settings.velocityIterations,
  });
  // Acceleration is gravity.y × gravity.scale, in pixels per ms².
  engine.gravity.scale = 0.001;
  engine.gravity.y = (scene.gravity * scene.gravityScale * kPixelsPerMetre) / 1e6 / engine.gravity.scale;
  const h = scene.halfWidth, floor = scene.floor, top = scene.wallTop, t = settings.wallThickness;
  const walls = [
    Bodies.rectangle(0, -px(floor - t / 2), px(2 * h + 2 * t), px(t), { isStatic: true, friction: scene.friction }),
    Bodies.rectangle(px(-h - t / 2), -px((floor + top) / 2), px(t), px(top - floor), { isStatic: true, friction: scene.friction }),
    Bodies.rectangle(px(h + t / 2), -px((floor + top) / 2), px(t), px(top - floor), { isStatic: true, friction: scene.friction }),
  ];
  const balls = circles.map(([x, y, r]) => {
    const b = Bodies.circle(px(x), -px(y), px(r), { friction: scene.friction, frictionAir: 0, restitution: 0 });
    Body.setMass(b, 1);
    return b;
  });
  Composite.add(engine.world, walls.concat(balls));
  return engine;
}

// Milliseconds per timed step, and how many circles are still between the walls and above
// the floor at the end (matter-js has no continuous collision: a deep pile pushes circles
// out through the walls, and what is left is a lighter scene).
function run(circles, settings, timedSteps) {
  const engine = buildWorld(circles, settings);
  const dt = scene.step * 1000;
  for (let i = 0; i < scene.settleSteps; ++i) Matter.Engine.update(engine, dt);
  const start = process.hrtime.bigint();
  for (let i = 0; i < timedSteps; ++i) Matter.Engine.update(engine, dt);
  const ms = Number(process.hrtime.bigint() - start) / 1e6 / timedSteps;
  let inside = 0;
  for (const b of Matter.Composite.allBodies(engine.world)) {
    if (b.isStatic) continue;
    const x = b.position.x / kPixelsPerMetre, y = -b.position.y / kPixelsPerMetre;
    if (Math.abs(x) <= scene.halfWidth && y >= scene.floor) ++inside;
  }
  return { ms, inside };
}

// Fastest repetition of each C++ pile benchmark, ms per step, and the engine's kept circles:
// {engine: {n: ms}, box2d: {n: ms}, inside: {n: count}}.
function cppTimes() {
  const out = { engine: {}, box2d: {}, inside: {} };
  const report = JSON.parse(fs.readFileSync(benchPath, 'utf8'));
  const scale = { ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 };
  for (const b of report.benchmarks || []) {
    if (b.aggregate_name !== 'min') continue;
    const m = /^(PileThroughEngine|PileRawBox2D)\/(\d+)\//.exec(b.name);
    if (!m) continue;
    out[m[1] === 'PileThroughEngine' ? 'engine' : 'box2d'][m[2]] = b.real_time * scale[b.time_unit];
    if (m[1] === 'PileThroughEngine' && b.inside !== undefined) out.inside[m[2]] = b.inside;
  }
  return out;
}

// Fastest ms per step over the repetitions, and the kept circles (the same every run: the
// simulation is deterministic).
function measure(n, settings, label, timedSteps = scene.timedSteps) {
  let ms = Infinity, kept = 0;
  for (let r = 0; r < (kRepetitions[n] || 1); ++r) {
    const result = run(scene.circles[n], settings, timedSteps);
    ms = Math.min(ms, result.ms);
    kept = result.inside;
  }
  console.error(`${label} ${n} circles: ${ms.toFixed(3)} ms per step, ${kept} kept inside`);
  return { ms, kept };
}

function main() {
  const started = process.hrtime.bigint();
  const cpp = cppTimes();
  const sizes = Object.keys(scene.circles).map(Number).sort((a, b) => a - b);
  const matter = {}, kept = {}, held = {}, keptHeld = {};
  for (const n of sizes) ({ ms: matter[n], kept: kept[n] } = measure(n, kDefaults, 'matter-js'));
  for (const n of sizes) ({ ms: held[n], kept: keptHeld[n] } = measure(n, heldSettings(n), 'matter-js (held)', kHeldTimedSteps[n]));
  console.error(`matter-js runs took ${(Number(process.hrtime.bigint() - started) / 1e9).toFixed(0)} s`);

  const fmt = (v, d = 3) => (v === undefined ? 'n/a' : v.toFixed(d));
  const ratio = (a, b) => (a === undefined || b === undefined ? undefined : a / b);
  const line = (cols) => cols.map((c, i) => (i === 0 ? String(c).padEnd(8) : String(c).padStart(14))).join('');
  console.log('');
  console.log(`Pile of circles, ${scene.halfWidth * 2} m wide field, gravity × ${scene.gravityScale}, ` +
              `${scene.step * 1000} ms steps: ms per step (fastest run of ${scene.timedSteps} steps)`);
  console.log(line(['circles', 'engine', 'raw Box2D', 'matter-js', 'matter held', 'engine/Box2D', 'matter/engine',
                     'held/engine', 'kept: ours', 'matter', 'held']));
  let worstSpeedup = Infinity, worstHeld = Infinity;
  for (const n of sizes) {
    const e = cpp.engine[n], b = cpp.box2d[n], m = matter[n], mh = held[n];
    const speedup = ratio(m, e), speedupHeld = ratio(mh, e);
    if (speedup !== undefined) worstSpeedup = Math.min(worstSpeedup, speedup);
    if (speedupHeld !== undefined) worstHeld = Math.min(worstHeld, speedupHeld);
    const ours = cpp.inside[n] === undefined ? 'n/a' : cpp.inside[n];
    console.log(line([n, fmt(e), fmt(b), fmt(m), fmt(mh), fmt(ratio(e, b), 2) + '×', fmt(speedup, 1) + '×',
                      fmt(speedupHeld, 1) + '×', ours, kept[n], keptHeld[n]]));
  }
  console.log('matter held: ' + sizes.map((n) => {
    const s = heldSettings(n);
    return `${n}: ${s.positionIterations}/${s.velocityIterations} iterations`;
  }).join(', ') + ` (position/velocity; matter's own are ${kDefaults.positionIterations}/${kDefaults.velocityIterations}), ` +
              `walls ${[...new Set(sizes.map((n) => heldSettings(n).wallThickness))].join('/')} m thick` +
              Object.entries(kHeldTimedSteps).map(([n, steps]) => `; ${steps} timed steps at ${n}`).join(''));
  const leaky = sizes.filter((n) => keptHeld[n] < kHeldShare * n);
  const at1000 = ratio(cpp.engine[1000], cpp.box2d[1000]);
  console.log('');
  console.log(`goal: engine within 1.10 × raw Box2D at 1000 circles: ${fmt(at1000, 2)}× ` +
              (at1000 === undefined ? '(not measured)' : at1000 <= 1.1 ? '(met)' : '(MISSED)'));
  console.log(`goal: engine at least 5 × faster than matter-js at every size: ${fmt(worstSpeedup, 1)}× at worst ` +
              (worstSpeedup === Infinity ? '(not measured)' : worstSpeedup >= 5 ? '(met)' : '(MISSED)'));
  console.log(`goal: engine at least 5 × faster than matter-js holding the pile at every size: ${fmt(worstHeld, 1)}× at worst ` +
              (worstHeld === Infinity ? '(not measured)' : worstHeld >= 5 ? '(met)' : '(MISSED)') +
              (leaky.length ? ` — but the held runs still lost circles at ${leaky.join(', ')}` : ''));
}

main();
