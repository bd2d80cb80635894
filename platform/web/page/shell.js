// The page around the game's module: the writable folder on IndexedDB, the
// fonts, the canvas and its input, pausing with the tab, the service worker,
// and window.tessarinth for automation (docs/WEB.md).
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  const params = new URLSearchParams(location.search);
  const DESIGN_W = 720, DESIGN_H = 1280;
  const DATA = "/data";
  const say = (text) => { status.textContent = text; status.style.display = text ? "" : "none"; };

  // --- page parameters become the desktop's flags ------------------------------
  // Only those that make sense in a page; anything else is refused by name.
  const FLAGS = new Set(["lang", "country", "clock", "seed", "match", "name", "scene", "store", "signin",
                         "reward", "dev-menu", "cdn", "policy-host", "ip-check", "gdpr-host", "package", "installed"]);
  const args = [];
  const refused = [];
  for (const [k, v] of params) {
    if (k === "sw" || k === "perf") continue;   // the page's own
    if (!FLAGS.has(k)) { refused.push(k); continue; }
    args.push("--" + k);
    // "scene=stage 3" is the desktop's "--scene stage 3".
    if (k === "scene") args.push(...v.split(" ").filter((w) => w));
    else if (v !== "") args.push(v);
  }
  // The browser's language, unless the page names one.
  if (!params.has("lang") && navigator.language) args.push("--lang", navigator.language);
  if (refused.length) console.warn("tessarinth: page parameters not used: " + refused.join(", "));

  // --- the canvas: the whole window on a phone, a 9:16 column elsewhere ---------
  function canvasSize() {
    const vw = window.innerWidth, vh = window.innerHeight;
    let w = vw, h = vh;
    if (vw / vh > 0.75) w = Math.round(vh * 9 / 16);
    canvas.style.width = w + "px";
    canvas.style.height = h + "px";
    const dpr = Math.min(window.devicePixelRatio || 1, 3);
    return [Math.max(1, Math.round(w * dpr)), Math.max(1, Math.round(h * dpr))];
  }
  const [pw, ph] = canvasSize();
  args.push("--size", pw + "x" + ph);

  // --- the writable folder, carried over into IndexedDB -------------------------
  let syncing = false, again = false, synced = 0, waiters = [];
  function persist() {
    if (!Module.FS || !ready) return;
    if (syncing) { again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      synced++;
      if (err) console.warn("tessarinth: saving to IndexedDB failed", err);
      if (again) { again = false; persist(); return; }
      const w = waiters; waiters = [];
      for (const f of w) f(!err);
    });
  }

  // --- fonts: the game's faces as web fonts, all in before the first label --------
  async function loadFonts() {
    try {
      const list = await (await fetch("fonts/fonts.json")).json();
      await Promise.all(list.map(async (f) => {
        try {
          const face = new FontFace(f.family, "url(" + JSON.stringify("fonts/" + f.file) + ")",
                                    {weight: f.weight || "400"});
          document.fonts.add(await face.load());
        } catch (e) {
          console.warn("tessarinth: font " + f.file + " did not load", e);
        }
      }));
    } catch (e) {
      console.warn("tessarinth: no font list", e);
    }
  }

  let ready = false, firstFrameAt = 0;
  let readyResolve;
  const readyPromise = new Promise((r) => { readyResolve = r; });

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    preRun: [() => {
      const FS = Module.FS;
      FS.mkdir(DATA);
      FS.mount(FS.filesystems.IDBFS, {}, DATA);
      Module.addRunDependency("tess-idb");
      FS.syncfs(true, (err) => {
        if (err) console.warn("tessarinth: reading IndexedDB failed", err);
        Module.removeRunDependency("tess-idb");
      });
      Module.addRunDependency("tess-fonts");
      loadFonts().then(() => Module.removeRunDependency("tess-fonts"));
    }],
    onRuntimeInitialized: () => { ready = true; },
    // A script set by whoever opened the page (window.tessFirstScript) runs from the first frame.
    tessFirstScript: typeof window.tessFirstScript === "string" ? window.tessFirstScript : "",
    tessPersist: persist,
    tessPersistCount: () => synced,
    tessPerf: params.get("perf") === "1",
    tessFirstFrame: () => {
      firstFrameAt = performance.now();
      say("");
      readyResolve();
    },
    tessFailed: (why) => say("The game could not start: " + why),
    tessEnded: () => say("The game has ended. Reload the page to play again."),
  };

  // Ask the browser to keep the save when it is short of room.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  // --- input: one pointer at a time is the game's one touch ---------------------
  let active = null;
  function frac(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) / r.width, (e.clientY - r.top) / r.height];
  }
  canvas.addEventListener("pointerdown", (e) => {
    e.preventDefault();
    canvas.focus({preventScroll: true});
    if (!ready || active !== null || (e.pointerType === "mouse" && e.button !== 0)) return;
    active = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
    const [x, y] = frac(e);
    Module._tess_touch_down(x, y);
  });
  canvas.addEventListener("pointermove", (e) => {
    if (e.pointerId !== active) return;
    e.preventDefault();
    const [x, y] = frac(e);
    Module._tess_touch_move(x, y);
  });
  const release = (e) => {
    if (e.pointerId !== active) return;
    e.preventDefault();
    active = null;
    const [x, y] = frac(e);
    Module._tess_touch_up(x, y);
  };
  canvas.addEventListener("pointerup", release);
  canvas.addEventListener("pointercancel", (e) => {
    if (e.pointerId !== active) return;
    active = null;
    Module._tess_touch_cancel();
  });
  // No page zoom, scroll or double-tap select on the game.
  for (const t of ["touchstart", "touchmove", "gesturestart", "dblclick"])
    canvas.addEventListener(t, (e) => e.preventDefault(), {passive: false});

  // Escape and the browser's back navigation are the back key; the page keeps
  // one history entry of its own so that back stays inside the game.
  window.addEventListener("keydown", (e) => {
    if (e.key === "Escape" && !e.repeat && ready) { e.preventDefault(); Module._tess_back_key(); }
  });
  history.replaceState({tess: "base"}, "");
  history.pushState({tess: "game"}, "");
  window.addEventListener("popstate", () => {
    if (ready) Module._tess_back_key();
    history.pushState({tess: "game"}, "");
  });

  // A hidden tab is a paused app; leaving writes the newest records.
  document.addEventListener("visibilitychange", () => {
    if (!ready) return;
    if (document.visibilityState === "hidden") Module._tess_pause();
    else Module._tess_resume();
  });
  window.addEventListener("pagehide", () => { if (ready) Module._tess_flush(); });

  let resizePending = false;
  window.addEventListener("resize", () => {
    if (resizePending) return;
    resizePending = true;
    // After SDL's own handler, which sizes the canvas its way.
    requestAnimationFrame(() => {
      resizePending = false;
      const [w, h] = canvasSize();
      if (ready) Module._tess_resize(w, h);
    });
  });
  setInterval(persist, 10000);   // downloads and other files the writers do not announce

  // --- offline: the service worker keeps every file the game needs ---------------
  if ("serviceWorker" in navigator && params.get("sw") !== "off") {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn("tessarinth: no service worker", e));
    });
  }

  // --- automation ------------------------------------------------------------------
  function pollScript(id, resolve, reject) {
    const state = Module._tess_script_state(id);
    if (state === 0) { setTimeout(() => pollScript(id, resolve, reject), 8); return; }
    if (state === 1) { resolve(); return; }
    reject(new Error(state === 2 ? Module.UTF8ToString(Module._tess_script_error(id)) : "unknown script"));
  }
  window.tessarinth = {
    // Resolves once the first frame is drawn.
    ready: readyPromise,
    // Runs a script in the desktop's script language; resolves when it has run.
    script(text) {
      return readyPromise.then(() => new Promise((resolve, reject) => {
        const n = Module.lengthBytesUTF8(text) + 1;
        const p = Module._malloc(n);
        Module.stringToUTF8(text, p, n);
        const id = Module._tess_script(p);
        Module._free(p);
        if (!id) { reject(new Error(Module.UTF8ToString(Module._tess_script_error(0)))); return; }
        pollScript(id, resolve, reject);
      }));
    },
    // The state dump (what `dump FILE.json` writes), as an object.
    dump() { return JSON.parse(Module.UTF8ToString(Module._tess_dump())); },
    // Design point (720 x 1280, origin bottom left) to page coordinates (CSS pixels).
    designToPage(x, y) {
      const r = canvas.getBoundingClientRect();
      return {x: r.left + (x / DESIGN_W) * r.width, y: r.top + ((DESIGN_H - y) / DESIGN_H) * r.height};
    },
    // A file of the game's file system (a screenshot a script wrote, the save).
    readFile(path) { return Module.FS.readFile(path); },
    // Writes what the game holds and carries it into IndexedDB; resolves after.
    persist() {
      return new Promise((resolve) => {
        waiters.push(resolve);
        if (ready) Module._tess_flush();
        persist();
      });
    },
    // Resolves when the script of window.tessFirstScript has run.
    firstScript() {
      return readyPromise.then(() => new Promise((resolve, reject) => {
        if (!Module.tessFirstScriptId) { reject(new Error(Module.tessFirstScript ? "the first script did not parse: " + Module.UTF8ToString(Module._tess_script_error(0)) : "no first script")); return; }
        pollScript(Module.tessFirstScriptId, resolve, reject);
      }));
    },
    frames() { return ready ? Module._tess_frames() : 0; },
    // Milliseconds from the navigation's start to the first drawn frame.
    firstFrameMs() { return firstFrameAt; },
    // With perf=1: the times of the frames drawn since the last call, in ms.
    frameTimes() {
      if (!ready) return [];
      const max = 100000, p = Module._malloc(max * 8);
      const n = Module._tess_frame_times(p, max);
      const out = Array.from(new Float64Array(Module.HEAPF64.buffer, p, n));
      Module._free(p);
      return out;
    },
  };
})();
