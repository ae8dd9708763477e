// The page in headless Chromium, as a player would use it, four times:
//  - on a desktop: the canvas fitted to the page, held keys moving the ship and firing
//    (checked on screenshots of the canvas), a gamepad through the browser's Gamepad
//    API, Alt+Enter into the browser's full screen and back, a hidden page standing
//    still, and Escape ending the game with a message while the canvas keeps its place;
//  - on a 390 x 844 phone with touch: the canvas fits, the touch controls below it, two
//    fingers holding right and fire, and the enemies ramming the ship: a lost game;
//  - inside another site's frame: a click outside pauses the game with a notice, a
//    click on the canvas resumes it and the keys reach it again;
//  - a whole game played by sweeping and firing, to the page saying it is won.
//   node tests/web/browser_test.js SITE_DIR [--save-screenshot FILE]
// SKIRMISH_WEB_NODE_MODULES names the folder where tests/web/package.json was installed.
"use strict";
const assert = require("assert");
const fs = require("fs");
const http = require("http");
const zlib = require("zlib");
const {openBrowser, openGamePage, countPresentedFrames} = require("./chromium.js");
const {servePage} = require("./page_server.js");

const site = process.argv[2];
const saveAt = process.argv.indexOf("--save-screenshot");
const screenshotFile = saveAt > 0 ? process.argv[saveAt + 1] : null;
if (!site || !fs.existsSync(`${site}/index.html`) || (saveAt > 0 && !screenshotFile)) {
    console.error("usage: node browser_test.js SITE_DIR [--save-screenshot FILE]");
    process.exit(2);
}

