// The page on a phone as it is held and moved: turned from portrait to
// landscape and back in the middle of a run, swiped sideways, and left with
// a run under way. The turns and swipes go through Chromium's own
// emulation (DevTools protocol), as a phone's browser gets them.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { Quiz, largestThatFits, servedSite, shippedData, tapInWindow, whiteShare, windowInPage } from './support.mjs';

const site = servedSite({ quiz: shippedData });

const ratio = 3;
const portrait = { width: 390, height: 844 };
const landscape = { width: 844, height: 390 };
const phone = {
    deviceScaleFactor: ratio, isMobile: true, hasTouch: true,
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
               'Chrome/131.0.0.0 Mobile Safari/537.36',
};

async function openPhone(viewport) {
    const context = await site.browser.newContext({ ...phone, viewport });
    const quiz = new Quiz(await context.newPage());
    await quiz.page.addInitScript(() => {
        window.tavimoHeard = [];
        document.addEventListener('DOMContentLoaded', () => {
            new MutationObserver((records) => {
                for (const record of records)
                    for (const node of record.addedNodes)
                        window.tavimoHeard.push(node.textContent);
            }).observe(document.getElementById('speech'), { childList: true });
        });
    });
    await quiz.page.goto(`${site.url}/quiz/`);
    await quiz.started();
    return quiz;
}

// The phone turned, as its browser sees it: a new size and orientation.
// Playwright sends it as Emulation.setDeviceMetricsOverride, and keeps it
// for its own screenshots, which a session of our own would lose.
async function turn(quiz, viewport) {
    await quiz.page.setViewportSize(viewport);
    // Until the page has settled: the same picture twice, a moment apart.
    let last = null;
    for (let tries = 0; tries < 20; ++tries) {
        await quiz.page.waitForTimeout(250);
        const shot = await quiz.page.screenshot({ fullPage: true });
        if (last && shot.equals(last))
            break;
        last = shot;
    }
}

// Starts a run of the kind the window opens with and waits for its question.
async function startRun(quiz, place) {
    await tapInWindow(quiz, place, 565, 254, true);
    return quiz.hear((line) => line.startsWith('What are the codes'));
}

// The window as a page of that size shows it when it starts there: the
// scale and how much of the window is white, with a menu open and without.
async function asStarted(viewport) {
    const quiz = await openPhone(viewport);
    try {
        const place = await windowInPage(quiz, ratio);
        await startRun(quiz, place);
        const drawn = await windowInPage(quiz, ratio);
        await tapInWindow(quiz, drawn, 22, -12, true);
        await quiz.hearLine('Quiz, menu');
        await quiz.page.waitForTimeout(500);
        const withMenu = await windowInPage(quiz, ratio);
        await quiz.shot(`started-${viewport.width}x${viewport.height}-menu.png`);
        return { scale: drawn.scale, white: whiteShare(drawn), whiteWithMenu: whiteShare(withMenu) };
    } finally {
        await quiz.close();
    }
}

