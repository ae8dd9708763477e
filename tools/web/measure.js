// Frame rate and processor time of the page in headless Chromium, for docs/performance.md's
// figures (not a test):
//   node tools/web/measure.js build-web/site [SECONDS [WIDTHxHEIGHT [AFTER]]]
// (the viewport: 760x640 by default; 688x640 shows the canvas 1:1). The measure starts
// AFTER seconds of play (default 1): in its first seconds the browser still compiles the
// WebAssembly's optimized code in the background and runs the quickly compiled code
// meanwhile, which costs more.
// Plays for SECONDS (default 10; a game lasts about half a minute) with the ship sweeping
// and firing, then leaves the page hidden for as long; prints the frames a second that reached the canvas and the CPU of
// every Chromium process together, in percent of one core.
// SKIRMISH_WEB_NODE_MODULES names the folder where tests/web/package.json was installed.
"use strict";
const fs = require("fs");
const path = require("path");
const {openGamePage, countPresentedFrames} = require(path.join(__dirname, "../../tests/web/chromium.js"));

const site = process.argv[2];
const seconds = Number(process.argv[3] || 10);
const viewport = /^(\d+)x(\d+)$/.exec(process.argv[4] || "");
const after = Number(process.argv[5] || 1);
const ticksPerSecond = 100;  // USER_HZ of /proc/PID/stat

// utime + stime of `root` and every process below it, in seconds, in all and by kind
// of Chromium process (browser, renderer, gpu-process, utility...).
function cpuSeconds(root) {
    const children = new Map();
    const times = new Map();
    for (const entry of fs.readdirSync("/proc")) {
        if (!/^\d+$/.test(entry))
            continue;
        let stat;
        try {
            stat = fs.readFileSync(`/proc/${entry}/stat`, "latin1");
        } catch {
            continue;
        }
        const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
        const parent = Number(fields[1]);
        times.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticksPerSecond);
        if (!children.has(parent))
            children.set(parent, []);
        children.get(parent).push(Number(entry));
    }
    const byKind = {};
    let total = 0;
    const stack = [root];
    while (stack.length) {
        const pid = stack.pop();
        let kind = "browser";
        try {
            const type = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, "latin1"));
            if (type)
                kind = type[1];
        } catch {
            kind = "gone";
        }
        byKind[kind] = (byKind[kind] || 0) + (times.get(pid) || 0);
        total += times.get(pid) || 0;
        stack.push(...(children.get(pid) || []));
    }
    return {total, byKind};
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

async function measure(game, what, seconds, during) {
    const pid = game.browser.process().pid;
    const framesBefore = await game.page.evaluate(() => [window.presentedFrames, window.shownFrames]);
    const cpuBefore = cpuSeconds(pid);
    const start = process.hrtime.bigint();
    await during(seconds);
    const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
    const cpuAfter = cpuSeconds(pid);
    const cpu = cpuAfter.total - cpuBefore.total;
    const framesAfter = await game.page.evaluate(() => [window.presentedFrames, window.shownFrames]);
    const frames = framesAfter[0] - framesBefore[0];
    const shown = framesAfter[1] - framesBefore[1];
    const state = await game.page.evaluate(() => document.body.dataset.state);
    if (state !== "playing")
        console.log(`(the game ended during the measure: ${state}; take fewer seconds)`);
    const kinds = Object.keys(cpuAfter.byKind).map(kind =>
        `${kind} ${(100 * (cpuAfter.byKind[kind] - (cpuBefore.byKind[kind] || 0)) / elapsed).toFixed(1)}`).join(", ");
    console.log(`${what}: ${(frames / elapsed).toFixed(1)} frames/s (${(shown / elapsed).toFixed(1)} put into the canvas), CPU ${(100 * cpu / elapsed).toFixed(1)} % of a core ` +
        `(${kinds}) over ${elapsed.toFixed(1)} s`);
}

async function main() {
    const game = await openGamePage(site,
        viewport ? {device: {width: Number(viewport[1]), height: Number(viewport[2])}} : {});
    try {
        const {page} = game;
        await page.waitForFunction(() => document.body.dataset.state === "playing", {timeout: 60000});
        await countPresentedFrames(page);
        await sleep(after * 1000);
        await measure(game, "playing", seconds, async s => {
            await page.keyboard.down("Space");
            for (let t = 0; t < s; t += 2) {
                await page.keyboard.down(t % 4 === 0 ? "ArrowRight" : "ArrowLeft");
                await sleep(2000);
                await page.keyboard.up(t % 4 === 0 ? "ArrowRight" : "ArrowLeft");
            }
            await page.keyboard.up("Space");
        });
        const other = await game.browser.newPage();
        await other.bringToFront();
        await page.waitForFunction(() => document.visibilityState === "hidden");
        await sleep(1000);
        await measure(game, "hidden", seconds, s => sleep(s * 1000));
        await other.close();
    } finally {
        await game.close();
    }
}

main().catch(error => {
    console.error(error);
    process.exit(1);
});
