// The page at 300% and 400% zoom of a 1280x720 screen, where the window is
// larger than the page, which scrolls: the wheel scrolls it over the window,
// and a run played from the keyboard keeps in view the control with the
// focus and the verdict after each answer.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { Quiz, byCapitals, correct, servedSite, shipped, shippedData, windowInPage } from './support.mjs';

const site = servedSite({ quiz: shippedData });

const zooms = [
    { name: '300%', viewport: { width: 427, height: 240 }, deviceScaleFactor: 3 },
    { name: '400%', viewport: { width: 320, height: 180 }, deviceScaleFactor: 4 },
];

// A part of the window (design pixels) in the page's pixels, and whether the
// page shows it now.
async function seen(quiz, place, part) {
    const view = await quiz.page.evaluate(() => ({ x: scrollX, y: scrollY, width: innerWidth, height: innerHeight }));
    const [x, y, width, height] = [part.x, part.y, part.width, part.height].map((length) => length * place.perDesign);
    const left = place.origin.x + x, top = place.origin.y + y;
    return {
        // All of it in view.
        whole: left >= view.x - 1 && top >= view.y - 1 && left + width <= view.x + view.width + 1 &&
            top + height <= view.y + view.height + 1,
        // All of its height, and some of its width.
        rows: top >= view.y - 1 && top + height <= view.y + view.height + 1 &&
            left < view.x + view.width && left + width > view.x,
        view,
    };
}

const verdictLine = { x: 10, y: 192, width: 610, height: 33 };
const actionButton = { x: 509, y: 240, width: 111, height: 29 };

describe('at a high zoom', () => {
    for (const zoom of zooms) {
        test(`${zoom.name}: the wheel scrolls the page, and the focus and the verdict are in view`, async () => {
            const quiz = await Quiz.open(site.browser, `${site.url}/quiz/`,
                                         { viewport: zoom.viewport, deviceScaleFactor: zoom.deviceScaleFactor });
            try {
                await quiz.started();
                const place = await windowInPage(quiz, zoom.deviceScaleFactor);
                assert.ok(Math.abs(place.scale - 1) < 0.02, `scale ${place.scale}`);
                // Over a label of the window, which has no use for the wheel.
                await quiz.page.evaluate(() => window.scrollTo(0, 0));
                await quiz.page.mouse.move(place.origin.x + 100 * place.perDesign, place.origin.y + 20 * place.perDesign);
                await quiz.page.mouse.wheel(0, 100);
                await quiz.page.waitForFunction(() => window.scrollY > 0, undefined, { timeout: 5000 })
                    .catch(() => {});
                assert.ok(await quiz.page.evaluate(() => window.scrollY) > 0, 'the wheel did not scroll the page');

                await quiz.press('Enter');
                for (let question = 1; question <= 3; ++question) {
                    const told = await quiz.hear((line) => line.startsWith('What are the codes'));
                    const record = byCapitals(shipped, told.slice('What are the codes of amino acid '.length, -1));
                    await quiz.hearLine(`1-letter code, edit. ${told}`);
                    const field = () => quiz.page.evaluate(() => {
                        const box = document.getElementById('typing').getBoundingClientRect();
                        return box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight && box.right <= innerWidth;
                    });
                    assert.ok(await field(), `question ${question}: the 1-letter edit is out of view`);
                    await quiz.type(record.letter);
                    await quiz.press('Tab');
                    await quiz.hearLine(`3-letter code, edit. ${told}`);
                    assert.ok(await field(), `question ${question}: the 3-letter edit is out of view`);
                    await quiz.type(record.code3);
                    await quiz.press('Enter');
                    assert.equal(await quiz.hear((line) => line.startsWith('This answer')), correct);
                    await quiz.page.waitForTimeout(300);
                    const verdict = await seen(quiz, place, verdictLine);
                    assert.ok(verdict.rows, `question ${question}: the verdict is out of view ${JSON.stringify(verdict.view)}`);
                    // The focus stays where the answer was given, or is on the
                    // action button.
                    if (await quiz.page.isVisible('#typing')) {
                        assert.ok(await field(), `question ${question}: the edit with the focus is out of view`);
                    } else {
                        const button = await seen(quiz, place, actionButton);
                        assert.ok(button.whole, `question ${question}: the action button is out of view ` +
                                  JSON.stringify(button.view));
                    }
                    await quiz.press('Enter');
                }
            } finally {
                await quiz.close();
            }
        });
    }
});
