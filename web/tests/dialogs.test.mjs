// The dialogs as on the desktop: the error dialog when the data file beside
// the page is missing, refused or holds a bad weight, with OK and Abort;
// a table too small for a run; About, which a click on the window behind
// leaves on top; and Exit, after which the page says that Tavimo has ended.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { Quiz, decodePng, servedSite, shippedData, windowRectangle } from './support.mjs';

// Line 3 of the shipped file with letters in its weight.
const badWeight = shippedData.split('\n').map((line, index) =>
    index === 2 ? line.slice(0, 64) + ' 12x4' + line.slice(69) : line).join('\n');

// The first four amino acids: too few for any kind but Properties (II).
const fourLines = shippedData.split('\n').filter((line) => /^[A-Z] /.test(line)).slice(0, 4).join('\n') + '\n';

const site = servedSite({ quiz: shippedData, nodata: null, badweight: badWeight, small: fourLines });

const errorText = (message) =>
    `${message}\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.`;
const ended = 'Tavimo has ended. Reload the page to start it again.';

// What went wrong in the page, besides the data file the server refused.
function pageErrors(quiz) {
    return quiz.logged.filter((line) => line.startsWith('page error') ||
        (line.startsWith('error') && !line.includes('Failed to load resource')));
}

async function expectErrorDialog(quiz, message) {
    await quiz.hearLine('Tavimo, dialog', 60000);
    await quiz.hearLine(errorText(message));
    await quiz.hearLine('OK, button');
}

describe('the error dialog', () => {
    for (const [why, folder, message, refuse] of [
        ['no aa.txt beside the page', 'nodata', 'File not found.'],
        ['a weight that is no number', 'badweight', '"12x4" is an invalid float.'],
        ['a server that refuses aa.txt', 'quiz', 'Access denied.', true],
    ]) {
        test(`says so for ${why}; OK opens the window without a kind`, async () => {
            const quiz = await Quiz.open(site.browser, `${site.url}/${folder}/`, {
                prepare: refuse && ((context) => context.route('**/aa.txt', (route) => route.fulfill({ status: 403 }))),
            });
            try {
                await expectErrorDialog(quiz, message);
                await quiz.shot(`error-${folder}${refuse ? '-refused' : ''}.png`);
                await quiz.press('Enter');
                // No kind is chosen, so Start has nothing to start.
                await quiz.hearLine('Start, button');
                await quiz.press('Enter');
                await quiz.hearLine('Tavimo, dialog');
                await quiz.hearLine('No quiz is chosen. Choose one from the Quiz menu.');
                await quiz.press('Enter');
                assert.deepEqual(pageErrors(quiz), []);
            } finally {
                await quiz.close();
            }
        });
    }

    test('Abort ends the program, and the page says so', async () => {
        const quiz = await Quiz.open(site.browser, `${site.url}/nodata/`);
        try {
            await expectErrorDialog(quiz, 'File not found.');
            await quiz.press('Tab');
            await quiz.hearLine('Abort, button');
            await quiz.press('Enter');
            await quiz.waitForStatus(ended);
            assert.equal(await quiz.page.isVisible('#screen'), false);
            assert.deepEqual(pageErrors(quiz), []);
        } finally {
            await quiz.close();
        }
    });
});

