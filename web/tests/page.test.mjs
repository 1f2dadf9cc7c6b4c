// The page around the program: what it says while loading and where the
// browser lacks what the program needs, its name and icon, and the window
// at its own size in the middle of the page, scaled as the page is.
import assert from 'node:assert/strict';
import { statSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { Quiz, decodePng, longestWhiteRun, servedSite, shippedData, webFolder, windowRectangle } from './support.mjs';

const site = servedSite({ quiz: shippedData });

describe('the page', () => {
    test('is named, has the icon, and names the canvas for screen readers', async () => {
        const quiz = await Quiz.open(site.browser, `${site.url}/quiz/`);
        try {
            const page = quiz.page;
            assert.equal(await page.title(), 'Amino acids quiz');
            assert.equal(await page.getAttribute('html', 'lang'), 'en');
            const icon = await page.getAttribute('link[rel=icon][type="image/svg+xml"]', 'href');
            const served = await page.request.get(new URL(icon, page.url()).href);
            assert.equal(served.status(), 200);
            assert.match(await served.text(), /<svg/);
            assert.equal(await page.getAttribute('#screen', 'aria-label'), 'Amino acids quiz');
            assert.equal(await page.getAttribute('#speech', 'aria-live'), 'polite');
            await quiz.started();
            assert.equal(await page.title(), 'Amino acids quiz');
            // The keys go to the program.
            assert.ok(await quiz.focusInProgram());
            assert.equal(await quiz.status(), '');
        } finally {
            await quiz.close();
        }
    });

    test('says how far loading has come', async () => {
        // As over a school's network, so that the download takes seconds.
        const slowly = async (context, page) => {
            const session = await context.newCDPSession(page);
            await session.send('Network.enable');
            await session.send('Network.emulateNetworkConditions',
                               { offline: false, latency: 20, downloadThroughput: 8e6, uploadThroughput: 1e6 });
        };
        const quiz = await Quiz.open(site.browser, `${site.url}/quiz/`, { prepare: slowly });
        try {
            const said = await quiz.page.evaluate((timeout) => new Promise((resolve, reject) => {
                const status = document.getElementById('status');
                const lines = [status.textContent];
                new MutationObserver((records) => {
                    for (const record of records)
                        for (const node of record.addedNodes)
                            lines.push(node.textContent);
                    if (status.textContent === '')
                        resolve(lines);
                }).observe(status, { childList: true });
                setTimeout(() => reject(new Error(`the progress line still says something after ${timeout} ms: ` +
                                                  JSON.stringify(lines))), timeout);
            }), 60000);
            const counts = said.filter((line) => /^Loading Tavimo: [\d.]+ of [\d.]+ MB…$/.test(line))
                .map((line) => /([\d.]+) of ([\d.]+)/.exec(line).slice(1).map(Number));
            assert.ok(counts.length >= 2, `no progress in ${JSON.stringify(said)}`);
            // Counts that grow towards the program's size, which then starts.
            const size = statSync(path.join(webFolder, 'tavimo.wasm')).size;
            for (const [index, [got, total]] of counts.entries()) {
                assert.equal(total, Number((size / 1e6).toFixed(1)));
                assert.ok(got <= total && (index === 0 || got >= counts[index - 1][0]), JSON.stringify(said));
            }
            assert.equal(said[said.length - 1], 'Starting Tavimo…');
        } finally {
            await quiz.close();
        }
    });

    // What a browser without the one or the other shows instead of a blank page.
    for (const [what, hide] of [
        ['WebAssembly', () => { delete window.WebAssembly; }],
        ['WebGL', () => {
            const getContext = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
            };
        }],
    ]) {
        test(`says so where ${what} is missing`, async () => {
            const context = await site.browser.newContext();
            try {
                const page = await context.newPage();
                await page.addInitScript(hide);
                await page.goto(`${site.url}/quiz/`);
                await page.waitForFunction(() => document.getElementById('status').textContent !== 'Loading Tavimo…',
                                           undefined, { timeout: 30000 });
                assert.equal(await page.textContent('#status'),
                             `Tavimo cannot run in this browser: it needs ${what}, which this browser ` +
                             'does not offer or has switched off.');
                assert.equal(await page.isVisible('#screen'), false);
            } finally {
                await context.close();
            }
        });
    }
});

describe('the window', () => {
    // At each scale the window keeps its size in the page's pixels, the
    // layout's 120 ppi drawn at the page's 96: a client area of 502x220, the
    // verdict line 488 pixels wide, less its frame.
    for (const scale of [1, 2]) {
        test(`stands in the middle of the page at its own size, at scale ${scale}`, async () => {
            const viewport = { width: 1024, height: 700 };
            const quiz = await Quiz.open(site.browser, `${site.url}/quiz/`, { viewport, deviceScaleFactor: scale });
            try {
                await quiz.started();
                const image = decodePng(await quiz.shot(`window-scale-${scale}.png`));
                assert.equal(image.width, viewport.width * scale);
                const window = windowRectangle(image);
                // The frame Qt draws around the client area, title bar and menu bar.
                assert.ok(window.width >= 502 * scale && window.width <= 515 * scale, `width ${window.width}`);
                assert.ok(window.height >= (220 + 40) * scale && window.height <= (220 + 80) * scale,
                          `height ${window.height}`);
                const middle = (start, length, whole) => Math.abs(start + length / 2 - whole / 2) <= 2 * scale;
                assert.ok(middle(window.left, window.width, image.width), `left ${window.left}`);
                assert.ok(middle(window.top, window.height, image.height), `top ${window.top}`);
                const verdictLine = longestWhiteRun(image, window.width - 8 * scale);
                assert.ok(Math.abs(verdictLine.length - 486 * scale) <= 2 * scale,
                          `verdict line ${verdictLine.length}`);
            } finally {
                await quiz.close();
            }
        });
    }

    test('stays in the middle when the browser window changes size', async () => {
        const quiz = await Quiz.open(site.browser, `${site.url}/quiz/`);
        try {
            await quiz.started();
            await quiz.page.setViewportSize({ width: 800, height: 560 });
            await quiz.page.waitForTimeout(500);
            const image = decodePng(await quiz.page.screenshot());
            const window = windowRectangle(image);
            assert.ok(Math.abs(window.left + window.width / 2 - 400) <= 2, `left ${window.left}`);
            assert.ok(Math.abs(window.top + window.height / 2 - 280) <= 2, `top ${window.top}`);
        } finally {
            await quiz.close();
        }
    });
});
