// Debian's chromium, headless, driven by puppeteer-core; nothing is downloaded. The
// profile is a scratch folder removed on close. Shared by the browser test and
// tools/web/measure.js.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const {servePage} = require("./page_server.js");

// puppeteer-core from the folder where tests/web/package.json was installed.
function loadPuppeteer() {
    const modules = process.env.SKIRMISH_WEB_NODE_MODULES;
    return require(modules ? path.join(path.resolve(modules), "puppeteer-core") : "puppeteer-core");
}

async function openBrowser() {
    const puppeteer = loadPuppeteer();
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "skirmish-chromium-"));
    let browser;
    try {
        browser = await puppeteer.launch({
            executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
            headless: true,
            userDataDir: profile,
            args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-dev-shm-usage", "--window-size=760,640"],
            defaultViewport: {width: 760, height: 640},
        });
    } catch (error) {
        fs.rmSync(profile, {recursive: true, force: true});
        throw error;
    }
    return {
        browser,
        async close() {
            try {
                await browser.close();
            } finally {
                fs.rmSync(profile, {recursive: true, force: true});
            }
        },
    };
}

// The page served from `site` and opened in a fresh browser; errors on the page are kept.
// `device`: the viewport to emulate (puppeteer's viewport: width, height,
// deviceScaleFactor, isMobile, hasTouch).
async function openGamePage(site, {beforeLoad, device} = {}) {
    const server = await servePage(site);
    let session;
    try {
        session = await openBrowser();
        const page = await session.browser.newPage();
        if (device)
            await page.setViewport(device);
        const pageErrors = [];
        page.on("pageerror", error => pageErrors.push(String(error && error.message || error)));
        page.on("dialog", dialog => {
            pageErrors.push(`dialog: ${dialog.message()}`);
            dialog.dismiss();
        });
        if (beforeLoad)
            await page.evaluateOnNewDocument(beforeLoad);
        await page.goto(`http://127.0.0.1:${server.address().port}/`, {waitUntil: "load"});
        return {
            page,
            pageErrors,
            browser: session.browser,
            url: `http://127.0.0.1:${server.address().port}/`,
            async close() {
                await session.close();
                await new Promise(resolve => server.close(resolve));
            },
        };
    } catch (error) {
        if (session)
            await session.close();
        await new Promise(resolve => server.close(resolve));
        throw error;
    }
}

// window.presentedFrames: the frames the game has presented so far, and
// window.shownFrames: those the page put into a canvas (at most one a frame of the
// display), both counted by the page (tools/web/index.html).
async function countPresentedFrames(frame) {
    await frame.evaluate(() => {
        Object.defineProperty(window, "presentedFrames", {configurable: true, get: () => Module.skirmishPage.framesPresented});
        Object.defineProperty(window, "shownFrames", {configurable: true, get: () => Module.skirmishPage.framesShown});
    });
}

module.exports = {openBrowser, openGamePage, countPresentedFrames};
