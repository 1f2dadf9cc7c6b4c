// What the live region holds, not only what was added to it: each text once,
// the newest lines kept, only what the student can reach now; the keys kept
// for the program; and a file the server refuses with 401.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { Quiz, servedSite, shippedData } from './support.mjs';

const site = servedSite({ quiz: shippedData });

// The lines the region holds now, oldest first.
const held = (quiz) => quiz.page.evaluate(() =>
    [...document.getElementById('speech').children].map((line) => line.textContent));

const keptLines = 20;

describe('the live region', () => {
    let quiz;
    before(async () => {
        quiz = await Quiz.open(site.browser, `${site.url}/quiz/`);
        await quiz.started();
    });
    after(async () => {
        await quiz?.close();
    });

    test('tells the question and the edit with the focus once each, and holds them last', async () => {
        await quiz.heard();
        await quiz.press('Enter');
        const lines = await quiz.hearUpTo((line) => line.startsWith('1-letter code, edit. '));
        assert.equal(lines.length, 2, JSON.stringify(lines));
        const [question, focused] = lines;
        assert.match(question, /^What are the codes of amino acid [A-Z ]+\?$/);
        assert.equal(focused, `1-letter code, edit. ${question}`);
        // Nothing more comes of it.
        await quiz.page.waitForTimeout(300);
        assert.deepEqual(await quiz.heard(), []);
        assert.deepEqual((await held(quiz)).slice(-2), lines);
        // The verdict, once.
        await quiz.press('Enter');
        const verdict = await quiz.hear((line) => line.startsWith('This answer'));
        await quiz.page.waitForTimeout(300);
        assert.deepEqual((await quiz.heard()).filter((line) => line === verdict), []);
        assert.equal((await held(quiz)).filter((line) => line === verdict).length, 1);
    });

    test(`keeps the newest ${keptLines} lines as they come`, async () => {
        // Up and down the Quiz menu: a line for each item.
        await quiz.press('Alt+q');
        await quiz.hearLine('Amino acid codes (I)');
        for (let step = 0; step < keptLines + 5; ++step) {
            const before = await quiz.page.evaluate(() => window.tavimoHeard.length);
            await quiz.press(step < 12 ? 'ArrowDown' : 'ArrowUp');
            await quiz.page.waitForFunction((count) => window.tavimoHeard.length > count, before,
                                            { timeout: 5000 });
            const all = await quiz.page.evaluate(() => window.tavimoHeard);
            const lines = await held(quiz);
            assert.equal(lines.length, Math.min(keptLines, all.length));
            assert.deepEqual(lines, all.slice(-lines.length), `after step ${step}`);
        }
        // Out of the menu, and out of the menu bar, back to the edit.
        await quiz.press('Escape', 'Escape');
        await quiz.hear((line) => line.startsWith('1-letter code, edit. '));
    });

    test('tells only where the focus settles after a menu', async () => {
        // Another kind chosen from the menu moves the focus to Start, and
        // About opens its dialog: the control the menu gave the focus back
        // to on closing is not read.
        await quiz.press('Alt+q');
        await quiz.hearLine('Amino acid codes (I)');
        await quiz.press('ArrowDown');
        await quiz.hearLine('Amino acid codes (II)');
        await quiz.press('Enter');
        const chosen = await quiz.hearUpTo((line) => line.includes(', button'));
        assert.deepEqual(chosen.filter((line) => line.includes(', edit') || line.includes(', button')),
                         ['Start, button']);
        await quiz.press('Alt+h');
        await quiz.hearLine('About');
        await quiz.press('Enter');
        const opened = await quiz.hearUpTo((line) => line.endsWith(', dialog'));
        assert.deepEqual(opened, ['About "Tavimo", dialog']);
        // Keys go to the box once it has the focus.
        await quiz.hearLine('OK, button');
        await quiz.press('Enter');
        await quiz.hearLine('Start, button');
    });
});

describe('the keys', () => {
    test('go back to the program when the browser\'s focus goes nowhere', async () => {
        const quiz = await Quiz.open(site.browser, `${site.url}/quiz/`);
        try {
            await quiz.started();
            const focusedId = () => quiz.page.evaluate(() => document.activeElement?.id ?? null);
            const dropFocus = () => quiz.page.evaluate(() => document.activeElement.blur());
            const waitForFocusOn = (id) => quiz.page.waitForFunction(
                (expected) => document.activeElement?.id === expected, id, { timeout: 5000 });
            // On the canvas while a button has the program's focus.
            await dropFocus();
            await waitForFocusOn('screen');
            await quiz.press('Enter');
            await quiz.hear((line) => line.startsWith('1-letter code, edit. '));
            // On the page's text field while an edit has it.
            assert.equal(await focusedId(), 'typing');
            await dropFocus();
            await waitForFocusOn('typing');
            await quiz.type('A');
            await quiz.press('Tab');
            await quiz.hear((line) => line.startsWith('3-letter code, edit. '));
            assert.equal(await quiz.page.inputValue('#typing'), '');
        } finally {
            await quiz.close();
        }
    });
});

describe('a data file the server refuses', () => {
    for (const status of [401, 403]) {
        test(`with ${status} may not be read`, async () => {
            const quiz = await Quiz.open(site.browser, `${site.url}/quiz/`, {
                prepare: (context) => context.route('**/aa.txt', (route) => route.fulfill({ status })),
            });
            try {
                await quiz.hearLine('Tavimo, dialog', 60000);
                await quiz.hearLine('Access denied.\n\nPress OK to ignore and risk data corruption.\n' +
                                    'Press Abort to kill the program.');
            } finally {
                await quiz.close();
            }
        });
    }
});
