#!/usr/bin/env node
// The browser tests of the web build (docs/WEB.md): Debian's Chromium,
// headless on software GL, a phone-sized touch screen, the page served by a
// plain static server on 127.0.0.1.
//   node tests/web/run.js [NAME...]     (default: every test)
// Screenshots and logs go to $TESS_WEB_OUT (default build/web-test/).
"use strict";
const fs = require("fs");
const path = require("path");
const os = require("os");
const {spawn, spawnSync} = require("child_process");
const L = require("./lib");
const B = require("./board");
const PNG = require("./png");

const OUT = process.env.TESS_WEB_OUT || path.join(L.REPO, "build", "web-test");
fs.mkdirSync(OUT, {recursive: true});
const FIXED = "clock=2026-01-01T12:00:00&seed=7";

class Failure extends Error {}
function check(cond, what) {
  if (!cond) throw new Failure(what);
}

const isResult = (p) => p.class === "GameoverPopup";
// The canvas's drawing size, which the board's layout follows.
const frameOf = (page) => page.evaluate(() => ({width: Module.canvas.width, height: Module.canvas.height}));

// Closes what stands over the board the way a player does: a guide tip goes
// by itself after 2.5 s, any other popup with the back key (Escape).
async function clearPopups(page) {
  for (let i = 0; i < 12; i++) {
    const d = await L.dump(page);
    if (!d.popups.length || d.popups.some(isResult)) return d;
    if (d.popups.some((p) => p.class === "GuidePopup")) await L.frames(page, 160);
    else { await page.keyboard.press("Escape"); await L.frames(page, 30); }
  }
  return L.dump(page);
}

// Plays the running stage with real touches until its result popup shows.
async function playToResult(page, maxMoves = 80) {
  let d = await clearPopups(page);
  for (let move = 0; move < maxMoves; move++) {
    if (d.popups.some(isResult)) return d;
    check(d.board, "a board is running (scene " + d.scene + ")");
    const m = B.bestMove(d.board);
    check(m, "some tray piece fits (move " + move + ")");
    const before = d.board.moveCount;
    const {from, to} = B.dragPoints(d.board, m.slot, m.a, m.b, await frameOf(page));
    await L.drag(page, from, to);
    await L.frames(page, 40);
    d = await L.dump(page);
    if (d.board.moveCount !== before + 1 && !d.popups.some(isResult)) {
      await shot(page, "drop-refused.png");
      throw new Failure("the drop of " + m.code + " at " + m.a + "," + m.b + " landed (move " + move + "): " +
                        JSON.stringify({tray: d.board.tray, selectable: d.board.traySelectable, popups: d.popups,
                                        modes: d.board.modes}));
    }
    if (!d.popups.some(isResult)) d = await clearPopups(page);
    // The win's popup comes after the clearing animation.
    if (d.mission && d.mission.won) { await L.frames(page, 150); d = await L.dump(page); }
  }
  for (let i = 0; i < 10 && !d.popups.some(isResult); i++) { await L.frames(page, 60); d = await L.dump(page); }
  return d;
}

async function shot(page, name) {
  await page.screenshot({path: path.join(OUT, name)});
}

// The desktop game the screenshots are held against.
function desktopBinary() {
  for (const p of [process.env.TESS_BIN, path.join(L.REPO, "build", "test", "tessarinth"),
                   path.join(L.REPO, "build", "release", "tessarinth")])
    if (p && fs.existsSync(p)) return p;
  throw new Failure("no desktop build to compare with (build/test/tessarinth, or set TESS_BIN)");
}

