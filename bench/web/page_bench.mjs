// The web build measured in Debian's headless chromium (swiftshader's software WebGL), by hand:
//   node bench/web/page_bench.mjs [SITE]      (SITE: build-web/hosts/web/site)
// Prints: the page's load to its first logo frame and to the title, the bytes sent before the
// first frame, the wasm's size, and the mean frame time (update and drawing on the main thread,
// and the browser's frame interval) of level 1 and of the boss level, 600 frames each, against the native ES 2 device on Mesa
// (build/bench/render/bench_frame_draw, run here too when it is built).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import zlib from "node:zlib";

const here = path.dirname(new URL(import.meta.url).pathname);
const top = path.resolve(here, "../..");
const require = createRequire(path.join(top, "tests/web/package.json"));
const puppeteer = require("puppeteer-core");
const { serve } = await import(path.join(top, "tests/web/serve.mjs"));
const site = path.resolve(process.argv[2] || path.join(top, "build-web/hosts/web/site"));

const work = fs.mkdtempSync(path.join(os.tmpdir(), "wobbet-web-bench-"));
const server = await serve(site);
const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
              "--window-size=960,640", `--user-data-dir=${work}`];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: process.env.WOBBET_CHROMIUM || "/usr/bin/chromium", headless: true,
                                         args, userDataDir: work });
const page = await browser.newPage();
await page.setViewport({ width: 960, height: 640 });

const wasm = fs.readFileSync(path.join(site, "wobbet.wasm"));
console.log(`wasm: ${(wasm.length / 1048576).toFixed(2)} MiB, ${(zlib.gzipSync(wasm, { level: 9 }).length / 1048576).toFixed(2)} MiB gzip`);

await page.goto(server.address, { waitUntil: "load" });
await page.waitForFunction("Module.wobbetFirstFrameAt > 0", { timeout: 120000 });
const first = await page.evaluate(() => Module.wobbetFirstFrameAt);
const before = server.log.filter((r) => r.path !== "/wobbet-rest.data" && r.path !== "/wobbet-rest.js")
  .reduce((n, r) => n + r.bytes, 0);
console.log(`first logo frame: ${first.toFixed(0)} ms after the page began loading; ${(before / 1024).toFixed(0)} KiB sent before it`);
await page.waitForFunction("Module.wobbetAssetsReady === true", { timeout: 300000 });
console.log(`all assets: ${(await page.evaluate(() => performance.now())).toFixed(0)} ms`);
// The title has come in by frame 2400 (the page tests' title frame), after the logos play in time.
await page.waitForFunction(() => Module.ccall("wobbet_frame", "number", [], []) >= 2400, { timeout: 300000, polling: 50 });
console.log(`title (frame 2400): ${(await page.evaluate(() => performance.now())).toFixed(0)} ms`);

// In time the browser's frames come every 16.7 ms whatever they cost; run 8 game frames a browser
// frame instead, so that the time per frame is what drawing (the GPU process's included) takes.
for (const [name, level] of [["level 1", 1], ["the boss level", 41]]) {
  const ms = await page.evaluate(async (n) => {
    const frame = () => Module.ccall("wobbet_frame", "number", [], []);
    const wait = (f) => new Promise((ok) => { const go = () => (frame() >= f ? ok() : requestAnimationFrame(go)); go(); });
    Module.ccall("wobbet_start_journal", "number", ["string"], [`wobbet-journal 1\nstart level ${n}\nend 1200\n`]);
    const from = frame();
    Module.ccall("wobbet_hold", null, ["number", "number"], [from + 1200, 8]);
    await wait(from + 600);  // past the cover, the start and the boss's movie
    Module.ccall("wobbet_frame_ms", "number", [], []);
    const t0 = performance.now();
    await wait(from + 1200);
    const each = (performance.now() - t0) / (frame() - from - 600);
    return [Module.ccall("wobbet_frame_ms", "number", [], []), each];
  }, level);
  console.log(`${name}: ${ms[0].toFixed(2)} ms a frame on the main thread, ${ms[1].toFixed(2)} ms a frame in all`);
}
await browser.close();
await server.close();
const nativeBench = path.join(top, "build/bench/render/bench_frame_draw");
if (fs.existsSync(nativeBench)) {
  const { execFileSync } = await import("node:child_process");
  const out = execFileSync(nativeBench, ["--benchmark_filter=Es2"], {
    env: { ...process.env, WOBBET_ASSETS: path.join(top, "build/assets"), SDL_VIDEODRIVER: "dummy" } }).toString();
  for (const line of out.split("\n")) if (/^BM_/.test(line)) console.log(`native: ${line.replace(/\s+/g, " ")}`);
}
fs.rmSync(work, { recursive: true, force: true });
