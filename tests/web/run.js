#!/usr/bin/env node
// The browser tests of the web build (docs/WEB.md): Debian's Chromium,
// headless on software GL, a phone-sized touch screen, the page served by a
// plain static server on 127.0.0.1.
//   node tests/web/run.js [NAME...]     (default: every test)
// Screenshots and logs go to $TESS_WEB_OUT (default build/web-test/).
"use strict";
const fs = require("fs");
const path = require("path");
const L = require("./lib");
const B = require("./board");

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