const SEEDED = {clock: "2026-05-01T12:00:00", seed: "7"};
const COMPARED = ["stage-tutorial-step0", "popup-choice-quit-app", "shop-items"];
const LANGS = ["en", "ko", "ja", "th"];
// A 9:16 canvas of exactly the design size, as the desktop's headless frames.
const DESIGN_VIEW = {width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

function screenScript(name) {
  const text = fs.readFileSync(path.join(L.REPO, "tools", "screens", name + ".script"), "utf8");
  const args = (text.match(/^# args: (.*)$/m) || [, ""])[1].trim().split(/\s+/).filter((w) => w);
  return {text, args};
}

// The desktop's picture of a screen script: headless, fresh data, fixed clock and seed.
function desktopShot(name, lang, dir) {
  const {args} = screenScript(name);
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "tess-data-"));
  const r = spawnSync(desktopBinary(), ["--headless", "--data-dir", data, "--clock", SEEDED.clock, "--seed", SEEDED.seed,
                                        "--lang", lang, ...args, "--script",
                                        path.join(L.REPO, "tools", "screens", name + ".script")],
                      {cwd: dir, env: {...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy"},
                       timeout: 120000, encoding: "utf8"});
  fs.rmSync(data, {recursive: true, force: true});
  if (r.status !== 0) throw new Failure("desktop " + name + " " + lang + ": " + (r.stderr || r.error));
  return fs.readFileSync(path.join(dir, name + ".png"));
}

// The browser's picture of the same script, run from the page's first frame.
async function browserShot(ctx, name, lang) {
  const {text, args} = screenScript(name);
  const context = await ctx.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(DESIGN_VIEW);
    page.on("console", (m) => ctx.log.push(name + " " + lang + ": " + m.text()));
    const script = text.replace(/^screenshot (\S+)$/mg, "screenshot /tmp/$1");
    await page.evaluateOnNewDocument((t) => { window.tessFirstScript = t; }, script);
    const q = new URLSearchParams({...SEEDED, lang, sw: "off"});
    const scene = args.indexOf("--scene");
    if (scene >= 0) q.set("scene", args.slice(scene + 1).filter((w) => !w.startsWith("--")).join(" "));
    await page.goto(ctx.url + "?" + q.toString(), {waitUntil: "load"});
    await page.evaluate(() => window.tessarinth.firstScript());
    const bytes = await page.evaluate((f) => Array.from(window.tessarinth.readFile(f)), "/tmp/" + name + ".png");
    return Buffer.from(bytes);
  } finally {
    await context.close();
  }
}

// The match server of the desktop build, on 127.0.0.1: ENet and WebSocket ports.
function startMatchServer(dir) {
  const bin = [process.env.TESS_MATCH_BIN, path.join(L.REPO, "build", "test", "platform", "match", "tessarinth-match"),
               path.join(L.REPO, "build", "release", "platform", "match", "tessarinth-match")]
    .find((p) => p && fs.existsSync(p));
  if (!bin) throw new Failure("no tessarinth-match to play through (build/test, or set TESS_MATCH_BIN)");
  const logPath = path.join(dir, "server.log");
  const out = fs.openSync(logPath, "w");
  const child = spawn(bin, ["--listen", "127.0.0.1:0", "--ws-port", "0", "--stop-after", "400", "--seed", "5",
                            "--flood-rate", "100000", "--flood-burst", "100000"], {stdio: ["ignore", out, out]});
  return new Promise((resolve, reject) => {
    const t0 = Date.now();
    const look = () => {
      const text = fs.readFileSync(logPath, "utf8");
      const enet = text.match(/listening on 127\.0\.0\.1:(\d+)/);
      const ws = text.match(/WebSocket[^\n]*?:(\d+)/i);
      if (enet && ws) return resolve({child, enet: Number(enet[1]), ws: Number(ws[1]), logPath});
      if (Date.now() - t0 > 10000) { child.kill(); return reject(new Failure("the match server did not start: " + text)); }
      setTimeout(look, 50);
    };
    look();
  });
}

const TESTS = {
  // The first launch opens stage 1; its tutorial is played to the win with
  // real touches; the result popup shows; the progress survives a reload and,
  // with the network off, the page still starts and plays from the service
  // worker's cache.
  async firstLaunchTutorialWinReloadOffline(ctx) {
    const page = await L.openGame(ctx.browser, ctx.url + "?" + FIXED, ctx.log);
    await L.frames(page, 90);
    let d = await L.dump(page);
    check(d.board && d.mission && d.mission.tutorialStep === 0, "the first launch opens the stage-1 tutorial");
    await shot(page, "tutorial-start.png");
    d = await playToResult(page);
    check(d.popups.some(isResult), "the result popup shows: " + JSON.stringify(d.popups));
    check(d.player.clearLevel >= 1, "stage 1 is cleared: clearLevel " + d.player.clearLevel);
    await L.frames(page, 120);
    await shot(page, "tutorial-won.png");
    const gold = d.player.gold, clear = d.player.clearLevel;

    await page.evaluate(() => window.tessarinth.persist());
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await page.reload({waitUntil: "load"});
    await L.waitReady(page);
    await L.frames(page, 30);
    d = await L.dump(page);
    check(d.player.clearLevel === clear && d.player.gold === gold,
          "after a reload: clearLevel " + d.player.clearLevel + " gold " + d.player.gold + " (was " + clear + ", " + gold + ")");
    check(await page.evaluate(() => !!navigator.serviceWorker.controller), "the service worker controls the page");

    await page.setOfflineMode(true);
    await page.reload({waitUntil: "load"});
    await L.waitReady(page);
    await L.frames(page, 150);
    d = await L.dump(page);
    check(d.player.clearLevel === clear, "offline: the save is there");
    await shot(page, "offline-start.png");
    // Playing offline: from the menu (past its daily reward) into endless mode, one move.
    for (let i = 0; i < 6 && d.popups.length; i++) {
      await page.keyboard.press("Escape");
      await L.frames(page, 40);
      d = await L.dump(page);
    }
    const endless = (d.menus && d.menus.buttons || []).find((b) => /menu_endless/.test(b.picture) && b.visible);
    check(endless, "offline: the main menu shows (scene " + d.scene + ")");
    await L.tap(page, endless.x, endless.y);
    await L.frames(page, 90);
    d = await clearPopups(page);
    check(d.board, "offline: endless mode opens");
    const m = B.bestMove(d.board);
    const {from, to} = B.dragPoints(d.board, m.slot, m.a, m.b, await frameOf(page));
    await L.drag(page, from, to);
    await L.frames(page, 40);
    d = await L.dump(page);
    check(d.board.moveCount === 1, "offline: a move lands");
    await shot(page, "offline-move.png");
    await page.setOfflineMode(false);
    await page.close();
  },

  // The same seeded screens in the browser and on the desktop look alike:
  // the same pictures where they are, text within anti-aliasing of Pango's.
  async screensMatchTheDesktop(ctx) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tess-screens-"));
    const rows = [];
    let worst = 0;
    for (const lang of LANGS) {
      for (const name of COMPARED) {
        const desk = desktopShot(name, lang, dir);
        const web = await browserShot(ctx, name, lang);
        fs.writeFileSync(path.join(OUT, name + "-" + lang + "-desktop.png"), desk);
        fs.writeFileSync(path.join(OUT, name + "-" + lang + "-web.png"), web);
        const c = PNG.compare(PNG.decode(desk), PNG.decode(web));
        rows.push(lang + " " + name + ": " + (c.differing * 100).toFixed(2) + "% of pixels differ, mean " +
                  c.mean.toFixed(2));
        check(c.sameSize, name + " " + lang + ": both pictures are 720 x 1280");
        worst = Math.max(worst, c.differing);
        check(c.differing < 0.02 && c.mean < 4, name + " " + lang + " differs too much: " + rows[rows.length - 1]);
      }
    }
    fs.rmSync(dir, {recursive: true, force: true});
    for (const r of rows) console.log("  " + r);
  },

  // A browser player and a desktop player finish a whole match through
  // tessarinth-match: the browser over WebSocket with real touches, the
  // desktop over ENet with its autoplayer. One wins, the other loses.
  async matchWithTheDesktop(ctx) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tess-match-"));
    const server = await startMatchServer(dir);
    let desk;
    try {
      const page = await L.openGame(ctx.browser, ctx.url + "?" + new URLSearchParams(
        {match: "127.0.0.1:" + server.ws, clock: "2026-01-01T12:00:00", seed: "11", country: "jp", name: "Browser",
         sw: "off"}).toString(), ctx.log);
      const deskOut = path.join(dir, "desktop.out");
      const fd = fs.openSync(deskOut, "w");
      desk = spawn(desktopBinary(), ["--headless", "--data-dir", path.join(dir, "desk"), "--country", "kr",
                                     "--match", "127.0.0.1:" + server.enet, "--autoplay", "match", "--games", "1",
                                     "--seed", "3", "--speed", "1", "--name", "Desktop"],
                   {stdio: ["ignore", fd, fd], env: {...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy"}});
      const deskDone = new Promise((resolve) => desk.on("exit", (code) => resolve(code)));
      let exited = null;
      deskDone.then((c) => { exited = c; });
      let d = await L.dump(page), moves = 0, started = false;
      const t0 = Date.now();
      while (Date.now() - t0 < 300000) {
        d = await L.dump(page);
        if (d.match && d.match.started) started = true;
        if (started && d.match.stopped && d.popups.length) break;
        const free = d.board && d.match && d.match.started && !d.match.stopped && d.match.myTurn &&
                     d.board.traySelectable && !d.board.modes.dragging && !d.popups.length;
        if (free) {
          const m = B.bestMove(d.board);
          if (m) {
            const {from, to} = B.dragPoints(d.board, m.slot, m.a, m.b, await frameOf(page));
            await L.drag(page, from, to);
            moves++;
          }
        }
        await L.frames(page, 20);
        if (exited !== null && !started) break;
      }
      await shot(page, "match-end.png");
      check(started, "the browser's match started: " + JSON.stringify(d.match));
      check(d.match && d.match.stopped && d.popups.length, "the browser's match ended: " + JSON.stringify(d.match));
      await L.frames(page, 60);
      d = await L.dump(page);
      console.log("  browser result: " + JSON.stringify({popups: d.popups, result: d.result, win: d.game.win}));
      const code = await Promise.race([deskDone, new Promise((r) => setTimeout(() => r("timeout"), 60000))]);
      const out = fs.readFileSync(deskOut, "utf8");
      const r = out.match(/match 1: (me|opponent) first, (\d+) turns, score (\d+), (win|lose)/);
      check(code === 0 && r, "the desktop finished its match (exit " + code + "): " + out.slice(-400));
      const web = d.game.win ? "win" : "lose";
      console.log("  desktop " + r[4] + " after " + r[2] + " turns, score " + r[3] + "; browser " + web +
                  " after " + moves + " moves of its own");
      check(r[4] !== web, "one side wins and the other loses (desktop " + r[4] + ", browser " + web + ")");
      await page.close();
    } finally {
      if (desk && desk.exitCode === null) desk.kill();
      server.child.kill();
      fs.rmSync(dir, {recursive: true, force: true});
    }
  },

  // A broken save in IndexedDB is kept aside with a message, as on the
  // desktop, and the game starts from a fresh record; so is a foreign one.
  async brokenSaveIsKeptAside(ctx) {
    const cases = [["broken", "not a save at all"], ["foreign", '{"save_ver": 3, "gold": 10}']];
    for (const [what, bytes] of cases) {
      const context = await ctx.browser.createBrowserContext();
      const log = [];
      const page = await context.newPage();
      await page.setViewport(L.PHONE);
      page.on("console", (m) => log.push(m.text()));
      await page.goto(ctx.url + "?" + FIXED + "&sw=off", {waitUntil: "load"});
      await L.waitReady(page);
      // The file goes into IndexedDB behind the game's back, as another program's would.
      await page.evaluate((b) => new Promise((resolve, reject) => {
        Module.FS.writeFile("/data/info.dat", b);
        Module.FS.syncfs(false, (e) => (e ? reject(e) : resolve()));
      }), bytes);
      log.length = 0;
      await page.reload({waitUntil: "load"});
      await L.waitReady(page);
      let d = await L.dump(page);
      for (let i = 0; i < 20 && !d.board; i++) { await L.frames(page, 30); d = await L.dump(page); }
      check(log.some((l) => /invalid data: \/data\/info.dat/.test(l)), what + ": the bad record is named: " + log.join(" | "));
      check(log.some((l) => /kept as \/data\/info.dat.bad/.test(l)), what + ": the message says where it is kept");
      const kept = await page.evaluate(() => new TextDecoder().decode(window.tessarinth.readFile("/data/info.dat.bad")));
      check(kept === bytes, what + ": the bad record is kept byte for byte");
      check(d.board && d.mission && d.mission.tutorialStep === 0, what + ": the game starts afresh (stage 1)");
      // It stays kept in IndexedDB across another start.
      await page.evaluate(() => window.tessarinth.persist());
      await page.reload({waitUntil: "load"});
      await L.waitReady(page);
      const again = await page.evaluate(() => new TextDecoder().decode(window.tessarinth.readFile("/data/info.dat.bad")));
      check(again === bytes, what + ": the kept record survives the next start");
      await context.close();
    }
  },
};

async function main() {
  const want = process.argv.slice(2);
  const names = Object.keys(TESTS).filter((n) => !want.length || want.includes(n));
  const server = await L.serve();
  let failed = 0;
  for (const name of names) {
    const t0 = Date.now();
    const {browser} = await L.launch();
    const ctx = {browser, url: server.url, log: []};
    try {
      await TESTS[name](ctx);
      console.log("PASS " + name + " (" + ((Date.now() - t0) / 1000).toFixed(1) + " s)");
    } catch (e) {
      failed++;
      console.log("FAIL " + name + ": " + (e instanceof Failure ? e.message : e.stack));
      fs.writeFileSync(path.join(OUT, name + ".log"), ctx.log.join("\n") + "\n");
      console.log("  page log: " + path.join(OUT, name + ".log"));
    }
    await browser.close();
  }
  server.close();
  console.log(failed ? failed + " of " + names.length + " browser tests failed" : "all " + names.length + " browser tests passed");
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(1); });
