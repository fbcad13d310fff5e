// The physics benchmark's pile scene stepped by matter-js, then the table of all three
// engines. Run by `./run bench` after bench_physics, which writes the scene and its own
// timings:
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
const kWallThickness = 1; // metres
// Fresh runs per size; the fastest is the least disturbed by other work on the machine.
const kRepetitions = { 100: 5, 300: 3, 1000: 2, 3000: 2 };

function px(metres) {
  return metres * kPixelsPerMetre;
}

// The same walls, circles, gravity, friction and step as the C++ benchmarks: Box2D's
// defaults where matter's differ (no air drag, no restitution, 1 kg per circle).
function buildWorld(circles) {
  const { Engine, Bodies, Body, Composite } = Matter;
  const engine = Engine.create();
  // Acceleration is gravity.y × gravity.scale, in pixels per ms².
  engine.gravity.scale = 0.001;
  engine.gravity.y = (scene.gravity * scene.gravityScale * kPixelsPerMetre) / 1e6 / engine.gravity.scale;
  const h = scene.halfWidth, floor = scene.floor, top = scene.wallTop, t = kWallThickness;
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
function run(circles) {
  const engine = buildWorld(circles);
  const dt = scene.step * 1000;
  for (let i = 0; i < scene.settleSteps; ++i) Matter.Engine.update(engine, dt);
  const start = process.hrtime.bigint();
  for (let i = 0; i < scene.timedSteps; ++i) Matter.Engine.update(engine, dt);
  const ms = Number(process.hrtime.bigint() - start) / 1e6 / scene.timedSteps;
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

function main() {
  const cpp = cppTimes();
  const sizes = Object.keys(scene.circles).map(Number).sort((a, b) => a - b);
  const matter = {}, kept = {};
  for (const n of sizes) {
    let best = Infinity;
    for (let r = 0; r < (kRepetitions[n] || 2); ++r) {
      const { ms, inside } = run(scene.circles[n]);
      best = Math.min(best, ms);
      kept[n] = inside;
    }
    matter[n] = best;
    console.error(`matter-js ${n} circles: ${best.toFixed(3)} ms per step, ${kept[n]} kept inside`);
  }

  const fmt = (v, d = 3) => (v === undefined ? 'n/a' : v.toFixed(d));
  const ratio = (a, b) => (a === undefined || b === undefined ? undefined : a / b);
  const line = (cols) => cols.map((c, i) => (i === 0 ? String(c).padEnd(8) : String(c).padStart(14))).join('');
  console.log('');
  console.log(`Pile of circles, ${scene.halfWidth * 2} m wide field, gravity × ${scene.gravityScale}, ` +
              `${scene.step * 1000} ms steps: ms per step (fastest run of ${scene.timedSteps} steps)`);
  console.log(line(['circles', 'engine', 'raw Box2D', 'matter-js', 'engine/Box2D', 'matter/engine', 'kept: ours', 'matter']));
  let worstSpeedup = Infinity;
  for (const n of sizes) {
    const e = cpp.engine[n], b = cpp.box2d[n], m = matter[n];
    const speedup = ratio(m, e);
    if (speedup !== undefined) worstSpeedup = Math.min(worstSpeedup, speedup);
    const ours = cpp.inside[n] === undefined ? 'n/a' : cpp.inside[n];
    console.log(line([n, fmt(e), fmt(b), fmt(m), fmt(ratio(e, b), 2) + '×', fmt(speedup, 1) + '×', ours, kept[n]]));
  }
  const at1000 = ratio(cpp.engine[1000], cpp.box2d[1000]);
  console.log('');
  console.log(`goal: engine within 1.10 × raw Box2D at 1000 circles: ${fmt(at1000, 2)}× ` +
              (at1000 === undefined ? '(not measured)' : at1000 <= 1.1 ? '(met)' : '(MISSED)'));
  console.log(`goal: engine at least 5 × faster than matter-js at every size: ${fmt(worstSpeedup, 1)}× at worst ` +
              (worstSpeedup === Infinity ? '(not measured)' : worstSpeedup >= 5 ? '(met)' : '(MISSED)'));
}

main();
