// The page in headless Chromium, as a player would use it: the game in its 688 x 453
// canvas, held keys moving the ship and firing (checked on screenshots of the canvas),
// a gamepad through the browser's Gamepad API, Alt+Enter into the browser's full screen
// and back, a hidden page standing still, and Escape ending the game with a message.
//   node tests/web/browser_test.js SITE_DIR [--save-screenshot FILE]
// SKIRMISH_WEB_NODE_MODULES names the folder where tests/web/package.json was installed.
"use strict";
const assert = require("assert");
const fs = require("fs");
const zlib = require("zlib");
const {openGamePage, countPresentedFrames} = require("./chromium.js");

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
// ship grey, laser shots blue to white-cyan (tools/pictures/).
function look(image) {
    const scene = {enemyPixels: 0, enemyTop: Infinity, enemyBottom: -1, shipPixels: 0, shipX: 0, shipTop: Infinity,
        shotPixels: 0, otherPixels: 0};
    const {width, height, pixels} = image;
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
    return scene;
}

async function main() {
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
    const step = (what, fn) => fn().then(result => {
        console.log(`ok: ${what}`);
        return result;
    }, error => {
        error.message = `${what}: ${error.message}`;
        throw error;
    });
    const canvas = await page.$("#canvas");
    // The canvas, or in full screen the whole screen (which the canvas then fills).
    const snapshot = async () => {
        const fullScreen = await page.evaluate(() => !!document.fullscreenElement);
        const png = await (fullScreen ? page : canvas).screenshot({type: "png"});
        return look(decodePng(Buffer.from(png)));
    };
    // Polls the canvas until `wanted` holds (or gives up after `tries` looks).
    const until = async (wanted, tries = 150) => {
        let scene;
        for (let i = 0; i < tries; ++i) {
            scene = await snapshot();
            if (wanted(scene))
                return scene;
            await new Promise(resolve => setTimeout(resolve, 100));
        }
        throw new Error(`the canvas never showed it; last look: ${JSON.stringify(scene)}`);
    };
    const frames = () => page.evaluate(() => window.presentedFrames);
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
        await step("the page loads and the game starts", async () => {
            await page.waitForFunction(() => document.body.dataset.state !== "loading", {timeout: 60000});
            assert.strictEqual(await page.evaluate(() => document.body.dataset.state), "playing",
                await page.evaluate(() => document.getElementById("status").textContent));
            await countPresentedFrames(page);
        });

        const start = await step("the canvas is 688 x 453 and shows the fifty enemies and the ship", async () => {
            const size = await page.evaluate(() => [document.getElementById("canvas").width,
                document.getElementById("canvas").height]);
            assert.deepStrictEqual(size, [688, 453]);
            const scene = await until(s => s.enemyPixels > 0 && s.shipPixels > 0);
            assert.ok(scene.enemyPixels > 50 * 150, `enemy pixels ${scene.enemyPixels}`);
            assert.ok(Math.abs(scene.shipX - 344) < 20, `the ship starts at the middle, x ${scene.shipX}`);
            assert.strictEqual(scene.shotPixels, 0, "no shot yet");
            return scene;
        });

        const moved = await step("held Right and Space move the ship right and fire shots", async () => {
            await page.keyboard.down("ArrowRight");
            await page.keyboard.down("Space");
            const scene = await until(s => s.shipX > start.shipX + 80 && s.shotPixels > 40);
            assert.ok(scene.enemyPixels > 40 * 150, `enemies still there: ${scene.enemyPixels} pixels`);
            if (screenshotFile)
                fs.writeFileSync(screenshotFile, await page.screenshot({type: "png"}));
            await page.keyboard.up("Space");
            await page.keyboard.up("ArrowRight");
            return scene;
        });

        await step("a gamepad moves the ship left and its first button fires", async () => {
            await page.evaluate(() => window.testGamepad.attach());
            await page.evaluate(() => window.testGamepad.set([-1, 0, 0, 0], true));
            const scene = await until(s => s.shipX < moved.shipX - 80 && s.shotPixels > 0);
            assert.ok(scene.shipPixels > 0);
            await page.evaluate(() => window.testGamepad.set([0, 0, 0, 0], false));
        });

        await step("Alt+Enter puts the canvas in the browser's full screen with the 640 x 480 picture, and back",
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

        await step("a hidden page runs no frame, and goes on when shown again", async () => {
            const other = await game.browser.newPage();
            await other.bringToFront();
            await page.waitForFunction(() => document.visibilityState === "hidden", {timeout: 20000});
            await new Promise(resolve => setTimeout(resolve, 300));
            const before = await frames();
            await new Promise(resolve => setTimeout(resolve, 700));
            assert.strictEqual(await frames(), before, "frames while hidden");
            await other.close();
            await page.bringToFront();
            await page.waitForFunction(() => document.visibilityState === "visible", {timeout: 20000});
            await page.waitForFunction(n => window.presentedFrames > n + 10, {timeout: 20000}, before);
        });

        await step("Escape ends the game with a message on the page", async () => {
            await page.keyboard.press("Escape");
            await page.waitForFunction(() => document.body.dataset.state !== "playing", {timeout: 20000});
            const state = await page.evaluate(() => [document.body.dataset.state,
                document.getElementById("status").textContent]);
            assert.strictEqual(state[0], "ended", state[1]);
            assert.match(state[1], /Game over/);
            const after = await frames();
            await new Promise(resolve => setTimeout(resolve, 300));
            assert.strictEqual(await frames(), after, "no frame after the end");
        });

        assert.deepStrictEqual(pageErrors, [], "errors on the page");
    } finally {
        await game.close();
    }
}

main().then(() => {
    console.log("browser test passed");
}, error => {
    console.error(`browser test FAILED: ${error && error.stack || error}`);
    process.exit(1);
});