describe('the window', () => {
    test('a table too small for a run says so when Start is pressed', async () => {
        const quiz = await Quiz.open(site.browser, `${site.url}/small/`);
        try {
            await quiz.started();
            await quiz.press('Enter');
            await quiz.hearLine('Tavimo, dialog');
            await quiz.hearLine('The amino acid table holds 4 amino acids, but this quiz needs at least 20. ' +
                                'Check the data file "aa.txt".');
            await quiz.hearLine('OK, button');
            await quiz.shot('too-small.png');
            await quiz.press('Enter');
            // Nothing started: the focus is back on Start.
            await quiz.hearLine('Start, button');
            await quiz.press('Enter');
            await quiz.hearLine('Tavimo, dialog');
            // Keys go to the box once it has the focus, as a student hears.
            await quiz.hearLine('OK, button');
            await quiz.press('Enter');
            await quiz.hearLine('Start, button');
            assert.deepEqual(pageErrors(quiz), []);
        } finally {
            await quiz.close();
        }
    });

    test('a click on the window behind About leaves About on top, and its keys', async () => {
        const quiz = await Quiz.open(site.browser, `${site.url}/quiz/`);
        try {
            await quiz.started();
            const window = windowRectangle(decodePng(await quiz.page.screenshot()));
            await quiz.press('Alt+h');
            await quiz.hearLine('About');
            await quiz.press('Enter');
            await quiz.hearLine('About "Tavimo", dialog');
            await quiz.hearLine('OK, button');
            const open = await quiz.page.screenshot();
            // The window's title bar and its bottom left, outside the box.
            for (const [x, y] of [[window.left + 60, window.top + 10], [window.left + 20, window.top + window.height - 20]]) {
                await quiz.page.mouse.click(x, y);
                // Qt takes the click as the browser sends it and draws in the
                // next animation frame.
                await quiz.page.evaluate(() => new Promise((drawn, late) => {
                    requestAnimationFrame(() => requestAnimationFrame(drawn));
                    setTimeout(() => late(new Error('no frame drawn in 10 s')), 10000);
                }));
                assert.ok((await quiz.page.screenshot()).equals(open), `the page changed after a click at ${x}, ${y}`);
            }
            await quiz.press('Enter');
            await quiz.hearLine('Start, button');
            assert.deepEqual(pageErrors(quiz), []);
        } finally {
            await quiz.close();
        }
    });

    test('About tells its text, and the focus comes back after it', async () => {
        const quiz = await Quiz.open(site.browser, `${site.url}/quiz/`);
        try {
            await quiz.started();
            await quiz.press('Enter');
            const question = await quiz.hear((line) => line.startsWith('What are the codes'));
            await quiz.hearLine(`1-letter code, edit. ${question}`);
            await quiz.press('Alt+h');
            await quiz.hearLine('Help, menu');
            await quiz.hearLine('About');
            await quiz.press('Enter');
            await quiz.hearLine('About "Tavimo", dialog');
            await quiz.hearLine('Biochemistry: Amino acids quiz.\r\nQuiz concerning amino acid codes, ' +
                                'formulas, molecular weight and size, side-chain structure, properties ' +
                                'and human nutritive requirement.\r\n\r\nVersion 1.0, August 2024.');
            await quiz.hearLine('OK, button');
            await quiz.shot('about.png');
            await quiz.press('Enter');
            await quiz.hearLine(`1-letter code, edit. ${question}`);
            // The keys reach the edit again.
            await quiz.type('G');
            await quiz.press('Tab');
            await quiz.hearLine(`3-letter code, edit. ${question}`);
            await quiz.press('Shift+Tab');
            await quiz.hearLine(`1-letter code, edit, G. ${question}`);
            assert.deepEqual(pageErrors(quiz), []);
        } finally {
            await quiz.close();
        }
    });

    test('Alt+Q and the Right arrow reach the Help menu too', async () => {
        const quiz = await Quiz.open(site.browser, `${site.url}/quiz/`);
        try {
            await quiz.started();
            await quiz.press('Alt+q');
            await quiz.hearLine('Quiz, menu');
            await quiz.press('ArrowRight');
            await quiz.hearLine('Help, menu');
            await quiz.hearLine('About');
            await quiz.press('Enter');
            await quiz.hearLine('About "Tavimo", dialog');
            await quiz.hearLine('OK, button');
            await quiz.press('Enter');
            await quiz.hearLine('Start, button');
        } finally {
            await quiz.close();
        }
    });

    test('Exit ends the program, and the page says so', async () => {
        const quiz = await Quiz.open(site.browser, `${site.url}/quiz/`);
        try {
            await quiz.started();
            await quiz.press('Alt+q');
            await quiz.hearLine('Amino acid codes (I)');
            // Up from the first item is the last one.
            await quiz.press('ArrowUp');
            await quiz.hearLine('Exit');
            await quiz.press('Enter');
            await quiz.waitForStatus(ended);
            assert.equal(await quiz.page.isVisible('#screen'), false);
            assert.deepEqual(pageErrors(quiz), []);
        } finally {
            await quiz.close();
        }
    });

    test('the close box in the title bar ends the program too', async () => {
        const quiz = await Quiz.open(site.browser, `${site.url}/quiz/`);
        try {
            await quiz.started();
            const window = windowRectangle(decodePng(await quiz.page.screenshot()));
            await quiz.page.mouse.click(window.left + window.width - 13, window.top + 12);
            await quiz.waitForStatus(ended);
            assert.deepEqual(pageErrors(quiz), []);
        } finally {
            await quiz.close();
        }
    });
});