describe('a phone turned in the middle of a run', () => {
    const turns = [
        { name: 'portrait to landscape', from: portrait, to: landscape },
        { name: 'landscape to portrait', from: landscape, to: portrait },
    ];
    for (const { name, from, to } of turns) {
        test(`${name}: the window is whole, drawn, as large as fits, and its menu works`, async () => {
            const expected = await asStarted(to);
            const quiz = await openPhone(from);
            try {
                const question = await startRun(quiz, await windowInPage(quiz, ratio));
                await turn(quiz, to);
                const place = await windowInPage(quiz, ratio);
                const device = { viewport: to, deviceScaleFactor: ratio };
                const canvas = await quiz.page.evaluate(() => {
                    const style = document.getElementById('screen').style;
                    return `${style.minWidth} by ${style.minHeight}`;
                });
                const where = `scale ${place.scale}, frame ${JSON.stringify(place.frame)} in a page of ` +
                              `${place.image.width}x${place.image.height}, the canvas at least ${canvas}`;
                // All of it in the page, which is not zoomed out to hold it.
                assert.ok(place.image.width <= to.width * ratio + 1 && place.image.height <= to.height * ratio + 1,
                          where);
                assert.equal(await quiz.page.evaluate(() => window.visualViewport.scale), 1);
                assert.ok(largestThatFits(place, device), where);
                assert.ok(Math.abs(place.scale - expected.scale) < 0.02, `${where}; started so: ${expected.scale}`);
                assert.ok(Math.abs(whiteShare(place) - expected.white) < 0.06,
                          `white ${whiteShare(place)}, started so ${expected.white}`);

                // The menu opens where it is tapped, is drawn, and its first
                // item is chosen by a tap: the run ends for the new kind.
                await tapInWindow(quiz, place, 22, -12, true);
                await quiz.hearLine('Quiz, menu');
                await quiz.page.waitForTimeout(500);
                const withMenu = await windowInPage(quiz, ratio);
                await quiz.shot(`turned-${to.width}x${to.height}-menu.png`);
                assert.ok(Math.abs(whiteShare(withMenu) - expected.whiteWithMenu) < 0.06,
                          `white with the menu open ${whiteShare(withMenu)}, started so ${expected.whiteWithMenu}`);
                await tapInWindow(quiz, place, 60, 14, true);
                await quiz.hearLine('Amino acid codes (I)');
                const next = await startRun(quiz, place);
                assert.ok(next.startsWith('What are the codes') && question.startsWith('What are the codes'));
                const after = await windowInPage(quiz, ratio);
                assert.ok(Math.abs(whiteShare(after) - expected.white) < 0.06,
                          `white after the menu ${whiteShare(after)}, started so ${expected.white}`);
                await quiz.shot(`turned-${to.width}x${to.height}.png`);
                assert.deepEqual(quiz.logged.filter((line) => line.startsWith('page error')), []);
            } finally {
                await quiz.close();
            }
        });
    }
});

// A finger drawn across the page at a height of it (CSS pixels), from near
// its left edge to near its right, or back, as the browser gets it.
async function swipeRight(quiz, cdp, y, direction = 1) {
    const width = await quiz.page.evaluate(() => window.innerWidth);
    const steps = 12;
    const at = (step) => {
        const share = direction > 0 ? step / steps : 1 - step / steps;
        return [{ x: Math.round(8 + (width - 16) * share), y, id: 1 }];
    };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
    for (let step = 1; step <= steps; ++step) {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(step) });
        await quiz.page.waitForTimeout(16);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const chrome = 'AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0';
const swiped = [
    { name: 'a phone', viewport: portrait, ...phone },
    { name: 'an iPad', viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, hasTouch: true,
      userAgent: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 ' +
                 '(KHTML, like Gecko) Version/17.0 Safari/605.1.15' },
    { name: 'a Chromebook', viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1.25, hasTouch: true,
      userAgent: `Mozilla/5.0 (X11; CrOS x86_64 14541.0.0) ${chrome} Safari/537.36` },
];

describe('a sideways swipe', () => {
    for (const { name, ...device } of swiped) {
        test(`${name}: over the window and over the grey, the run stays where it was`, async () => {
            const context = await site.browser.newContext(device);
            // A page before this one, as the school's page that linked the quiz.
            const page = await context.newPage();
            await page.goto('about:blank');
            const quiz = new Quiz(page);
            try {
                await quiz.page.addInitScript(() => {
                    window.tavimoHeard = [];
                    document.addEventListener('DOMContentLoaded', () => {
                        new MutationObserver((records) => {
                            for (const record of records)
                                for (const node of record.addedNodes)
                                    window.tavimoHeard.push(node.textContent);
                        }).observe(document.getElementById('speech'), { childList: true });
                    });
                });
                await quiz.page.goto(`${site.url}/quiz/`);
                await quiz.started();
                const cdp = await context.newCDPSession(quiz.page);
                const place = await windowInPage(quiz, device.deviceScaleFactor);
                await startRun(quiz, place);
                const ratio = device.deviceScaleFactor;
                const frame = place.frame;
                const rows = { window: (frame.top + frame.height / 2) / ratio,
                               grey: (frame.top + frame.height) / ratio + 20 };
                for (const [over, y] of Object.entries(rows)) {
                    await swipeRight(quiz, cdp, Math.round(y));
                    await quiz.page.waitForTimeout(1500);
                    assert.equal(quiz.page.url(), `${site.url}/quiz/`, `the swipe over the ${over} went away`);
                    assert.equal(await quiz.status(), '');
                }
                // The same run: its question is still there to answer.
                assert.equal(await quiz.page.evaluate(() => window.tavimoHeard.some(
                    (line) => line.startsWith('What are the codes'))), true);
            } finally {
                await context.close();
            }
        });
    }
});

