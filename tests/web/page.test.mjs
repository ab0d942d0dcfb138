// The web build in Debian's headless chromium, driven by puppeteer-core (no browser of its own):
// the page loads, its first title frame is the native headless one, a click on PLAY opens stage
// 1's map, level 1 is won by its solution fed as the page's own mouse events frame by frame, and
// after a reload the win is still stored; Escape is the back key with the desktop's confirm line,
// and a hidden page pauses the level with its menu open.
//
//   WOBBET_SITE=build-web/hosts/web/site WOBBET_NATIVE=build node --test tests/web/
// (chromium from PATH, or WOBBET_CHROMIUM).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { serve } from "./serve.mjs";

const here = path.dirname(new URL(import.meta.url).pathname);
const top = path.resolve(here, "../..");
const site = path.resolve(process.env.WOBBET_SITE || path.join(top, "build-web/hosts/web/site"));
const native = path.resolve(process.env.WOBBET_NATIVE || path.join(top, "build"));
const program = path.join(native, "hosts/desktop/wobbet");
const nativeEnv = { ...process.env, WOBBET_ASSETS: path.join(native, "assets"), SDL_VIDEODRIVER: "dummy",
                    SDL_AUDIODRIVER: "dummy" };
// The frame the title has come in by (the logos take the frames before it).
const kTitleFrame = 2400;

function chromium() {
  if (process.env.WOBBET_CHROMIUM) return process.env.WOBBET_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error("no chromium on PATH (set WOBBET_CHROMIUM)");
}

let server, browser, page, work;

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), "wobbet-web-test-"));
  server = await serve(site);
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", "--window-size=960,640", `--user-data-dir=${path.join(work, "profile")}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");  // chromium will not start as root without it
  browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args,
                                     userDataDir: path.join(work, "profile") });
  page = await browser.newPage();
  await page.setViewport({ width: 960, height: 640 });
  page.on("console", (m) => { if (/wobbet/.test(m.text())) console.log("page:", m.text()); });
  page.on("pageerror", (e) => console.log("page error:", e.message));
});