// A PNG as Chromium writes it (8 bits, RGB or RGBA, not interlaced) into RGBA pixels.
function decodePng(png) {
    assert.strictEqual(png.toString("latin1", 1, 4), "PNG", "a PNG screenshot");
    let offset = 8, width = 0, height = 0, channels = 0;
    const data = [];
    while (offset < png.length) {
        const length = png.readUInt32BE(offset);
        const type = png.toString("latin1", offset + 4, offset + 8);
        const body = png.subarray(offset + 8, offset + 8 + length);
        if (type === "IHDR") {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            assert.strictEqual(body[8], 8, "8 bits a sample");
            channels = {2: 3, 6: 4}[body[9]];
            assert.ok(channels && body[12] === 0, `colour type ${body[9]}, interlace ${body[12]}`);
        } else if (type === "IDAT") {
            data.push(body);
        }
        offset += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(width * height * 4);
    let previous = Buffer.alloc(stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? line[i - channels] : 0, b = previous[i];
            const c = i >= channels ? previous[i - channels] : 0;
            let add = 0;
            if (filter === 1) add = a;
            else if (filter === 2) add = b;
            else if (filter === 3) add = (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            line[i] = (line[i] + add) & 255;
        }
        for (let x = 0; x < width; ++x) {
            pixels.set(line.subarray(x * channels, x * channels + 3), (y * width + x) * 4);
            pixels[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
        }
        previous = line;
    }
    return {width, height, pixels};
}

// What the canvas shows, told by the pictures' colours: enemies are red, the player's
// ship grey, laser shots blue to white-cyan (tools/pictures/). `scale`: the picture's
// size against the game's 688 pixels across.
function look(image) {
    const {width, height, pixels} = image;
    const scene = {width, height, scale: width / 688, enemyPixels: 0, enemyTop: Infinity, enemyBottom: -1,
        shipPixels: 0, shipX: 0, shipTop: Infinity, shotPixels: 0, otherPixels: 0};
    const band = Math.floor(height * 3 / 4);  // the ship's rows
    for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
            const i = (y * width + x) * 4, r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
            if (r + g + b < 30)
                continue;
            if (r > 60 && r > 2 * g && r > 2 * b) {
                ++scene.enemyPixels;
                scene.enemyTop = Math.min(scene.enemyTop, y);
                scene.enemyBottom = Math.max(scene.enemyBottom, y);
            } else if (y >= band && Math.abs(r - g) < 24 && Math.abs(g - b) < 40) {
                ++scene.shipPixels;
                scene.shipX += x;
                scene.shipTop = Math.min(scene.shipTop, y);
            } else if (b > 150 && b > r + 40) {
                if (y < band)
                    ++scene.shotPixels;
            } else {
                ++scene.otherPixels;
            }
        }
    }
    scene.shipX = scene.shipPixels ? scene.shipX / scene.shipPixels : NaN;
    // In the game's pixels, whatever the canvas's size on the screen.
    scene.gameShipX = scene.shipX / scene.scale;
    scene.gameShotPixels = scene.shotPixels / (scene.scale * scene.scale);
    scene.gameEnemyPixels = scene.enemyPixels / (scene.scale * scene.scale);
    return scene;
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

const step = (what, fn) => fn().then(result => {
    console.log(`ok: ${what}`);
    return result;
}, error => {
    error.message = `${what}: ${error.message}`;
    throw error;
});

// Looks at the game in `frame` (a page, or the frame of another site's page holding it):
// screenshots of its canvas, or in full screen of the whole screen.
function watcher(page, frame = page) {
    const snapshot = async () => {
        const fullScreen = await frame.evaluate(() => !!document.fullscreenElement);
        const png = await (fullScreen ? page.screenshot({type: "png"}) : (await frame.$("#view")).screenshot({type: "png"}));
        return look(decodePng(Buffer.from(png)));
    };
    // Polls the canvas until `wanted` holds (or gives up after `tries` looks).
    const until = async (wanted, tries = 150) => {
        let scene;
        for (let i = 0; i < tries; ++i) {
            scene = await snapshot();
            if (wanted(scene))
                return scene;
            await sleep(100);
        }
        throw new Error(`the canvas never showed it; last look: ${JSON.stringify(scene)}`);
    };
    const frames = () => frame.evaluate(() => window.presentedFrames);
    const started = async () => {
        await frame.waitForFunction(() => document.body.dataset.state !== "loading", {timeout: 60000});
        assert.strictEqual(await frame.evaluate(() => document.body.dataset.state), "playing",
            await frame.evaluate(() => document.getElementById("status").textContent));
        await countPresentedFrames(frame);
    };
    const viewBox = () => frame.evaluate(() => {
        const box = document.getElementById("view").getBoundingClientRect();
        return {left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width, height: box.height,
            viewportWidth: document.documentElement.clientWidth, viewportHeight: document.documentElement.clientHeight};
    });
    // The end: the message, and the canvas in its place with the last frame, which
    // `lastFrame` tells apart (by default: enemies still on it).
    const endsWith = async (message, before, lastFrame = s => s.enemyPixels > 0) => {
        await frame.waitForFunction(() => document.body.dataset.state !== "playing", {timeout: 120000});
        const state = await frame.evaluate(() => [document.body.dataset.state,
            document.getElementById("status").textContent]);
        assert.strictEqual(state[0], "ended", state[1]);
        assert.match(state[1], message);
        assert.match(state[1], /Play again/);
        const after = await frames();
        await sleep(300);
        assert.strictEqual(await frames(), after, "no frame after the end");
        assert.deepStrictEqual(await viewBox(), before, "the canvas keeps its size and place");
        const scene = await snapshot();
        assert.ok(lastFrame(scene), `the last frame stays: ${JSON.stringify(scene)}`);
    };
    return {snapshot, until, frames, started, viewBox, endsWith};
}

async function onTheDesktop(site) {
    const game = await openGamePage(site, {
        // A stand-in gamepad: the Gamepad API as a browser offers it, driven by the test.
        beforeLoad: () => {
            const pad = {id: "Test gamepad", index: 0, connected: true, mapping: "standard", timestamp: 1,
                axes: [0, 0, 0, 0], buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
            let attached = false;
            Object.defineProperty(Navigator.prototype, "getGamepads", {
                configurable: true,
                value: () => attached ? [pad, null, null, null] : [null, null, null, null],
            });
            window.testGamepad = {
                attach() {
                    attached = true;
                    const event = new Event("gamepadconnected");
                    event.gamepad = pad;
                    window.dispatchEvent(event);
                },
                set(axes, button) {
                    pad.axes = axes.slice();
                    pad.buttons[0] = {pressed: button, touched: button, value: button ? 1 : 0};
                    pad.timestamp += 1;
                },
            };
        },
    });
    const {page, pageErrors} = game;
    const {snapshot, until, frames, started, viewBox, endsWith} = watcher(page);
    // Alt+Enter held until the game has run a few frames, as a person holds keys: the
    // browser grants the full screen in the handler of a key event, here the release.
    const altEnter = async () => {
        const before = await frames();
        await page.keyboard.down("Alt");
        await page.keyboard.down("Enter");
        await page.waitForFunction(n => window.presentedFrames > n + 5, {timeout: 20000}, before);
        await page.keyboard.up("Enter");
        await page.keyboard.up("Alt");
    };
    try {
        await step("desktop: the page loads and the game starts", started);

        const start = await step("desktop: the canvas fills the page's room with the 688 x 453 frame, the fifty enemies "
            + "and the ship; the title and the favicon are the game's", async () => {
            assert.deepStrictEqual(await page.evaluate(() => [Module.skirmishPage.frame.width,
                Module.skirmishPage.frame.height]), [688, 453]);
            const box = await viewBox();
            assert.ok(box.left >= 0 && box.right <= box.viewportWidth + 0.5 && box.bottom <= box.viewportHeight + 0.5,
                `inside the viewport: ${JSON.stringify(box)}`);
            assert.ok(box.width >= 688 && Math.abs(box.width / box.height - 688 / 453) < 0.01, JSON.stringify(box));
            const scene = await until(s => s.enemyPixels > 0 && s.shipPixels > 0);
            assert.ok(scene.gameEnemyPixels > 50 * 150, `enemy pixels ${scene.gameEnemyPixels}`);
            assert.ok(Math.abs(scene.gameShipX - 344) < 20, `the ship starts at the middle, x ${scene.gameShipX}`);
            assert.strictEqual(scene.shotPixels, 0, "no shot yet");
            assert.strictEqual(await page.title(), "Skirmish");
            assert.match(await page.evaluate(() => document.querySelector("link[rel~='icon']").href),
                /^data:image\/png;base64,/);
            assert.ok(await page.evaluate(() => getComputedStyle(document.getElementById("touch")).display === "none"),
                "no touch controls without touch");
            return scene;
        });

        const moved = await step("desktop: held Right and Space move the ship right and fire shots", async () => {
            await page.keyboard.down("ArrowRight");
            await page.keyboard.down("Space");
            const scene = await until(s => s.gameShipX > start.gameShipX + 80 && s.gameShotPixels > 40);
            assert.ok(scene.gameEnemyPixels > 40 * 150, `enemies still there: ${scene.gameEnemyPixels} pixels`);
            if (screenshotFile)
                fs.writeFileSync(screenshotFile, await page.screenshot({type: "png"}));
            await page.keyboard.up("Space");
            await page.keyboard.up("ArrowRight");
            return scene;
        });

        await step("desktop: a gamepad moves the ship left and its first button fires", async () => {
            await page.evaluate(() => window.testGamepad.attach());
            await page.evaluate(() => window.testGamepad.set([-1, 0, 0, 0], true));
            const scene = await until(s => s.gameShipX < moved.gameShipX - 80 && s.shotPixels > 0);
            assert.ok(scene.shipPixels > 0);
            await page.evaluate(() => window.testGamepad.set([0, 0, 0, 0], false));
        });

        await step("desktop: Alt+Enter puts the canvas in the browser's full screen with the 640 x 480 picture, and back",
            async () => {
                await altEnter();
                await page.waitForFunction(() => document.fullscreenElement === document.getElementById("canvas"),
                    {timeout: 20000});
                // The 640 x 480 picture fills the screen's height with its 4:3 shape.
                const screen = await page.evaluate(() => [screen.width, screen.height,
                    document.getElementById("canvas").width, document.getElementById("canvas").height]);
                assert.deepStrictEqual(screen.slice(2), screen.slice(0, 2), "the canvas covers the screen");
                const before = await frames();
                await until(s => s.enemyPixels > 0 && s.shipPixels > 0);
                await page.waitForFunction(n => window.presentedFrames > n + 10, {timeout: 20000}, before);
                await altEnter();
                await page.waitForFunction(() => !document.fullscreenElement, {timeout: 20000});
                await until(s => s.shipPixels > 0 && s.enemyPixels > 0);
            });

        await step("desktop: a hidden page runs no frame, and goes on when shown again", async () => {
            const other = await game.browser.newPage();
            await other.bringToFront();
            await page.waitForFunction(() => document.visibilityState === "hidden", {timeout: 20000});
            await sleep(300);
            const before = await frames();
            await sleep(700);
            assert.strictEqual(await frames(), before, "frames while hidden");
            await other.close();
            await page.bringToFront();
            await page.waitForFunction(() => document.visibilityState === "visible", {timeout: 20000});
            await page.waitForFunction(n => window.presentedFrames > n + 10, {timeout: 20000}, before);
        });

        await step("desktop: the page shows no more frames than the display does", async () => {
            const before = await page.evaluate(() => [window.presentedFrames, window.shownFrames]);
            await sleep(1000);
            const after = await page.evaluate(() => [window.presentedFrames, window.shownFrames]);
            const presented = after[0] - before[0], shown = after[1] - before[1];
            // How many it presents depends on how busy the machine is: only that it runs.
            assert.ok(presented > 0, `the game runs: ${presented} frames in a second`);
            assert.ok(shown > 0 && shown <= Math.min(presented, 65), `${shown} shown of ${presented}`);
        });

        await step("desktop: Escape ends the game with a message, the canvas in its place", async () => {
            // In a game of its own: on a busy machine the steps above can play long enough
            // for the enemies to reach the ship first.
            await page.reload();
            await started();
            const before = await viewBox();
            await page.keyboard.press("Escape");
            await endsWith(/Game over: you left the game with Escape/, before);
        });

        assert.deepStrictEqual(pageErrors, [], "errors on the page");
    } finally {
        await game.close();
    }
}

async function onAPhone(site) {
    const game = await openGamePage(site, {
        device: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
    });
    const {page, pageErrors} = game;
    const {snapshot, until, started, viewBox, endsWith} = watcher(page);
    const centre = label => page.evaluate(name => {
        const box = document.querySelector(`#touch [aria-label="${name}"]`).getBoundingClientRect();
        return {x: box.left + box.width / 2, y: box.top + box.height / 2, top: box.top, width: box.width,
            height: box.height};
    }, label);
    try {
        await step("phone: the page loads and the game starts", started);

        await step("phone: the canvas fits the 390 x 844 screen, the touch controls below it", async () => {
            const box = await viewBox();
            assert.ok(box.left >= 0 && box.right <= 390.5 && box.width >= 370, `across the screen: ${JSON.stringify(box)}`);
            assert.ok(Math.abs(box.width / box.height - 688 / 453) < 0.01, JSON.stringify(box));
            for (const label of ["left", "right", "up", "down", "fire"]) {
                const button = await centre(label);
                assert.ok(button.width >= 44 && button.height >= 44, `${label}: big enough for a thumb`);
                assert.ok(button.top >= box.bottom, `${label} below the canvas: ${JSON.stringify(button)}`);
                assert.ok(button.y < 844, `${label} on the screen`);
                assert.strictEqual(await page.evaluate(name =>
                    document.querySelector(`#touch [aria-label="${name}"]`).tagName, label), "BUTTON");
            }
        });

        await step("phone: two fingers holding right and fire move the ship right and fire", async () => {
            const start = await until(s => s.enemyPixels > 0 && s.shipPixels > 0);
            const right = await centre("right"), fire = await centre("fire");
            const touch = await page.createCDPSession();
            await touch.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [
                {x: right.x, y: right.y, id: 1}, {x: fire.x, y: fire.y, id: 2}]});
            await until(s => s.gameShipX > start.gameShipX + 80 && s.gameShotPixels > 40);
            await touch.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
            // Released: the ship stays where it is.
            await sleep(300);
            const still = await snapshot();
            await sleep(300);
            assert.ok(Math.abs((await snapshot()).gameShipX - still.gameShipX) < 1, "the ship stops");
            await touch.detach();
        });

        await step("phone: left alone, the ship is rammed and the page says the game is lost", async () => {
            await endsWith(/You lost/, await viewBox());
        });

        assert.deepStrictEqual(pageErrors, [], "errors on the page");
    } finally {
        await game.close();
    }
}

