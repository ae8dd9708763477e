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
async function openGamePage(site, {beforeLoad} = {}) {
    const server = await servePage(site);
    let session;
    try {
        session = await openBrowser();
        const page = await session.browser.newPage();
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

// Counts in window.presentedFrames the frames the game presents: each reaches the canvas
// through one putImageData.
async function countPresentedFrames(page) {
    await page.evaluate(() => {
        window.presentedFrames = 0;
        const context = document.getElementById("canvas").getContext("2d");
        const put = context.putImageData.bind(context);
        context.putImageData = (...args) => {
            ++window.presentedFrames;
            return put(...args);
        };
    });
}

module.exports = {openBrowser, openGamePage, countPresentedFrames};