describe('leaving the page', () => {
    // Whether the browser asked before the page was closed.
    async function askedOnClose(quiz) {
        const asked = [];
        quiz.page.on('dialog', (dialog) => {
            asked.push(dialog.type());
            dialog.accept();
        });
        const closed = quiz.page.waitForEvent('close', { timeout: 5000 });
        await quiz.page.close({ runBeforeUnload: true });
        await closed;
        return asked;
    }

    test('with a run under way asks first; before Start it does not', async () => {
        const before = await openPhone(portrait);
        try {
            // A tap, as a user's, which browsers want before a page may ask.
            await tapInWindow(before, await windowInPage(before, ratio), 300, 100, true);
            assert.deepEqual(await askedOnClose(before), []);
        } finally {
            await before.close();
        }
        const during = await openPhone(portrait);
        try {
            await startRun(during, await windowInPage(during, ratio));
            assert.deepEqual(await askedOnClose(during), ['beforeunload']);
        } finally {
            await during.close();
        }
    });
});

describe('ordinary touch input', () => {
    test('taps, swipes and a menu chosen by touch leave nothing in the console', async () => {
        const quiz = await openPhone(portrait);
        try {
            // What the browser itself reports, such as its interventions,
            // besides what the page logs.
            const cdp = await quiz.page.context().newCDPSession(quiz.page);
            const reported = [];
            cdp.on('Log.entryAdded', ({ entry }) => {
                if ((entry.level === 'warning' || entry.level === 'error') &&
                    !entry.text.includes('GPU stall due to ReadPixels'))
                    reported.push(`${entry.source} ${entry.level}: ${entry.text}`);
            });
            await cdp.send('Log.enable');
            const place = await windowInPage(quiz, ratio);
            const frame = place.frame;
            await startRun(quiz, place);
            await tapInWindow(quiz, place, 136, 152, true);
            await tapInWindow(quiz, place, 359, 152, true);
            // Fingers drawn over the window and over the grey, both ways.
            for (const y of [(frame.top + frame.height / 2) / ratio, (frame.top + frame.height) / ratio + 20]) {
                await swipeRight(quiz, cdp, Math.round(y));
                await swipeRight(quiz, cdp, Math.round(y), -1);
            }
            // A menu closed by a finger put down beside it, which goes on
            // moving after the menu has gone.
            await tapInWindow(quiz, place, 22, -12, true);
            await quiz.hearLine('Quiz, menu');
            await swipeRight(quiz, cdp, Math.round((frame.top + frame.height) / ratio - 10), -1);
            await tapInWindow(quiz, place, 22, -12, true);
            await quiz.hearLine('Quiz, menu');
            await tapInWindow(quiz, place, 60, 14, true);
            await quiz.hearLine('Amino acid codes (I)');
            await startRun(quiz, place);
            await quiz.page.waitForTimeout(500);
            // Chromium's words on reading back the screenshots taken here are
            // the test's own.
            const logged = quiz.logged.filter((line) => /^(warning|error|page error)/.test(line) &&
                                              !line.includes('GPU stall due to ReadPixels'));
            assert.deepEqual([...logged, ...reported], []);
        } finally {
            await quiz.close();
        }
    });
});
