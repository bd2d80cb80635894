#!/usr/bin/env node
// The web app's figures for docs/PERFORMANCE.md, each beside the desktop's in
// the same run: the download (as served compressed), the time to the first
// drawn frame (cold, and from the service worker's cache), and frame times of
// the board with a drag and of the menu, drawn to completion.
//   node tests/web/perf.js [ROUNDS]        (scripts/web perf)
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const {spawnSync} = require("child_process");
const L = require("./lib");
const B = require("./board");

const ROUNDS = Number(process.argv[2] || 3);
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
const ms = (x) => x.toFixed(1) + " ms";
const kb = (x) => (x / 1024).toFixed(0) + " KiB";

function sizes() {
  const sw = fs.readFileSync(path.join(L.SITE, "sw.js"), "utf8");
  const files = JSON.parse(sw.match(/const FILES = (\[.*\]);/)[1]).filter((f) => f !== "./");
  const groups = {wasm: [0, 0], data: [0, 0], scripts: [0, 0], fonts: [0, 0], other: [0, 0]};
  for (const f of files) {
    const bytes = fs.readFileSync(path.join(L.SITE, f));
    const gz = zlib.gzipSync(bytes, {level: 9}).length;
    const g = f.endsWith(".wasm") ? "wasm" : f.endsWith(".data") ? "data" : f.endsWith(".js") ? "scripts"
            : f.startsWith("fonts/") ? "fonts" : "other";
    groups[g][0] += bytes.length;
    groups[g][1] += gz;
  }
  let raw = 0, gz = 0;
  console.log("download (raw / gzip -9):");
  for (const [g, [r, z]] of Object.entries(groups)) {
    console.log("  " + g.padEnd(8) + kb(r).padStart(10) + " / " + kb(z));
    raw += r; gz += z;
  }
  console.log("  total   " + kb(raw).padStart(10) + " / " + kb(gz));
}

// Milliseconds from the navigation's start to the game's first drawn frame.
async function firstFrame(page, url) {
  await page.goto(url, {waitUntil: "load"});
  await L.waitReady(page);
  return page.evaluate(() => window.tessarinth.firstFrameMs());
}

function desktopFirstFrame() {
  const bin = path.join(L.REPO, "build", "test", "tessarinth");
  const out = [];
  for (let i = 0; i < ROUNDS; i++) {
    const data = fs.mkdtempSync(path.join(require("os").tmpdir(), "tess-perf-"));
    const t0 = process.hrtime.bigint();
    const r = spawnSync(bin, ["--headless", "--render", "--frames", "1", "--data-dir", data],
                        {env: {...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy",
                               TESS_REPORT_FIRST_FRAME: "1"}, encoding: "utf8"});
    out.push(Number(process.hrtime.bigint() - t0) / 1e6);
    fs.rmSync(data, {recursive: true, force: true});
    if (r.status !== 0) throw new Error("desktop run failed: " + r.stderr);
  }
  return out;
}

async function frameTimes(page, frames) {
  await page.evaluate(() => window.tessarinth.frameTimes());   // drop what came before
  await L.frames(page, frames);
  return page.evaluate(() => window.tessarinth.frameTimes());
}

function desktopFrames() {
  const bin = path.join(L.REPO, "build", "test", "bench", "bench_screen_frames");
  if (!fs.existsSync(bin)) return null;
  const r = spawnSync(bin, ["--benchmark_filter=^BM_(Screen_Menu|Screen_FullBoardDrag/5|DrawRef/160)/real_time$",
                            "--benchmark_format=json", "--benchmark_repetitions=3",
                            "--benchmark_report_aggregates_only=true"],
                      {env: {...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy"}, encoding: "utf8",
                       maxBuffer: 1 << 24});
  if (r.status !== 0) return null;
  const out = {};
  for (const b of JSON.parse(r.stdout.replace(/\bNaN\b/g, "null")).benchmarks)
    if (b.aggregate_name === "median") out[b.run_name] = b.real_time * ({ns: 1e-6, us: 1e-3, ms: 1}[b.time_unit] || 1);
  return out;
}

async function main() {
  sizes();
  const server = await L.serve();
  // Cold: a fresh profile each round (nothing cached, no service worker yet).
  const cold = [], warm = [];
  for (let i = 0; i < ROUNDS; i++) {
    const {browser} = await L.launch();
    const page = await browser.newPage();
    cold.push(await firstFrame(page, server.url));
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await page.close();
    // From the service worker's cache: a new tab of the same profile.
    const again = await browser.newPage();
    warm.push(await firstFrame(again, server.url));
    await browser.close();
  }
  const desk = desktopFirstFrame();
  console.log("first drawn frame: browser cold " + ms(median(cold)) + " (" + cold.map(ms).join(", ") +
              "), from the service worker " + ms(median(warm)) + " (" + warm.map(ms).join(", ") +
              "); desktop headless start to first drawn frame " + ms(median(desk)));

  // Frames drawn to completion, every frame drawn (perf=1).
  const {browser} = await L.launch();
  const page = await L.openGame(browser, server.url + "?scene=main&perf=1&sw=off&clock=2026-05-01T12:00:00&seed=7");
  await L.frames(page, 60);
  for (let i = 0; i < 4; i++) { await page.keyboard.press("Escape"); await L.frames(page, 30); if (!(await L.dump(page)).popups.length) break; }
  const menu = await frameTimes(page, 180);
  await page.close();
  const board = await L.openGame(browser, server.url + "?scene=endless&perf=1&sw=off&clock=2026-05-01T12:00:00&seed=7");
  await L.frames(board, 60);
  const d = await L.dump(board);
  const frame = await board.evaluate(() => ({width: Module.canvas.width, height: Module.canvas.height}));
  const m = B.bestMove(d.board);
  const {from, to} = B.dragPoints(d.board, m.slot, m.a, m.b, frame);
  const a = await L.toPage(board, from[0], from[1]), b = await L.toPage(board, to[0], to[1]);
  await board.touchscreen.touchStart(a.x, a.y);
  await board.evaluate(() => window.tessarinth.frameTimes());
  const drag = [];
  for (let i = 0; i < 120; i++) {
    const t = (i % 40) / 40;
    await board.touchscreen.touchMove(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    await L.frames(board, 1);
  }
  drag.push(...await board.evaluate(() => window.tessarinth.frameTimes()));
  await board.touchscreen.touchEnd();
  await browser.close();
  server.close();
  const dk = desktopFrames() || {};
  const line = (what, xs, deskName) => console.log("  " + what.padEnd(22) + "browser median " + ms(median(xs)) +
    " (p90 " + ms([...xs].sort((x, y) => x - y)[Math.floor(xs.length * 0.9)]) + ", " + xs.length + " frames)" +
    (dk[deskName] ? "; desktop " + ms(dk[deskName]) : ""));
  console.log("frame, drawn to completion:");
  line("menu", menu, "BM_Screen_Menu/real_time");
  line("board with a drag", drag, "BM_Screen_FullBoardDrag/5/real_time");
  if (dk["BM_DrawRef/160/real_time"]) console.log("  reference (draw_ref 160 quads, desktop): " + ms(dk["BM_DrawRef/160/real_time"]));
}

main().catch((e) => { console.error(e); process.exit(1); });
