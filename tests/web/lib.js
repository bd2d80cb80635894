// Shared pieces of the browser tests: Debian's Chromium, headless on software
// GL, a phone-sized touch viewport, the page's automation calls, real touches.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const {spawn} = require("child_process");
const puppeteer = require("puppeteer-core");

const REPO = path.resolve(__dirname, "..", "..");
const SITE = process.env.TESS_WEB_SITE || path.join(REPO, "build", "web");
const PHONE = {width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true};

function chromiumPath() {
  for (const p of [process.env.TESS_CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"])
    if (p && fs.existsSync(p)) return p;
  throw new Error("no chromium (apt-get install chromium, or set TESS_CHROMIUM)");
}

// A static server of the site on 127.0.0.1 that ends with this process.
function serve(root = SITE) {
  return new Promise((resolve, reject) => {
    const child = spawn("python3", [path.join(REPO, "platform", "web", "serve.py"), "--root", root,
                                    "--parent", String(process.pid), "--for", "1800"],
                        {stdio: ["ignore", "pipe", "inherit"]});
    let out = "";
    const timer = setTimeout(() => reject(new Error("the static server did not start")), 10000);
    child.stdout.on("data", (d) => {
      out += d;
      const line = out.split("\n")[0];
      if (out.includes("\n")) { clearTimeout(timer); resolve({url: line.trim(), close: () => child.kill()}); }
    });
    child.on("exit", (code) => { clearTimeout(timer); reject(new Error("the static server ended: " + code)); });
  });
}

async function launch(userDataDir) {
  const dir = userDataDir || fs.mkdtempSync(path.join(os.tmpdir(), "tess-chromium-"));
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-default-apps", "--no-default-browser-check", "--mute-audio",
                "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, userDataDir: dir, args,
    defaultViewport: PHONE, protocolTimeout: 120000,
  });
  return {browser, dir};
}

// Opens the game; resolves when its first frame is drawn. Logs go to `log`.
async function openGame(browser, url, log = []) {
  const page = await browser.newPage();
  page.on("console", (m) => log.push(m.type() + ": " + m.text()));
  page.on("error", (e) => log.push("crash: " + e.message));
  page.on("pageerror", (e) => log.push("pageerror: " + e.message));
  await page.goto(url, {waitUntil: "load", timeout: 60000});
  await waitReady(page);
  return page;
}

async function waitReady(page, timeout = 60000) {
  await page.waitForFunction(() => window.tessarinth && window.tessarinth.frames() > 0, {timeout, polling: 50});
}

const script = (page, text) => page.evaluate((t) => window.tessarinth.script(t), text);
const dump = (page) => page.evaluate(() => window.tessarinth.dump());
const toPage = (page, x, y) => page.evaluate((a, b) => window.tessarinth.designToPage(a, b), x, y);
// Lets n frames of the game pass.
const frames = (page, n) => script(page, "frames " + n);

// Real touch events through the DevTools protocol: a touch at design (x, y).
async function tap(page, x, y) {
  const p = await toPage(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
}

// A drag from one design point to another in `steps` moves, a frame or so apart.
async function drag(page, from, to, steps = 12) {
  const a = await toPage(page, from[0], from[1]);
  const b = await toPage(page, to[0], to[1]);
  const ts = page.touchscreen;
  await ts.touchStart(a.x, a.y);
  await frames(page, 2);
  for (let i = 1; i <= steps; i++) {
    await ts.touchMove(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
    await frames(page, 1);
  }
  await ts.touchEnd();
}

module.exports = {REPO, SITE, PHONE, serve, launch, openGame, waitReady, script, dump, toPage, frames, tap, drag};