after(async () => {
  await browser?.close();
  await server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

async function open(options) {
  await page.goto(server.address + "#" + new URLSearchParams(options), { waitUntil: "load" });
  await page.reload({ waitUntil: "load" });  // a new hash alone does not load the page again
  await page.waitForFunction("Module.wobbetRunning === true", { timeout: 120000 });
}

const call = (name, ...args) => page.evaluate((n, a) => Module.ccall(n, typeof a[0] === "string" ? "number" : "number",
                                                                     a.map((v) => typeof v), a), name, args);
const text = (name) => page.evaluate((n) => Module.ccall(n, "string", [], []), name);

async function runTo(frame, fast) {
  await page.evaluate((f, k) => Module.ccall("wobbet_hold", null, ["number", "number"], [f, k]), frame, fast);
  await page.waitForFunction((f) => Module.ccall("wobbet_frame", "number", [], []) >= f, { timeout: 300000 }, frame);
}

// Mean difference of two pictures (PNG data addresses) over every channel, 0 to 1, in the page.
function meanDifference(a, b) {
  return page.evaluate(async (x, y) => {
    const load = (src) => new Promise((ok, no) => { const i = new Image(); i.onload = () => ok(i); i.onerror = no; i.src = src; });
    const [p, q] = await Promise.all([load(x), load(y)]);
    if (p.width !== q.width || p.height !== q.height) return 1;
    const pixels = (img) => {
      const c = document.createElement("canvas");
      c.width = img.width; c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const u = pixels(p), v = pixels(q);
    let sum = 0;
    for (let i = 0; i < u.length; i += 4)
      sum += Math.abs(u[i] - v[i]) + Math.abs(u[i + 1] - v[i + 1]) + Math.abs(u[i + 2] - v[i + 2]);
    return sum / (u.length / 4 * 3) / 255;
  }, a, b);
}

test("the page loads, and its title frame is the native headless one", async () => {
  await open({ seed: 1, hold: kTitleFrame, fast: 16 });
  await runTo(kTitleFrame, 16);
  assert.equal(await text("wobbet_screen"), "menu");
  const shot = path.join(work, "native-title.png");
  execFileSync(program, ["--headless", "--frames", String(kTitleFrame), "--screenshot", shot], { env: nativeEnv });
  const nativeFrame = "data:image/png;base64," + fs.readFileSync(shot).toString("base64");
  const webFrame = await page.evaluate(() => Module.canvas.toDataURL("image/png"));
  fs.writeFileSync(path.join(work, "web-title.png"), Buffer.from(webFrame.split(",")[1], "base64"));
  const difference = await meanDifference(nativeFrame, webFrame);
  console.log(`title frame: mean difference ${(difference * 255).toFixed(3)}/255`);
  assert.ok(difference <= 1 / 255, `the web title frame differs from the native one by ${difference * 255}/255`);
});

test("a click on PLAY opens stage 1's map", async () => {
  // PLAY is the title's green button, below the sign (page pixels of a 960 x 640 page).
  await page.mouse.click(480, 505);
  const from = await call("wobbet_frame");
  await runTo(from + 400, 8);
  assert.equal(await text("wobbet_screen"), "map-1");
  // The click was the page's first gesture: the sound started with it, and the map's music plays.
  const sound = await page.evaluate(() => Module.wobbetSound.state());
  assert.equal(sound.context, "running");
  assert.ok(sound.music, "a music track plays");
});

test("level 1 is won by its solution fed as mouse events, and the win is kept over a reload", async () => {
  // The solution's touches, frame by frame, as the native program records them.
  const journalFile = path.join(work, "level1.journal");
  execFileSync(program, ["--headless", "--no-render", "--replay",
                         path.join(top, "assets-src/levels/solutions/z1_01.script"), "--record", journalFile],
               { env: nativeEnv });
  const journal = fs.readFileSync(journalFile, "utf8");
  const end = Number(/^end (\d+)/m.exec(journal)[1]);
  const before = await page.evaluate(() => new TextDecoder().decode(FS.readFile("/data/settings.txt")));
  const base = await page.evaluate((t) => {
    const events = {};
    for (const line of t.split("\n")) {
      const w = line.trim().split(/\s+/);
      if (!/^\d+$/.test(w[0]) || !["began", "moved", "ended", "cancelled"].includes(w[1])) continue;
      (events[w[0]] = events[w[0]] || []).push(w);
    }
    const start = Module.ccall("wobbet_start_journal", "number", ["string"], [t]);
    const canvas = Module.canvas;
    Module.wobbetBeforeFrame = (frame) => {
      for (const w of events[frame - start] || []) {
        for (let i = 2; i + 2 < w.length; i += 3) {
          const button = w[i] === "0" ? 0 : 2;
          const css = [0, 1].map((axis) => Module.ccall("wobbet_design_to_window", "number",
            ["number", "number", "number"], [+w[i + 1], +w[i + 2], axis]) / window.devicePixelRatio);
          const type = w[1] === "began" ? "mousedown" : w[1] === "moved" ? "mousemove" : "mouseup";
          const target = type === "mousedown" ? canvas : window;
          target.dispatchEvent(new MouseEvent(type, { bubbles: true, clientX: css[0], clientY: css[1], button,
                                                      buttons: type === "mouseup" ? 0 : button === 0 ? 1 : 2 }));
        }
      }
    };
    return start;
  }, journal);
  assert.ok(base >= 0, "the page took the journal's start");
  await runTo(base + end + 30, 8);
  assert.match(await text("wobbet_outcome"), /^won stars=3/);
  // Kept in the browser's storage once the page has copied every change; then the page loads again.
  await runTo(base + end + 200, 8);
  await page.waitForFunction(() => {
    const s = Module.wobbetStorage;
    return s.stored > 0 && !s.busy && s.signature === s.current();
  }, { timeout: 30000 });
  const won = await page.evaluate(() => new TextDecoder().decode(FS.readFile("/data/settings.txt")));
  const gained = won.split("\n").filter((l) => l && !before.split("\n").includes(l));
  assert.ok(gained.length > 0, "the win changed the settings");
  await open({ seed: 1, hold: 2, fast: 1 });
  const after = await page.evaluate(() => new TextDecoder().decode(FS.readFile("/data/settings.txt")));
  for (const line of gained) assert.ok(after.split("\n").includes(line), `after the reload the settings lack: ${line}`);
});

test("a second tab on the same progress stores nothing and says so", async () => {
  const second = await browser.newPage();
  try {
    await second.goto(server.address + "#hold=2", { waitUntil: "load" });
    await second.waitForFunction("Module.wobbetRunning === true", { timeout: 120000 });
    assert.equal(await second.evaluate(() => Module.wobbetStorage.owner), false);
    const notice = await second.evaluate(() => document.getElementById("notice").textContent);
    assert.match(notice, /open in another tab/);
    assert.equal(await page.evaluate(() => Module.wobbetStorage.owner), true, "the first tab keeps storing");
  } finally {
    await second.close();
  }
});

test("a lost WebGL context comes back with the same picture", async () => {
  await open({ seed: 1, hold: kTitleFrame, fast: 16 });
  await runTo(kTitleFrame, 16);
  const lost = await page.evaluate(() => new Promise((done) => {
    const gl = Module.canvas.getContext("webgl");
    const ext = gl && gl.getExtension("WEBGL_lose_context");
    if (!ext) { done(false); return; }
    Module.canvas.addEventListener("webglcontextlost", () => setTimeout(() => ext.restoreContext(), 50), { once: true });
    Module.canvas.addEventListener("webglcontextrestored", () => done(true), { once: true });
    ext.loseContext();
  }));
  assert.ok(lost, "the page could lose its context");
  await runTo(kTitleFrame + 2, 1);
  const shot = path.join(work, "native-title-2.png");
  execFileSync(program, ["--headless", "--frames", String(kTitleFrame + 2), "--screenshot", shot], { env: nativeEnv });
  const nativeFrame = "data:image/png;base64," + fs.readFileSync(shot).toString("base64");
  const webFrame = await page.evaluate(() => Module.canvas.toDataURL("image/png"));
  const difference = await meanDifference(nativeFrame, webFrame);
  console.log(`after the context came back: mean difference ${(difference * 255).toFixed(3)}/255`);
  assert.ok(difference <= 1 / 255, `the picture after the context came back differs by ${difference * 255}/255`);
});

// Level 1 from its solution's start, with no input fed: returns the frame its play takes fingers from.
async function openLevel1() {
  const journalFile = path.join(work, "level1-start.journal");
  if (!fs.existsSync(journalFile))
    execFileSync(program, ["--headless", "--no-render", "--replay",
                           path.join(top, "assets-src/levels/solutions/z1_01.script"), "--record", journalFile],
                 { env: nativeEnv });
  const journal = fs.readFileSync(journalFile, "utf8");
  const first = Math.min(...journal.split("\n").map((l) => /^(\d+)\s+began\b/.exec(l.trim())).filter(Boolean)
                                 .map((m) => Number(m[1])));
  await open({ seed: 1, hold: 2, fast: 1 });
  const base = await page.evaluate((t) => {
    Module.wobbetBeforeFrame = null;
    return Module.ccall("wobbet_start_journal", "number", ["string"], [t]);
  }, journal);
  assert.ok(base >= 0, "the page took the journal's start");
  await runTo(base + first + 10, 8);
  assert.equal(await text("wobbet_screen"), "level-1");
  assert.match(await text("wobbet_level_state"), /^playing touch$/);
}

// What the page's visibility says, as a browser reports a tab put behind another and brought back.
const setHidden = (hidden) => page.evaluate((h) => {
  Object.defineProperty(document, "hidden", { value: h, configurable: true });
  Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
  document.dispatchEvent(new Event("visibilitychange"));
}, hidden);

test("Escape shows the desktop's confirm line; a second press within two seconds saves and goes to the title",
     async () => {
  await openLevel1();
  const confirmLine = "press Escape again to quit";
  await page.keyboard.press("Escape");
  let at = await call("wobbet_frame");
  await runTo(at + 1, 1);
  assert.equal(await text("wobbet_back_line"), confirmLine);
  assert.equal(await text("wobbet_screen"), "level-1", "one press leaves play as it is");
  // Gone after two seconds of play: the next press only shows it again.
  await runTo(at + 130, 8);
  assert.equal(await text("wobbet_back_line"), "");
  await page.keyboard.press("Escape");
  at = await call("wobbet_frame");
  await runTo(at + 60, 8);
  assert.equal(await text("wobbet_back_line"), confirmLine);
  assert.equal(await text("wobbet_screen"), "level-1");
  await page.keyboard.press("Escape");
  at = await call("wobbet_frame");
  await runTo(at + 240, 8);
  assert.equal(await text("wobbet_screen"), "menu");
  assert.equal(await text("wobbet_back_line"), "");
  // Saved: nothing waits to be written, and the browser's storage holds what the file does.
  assert.equal(await page.evaluate(() => Module.ccall("wobbet_settings_pending", "number", [], [])), 0);
  await page.waitForFunction(() => {
    const s = Module.wobbetStorage;
    return !s.busy && s.signature === s.current();
  }, { timeout: 30000 });
});

test("a hidden page pauses the level with its menu open; shown again it stays paused, as on a phone", async () => {
  await openLevel1();
  try {
    await setHidden(true);
    assert.match(await text("wobbet_level_state"), /^paused menu director-paused\b/);
    // No play while hidden, however long the browser keeps calling.
    const at = await call("wobbet_frame");
    await new Promise((done) => setTimeout(done, 500));
    assert.equal(await call("wobbet_frame"), at);
    await setHidden(false);
    await runTo(at + 60, 8);
    assert.match(await text("wobbet_level_state"), /^paused menu\b/);
    assert.doesNotMatch(await text("wobbet_level_state"), /director-paused/);
    assert.equal(await text("wobbet_screen"), "level-1");
  } finally {
    await setHidden(false);
  }
});