// A whole game played to its won end as a player does it: fire held, the ship swept
// left and right half a second each way. The simulator wins every game played so, in 8
// to 21 seconds of game time, whatever the exact turns of the sweeps (15 to 55 frames
// each), so the browser's timing of the keys does not matter.
async function aGameWon(site) {
    const game = await openGamePage(site);
    const {page, pageErrors} = game;
    const {until, started, viewBox, endsWith} = watcher(page);
    try {
        await step("won: the page loads and the game starts", started);

        await step("won: firing while sweeping destroys every enemy; the page says the game is won, no enemy left "
            + "on the last frame", async () => {
            await until(s => s.enemyPixels > 0 && s.shipPixels > 0);
            const before = await viewBox();
            const playing = () => page.evaluate(() => document.body.dataset.state === "playing");
            const giveUp = Date.now() + 120000;
            await page.keyboard.down("Space");
            for (let right = true; Date.now() < giveUp && await playing(); right = !right) {
                const key = right ? "ArrowRight" : "ArrowLeft";
                await page.keyboard.down(key);
                await sleep(500);
                await page.keyboard.up(key);
            }
            await page.keyboard.up("Space");
            // Not one enemy's worth of red left (one covers some 150 pixels of the game's),
            // and the ship.
            await endsWith(/You won: every enemy is destroyed/, before, s => s.gameEnemyPixels < 100 && s.shipPixels > 0);
        });

        assert.deepStrictEqual(pageErrors, [], "errors on the page");
    } finally {
        await game.close();
    }
}

