// The web build measured in Debian's headless chromium (swiftshader's software WebGL), by hand:
//   node bench/web/page_bench.mjs [SITE]      (SITE: build-web/hosts/web/site)
// Prints: the page's load to its first logo frame and to the title, the bytes sent before the
// first frame, the wasm's size, and the mean frame time (update and drawing on the main thread,
// and the browser's frame interval) of level 1 and of the boss level, 600 frames each.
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
await page.waitForFunction(() => Module.ccall("wobbet_screen", "string", [], []) === "menu", { timeout: 300000, polling: 50 });
console.log(`title: ${(await page.evaluate(() => performance.now())).toFixed(0)} ms (the logos play in time)`);

for (const [name, level] of [["level 1", 1], ["the boss level", 41]]) {
  const ms = await page.evaluate(async (n) => {
    Module.ccall("wobbet_start_journal", "number", ["string"], [`wobbet-journal 1\nstart level ${n}\nend 900\n`]);
    const wait = (f) => new Promise((ok) => { const go = () => (Module.ccall("wobbet_frame", "number", [], []) >= f ? ok() : requestAnimationFrame(go)); go(); });
    const from = Module.ccall("wobbet_frame", "number", [], []);
    await wait(from + 300);  // past the cover and the start
    Module.ccall("wobbet_frame_ms", "number", [], []);
    const t0 = performance.now();
    await wait(from + 900);
    const interval = (performance.now() - t0) / 600;
    return [Module.ccall("wobbet_frame_ms", "number", [], []), interval];
  }, level);
  console.log(`${name}: ${ms[0].toFixed(2)} ms a frame on the main thread, ${ms[1].toFixed(2)} ms between frames`);
}
await browser.close();
await server.close();
fs.rmSync(work, { recursive: true, force: true });