// The page of another site: a button, and the game in a frame.
function serveHost(gameUrl) {
    const html = `<!doctype html><meta charset="utf-8"><title>Games</title>
<p><button id="outside" type="button">Somewhere else</button></p>
<iframe src="${gameUrl}" width="740" height="560" allow="fullscreen"></iframe>`;
    const server = http.createServer((request, response) => {
        response.writeHead(200, {"Content-Type": "text/html; charset=utf-8"}).end(html);
    });
    return new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(0, "127.0.0.1", () => resolve(server));
    });
}

async function inAnotherSitesFrame(site) {
    const gameServer = await servePage(site);
    const gameUrl = `http://127.0.0.1:${gameServer.address().port}/`;
    const host = await serveHost(gameUrl);
    const session = await openBrowser();
    const pageErrors = [];
    try {
        const page = await session.browser.newPage();
        page.on("pageerror", error => pageErrors.push(String(error && error.message || error)));
        // Another site: "localhost" is not 127.0.0.1.
        await page.goto(`http://localhost:${host.address().port}/`, {waitUntil: "load"});
        const frame = page.frames().find(f => f.url() === gameUrl);
        assert.ok(frame, "the game's frame");
        const {until, frames, started} = watcher(page, frame);
        const paused = () => frame.evaluate(() => !document.getElementById("notice").hidden);
        await step("frame: the game starts in another site's frame", started);

        await step("frame: a click outside pauses the game and says so", async () => {
            await page.click("#outside");
            await frame.waitForFunction(() => !document.getElementById("notice").hidden, {timeout: 20000});
            assert.match(await frame.evaluate(() => document.getElementById("notice").textContent),
                /Paused — click to continue/);
            await sleep(300);
            const before = await frames();
            await sleep(500);
            assert.strictEqual(await frames(), before, "frames while paused");
        });

        await step("frame: a click on the canvas resumes the game, and the keys reach it", async () => {
            const before = await frames();
            await (await frame.$("#view")).click();
            await frame.waitForFunction(() => document.getElementById("notice").hidden, {timeout: 20000});
            assert.strictEqual(await paused(), false);
            await frame.waitForFunction(n => window.presentedFrames > n + 10, {timeout: 20000}, before);
            const start = await until(s => s.shipPixels > 0);
            await page.keyboard.down("ArrowRight");
            await until(s => s.gameShipX > start.gameShipX + 80);
            await page.keyboard.up("ArrowRight");
        });
        assert.deepStrictEqual(pageErrors, [], "errors on the page");
    } finally {
        await session.close();
        await new Promise(resolve => host.close(resolve));
        await new Promise(resolve => gameServer.close(resolve));
    }
}

async function main() {
    await onTheDesktop(site);
    await onAPhone(site);
    await inAnotherSitesFrame(site);
    await aGameWon(site);
}

main().then(() => {
    console.log("browser test passed");
}, error => {
    console.error(`browser test FAILED: ${error && error.stack || error}`);
    process.exit(1);
});
