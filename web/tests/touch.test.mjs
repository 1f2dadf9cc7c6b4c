// The page on touch screens and small pages: a phone in portrait, an
// Android tablet, an iPad, a Chromebook used as a tablet, and a 1280x720
// screen at 400% zoom. The whole window can be reached, and a question of
// "Amino acid codes (I)" is answered with taps alone and text typed as an
// on-screen keyboard types it: whole words at once, its own backspace,
// Enter as a line break.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { Quiz, byCapitals, correct, largestThatFits, servedSite, shipped, shippedData, tapInWindow as tap,
         windowInPage } from './support.mjs';

const site = servedSite({ quiz: shippedData });

const chrome = 'AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0';
// iPadOS reports a Mac with five touch points, and Safari a desktop's agent.
const asIpad = () => {
    Object.defineProperty(Navigator.prototype, 'platform', { get: () => 'MacIntel' });
    Object.defineProperty(Navigator.prototype, 'maxTouchPoints', { get: () => 5 });
};

const devices = [
    { name: 'a phone in portrait', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
      isMobile: true, hasTouch: true, fits: true,
      userAgent: `Mozilla/5.0 (Linux; Android 14; Pixel 8) ${chrome} Mobile Safari/537.36` },
    { name: 'an Android tablet', viewport: { width: 800, height: 1280 }, deviceScaleFactor: 2,
      isMobile: true, hasTouch: true, fits: true,
      userAgent: `Mozilla/5.0 (Linux; Android 14; SM-X710) ${chrome} Safari/537.36` },
    { name: 'an iPad', viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, hasTouch: true,
      fits: true, init: asIpad,
      userAgent: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 ' +
                 '(KHTML, like Gecko) Version/17.0 Safari/605.1.15' },
    { name: 'a Chromebook used as a tablet', viewport: { width: 1280, height: 800 },
      deviceScaleFactor: 1.25, hasTouch: true, fits: true,
      userAgent: `Mozilla/5.0 (X11; CrOS x86_64 14541.0.0) ${chrome} Safari/537.36` },
    // With a mouse, whose clicks Qt 6.4 misplaces when scaled: the page
    // scrolls to all of the window.
    { name: '1280x720 at 400% zoom', viewport: { width: 320, height: 180 }, deviceScaleFactor: 4,
      fits: false },
];

async function openOn(device) {
    const { name, fits, init, ...options } = device;
    const context = await site.browser.newContext(options);
    const quiz = new Quiz(await context.newPage());
    if (init)
        await quiz.page.addInitScript(init);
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
    return quiz;
}

// What the page's text field is while an edit is typed into.
const typingField = (quiz) => quiz.page.evaluate(() => {
    const field = document.activeElement;
    const box = field.getBoundingClientRect();
    const seen = window.visualViewport;
    return {
        id: field.id, value: field.value,
        attributes: ['autocorrect', 'autocapitalize', 'spellcheck', 'autocomplete']
            .map((name) => `${name}=${field.getAttribute(name)}`),
        inView: box.top >= 0 && box.left >= 0 && box.bottom <= seen.height && box.right <= seen.width,
    };
});

describe('on touch screens and small pages', () => {
    for (const device of devices) {
        test(`${device.name}: the whole window is reached and a question answered by touch`, async () => {
            const quiz = await openOn(device);
            try {
                await quiz.started();
                const place = await windowInPage(quiz, device.deviceScaleFactor);
                const { image, frame, line } = place;
                const viewport = { width: device.viewport.width * device.deviceScaleFactor,
                                   height: device.viewport.height * device.deviceScaleFactor };
                // All of the frame is in the page, none of it past the right
                // edge: the verdict line ends inside it.
                assert.ok(frame.left >= 0 && line.left + line.length < frame.left + frame.width - 2,
                          `frame ${JSON.stringify(frame)}, verdict line ${JSON.stringify(line)} in ${image.width}`);
                assert.ok(frame.top >= 0 && frame.top + frame.height <= image.height,
                          `frame ${JSON.stringify(frame)} in ${image.height}`);
                // The action button, the window's lowest control, is in the page too.
                assert.ok(place.origin.y + 269 * place.perDesign <= image.height / device.deviceScaleFactor);
                if (device.fits) {
                    assert.ok(image.width <= viewport.width + 1, `the page scrolls sideways: ${image.width}`);
                    assert.ok(image.height <= viewport.height + 1, `the page scrolls: ${image.height}`);
                }
                // Scaled no further than the text can be read, and no more
                // than it must be: at its own size, or as wide or as tall as
                // the page (the floor only where even that is too small).
                assert.ok(place.scale >= 0.57 && place.scale <= 1.01, `scale ${place.scale}`);
                if (device.fits)
                    assert.ok(largestThatFits(place, device), `scale ${place.scale}, frame ${JSON.stringify(frame)} ` +
                              `in a page of ${JSON.stringify(viewport)}`);

                const touch = Boolean(device.hasTouch);
                await tap(quiz, place, 565, 254, touch);
                const question = await quiz.hear((line) => line.startsWith('What are the codes'));
                const record = byCapitals(shipped, question.slice('What are the codes of amino acid '.length, -1));

                await tap(quiz, place, 136, 152, touch);
                await quiz.hearLine(`1-letter code, edit. ${question}`);
                let field = await typingField(quiz);
                assert.equal(field.id, 'typing');
                assert.deepEqual(field.attributes, ['autocorrect=off', 'autocapitalize=off', 'spellcheck=false',
                                                    'autocomplete=off']);
                assert.ok(field.inView, 'the edit typed into is out of view');
                if (device.isMobile) {
                    // The on-screen keyboard takes the lower half of the page,
                    // which Android's browsers make smaller: the edit stays in view.
                    const fieldBox = () => quiz.page.evaluate(() =>
                        JSON.stringify(document.getElementById('typing').getBoundingClientRect()));
                    const before = await fieldBox();
                    await quiz.page.setViewportSize({ width: device.viewport.width,
                                                      height: Math.round(device.viewport.height / 2) });
                    await quiz.page.waitForFunction(() => {
                        const box = document.getElementById('typing').getBoundingClientRect();
                        return document.activeElement.id === 'typing' && box.top >= 0 &&
                            box.bottom <= window.visualViewport.height;
                    }, undefined, { timeout: 5000 });
                    await quiz.page.setViewportSize(device.viewport);
                    await quiz.page.waitForFunction((expected) => JSON.stringify(
                        document.getElementById('typing').getBoundingClientRect()) === expected, before,
                                                    { timeout: 5000 });
                }
                // A word committed at once into a one-letter edit keeps its first letter.
                await quiz.page.keyboard.insertText(`${record.letter}${record.code3}`);
                field = await typingField(quiz);
                assert.equal(field.value, record.letter);

                await tap(quiz, place, 359, 152, touch);
                await quiz.hearLine(`3-letter code, edit. ${question}`);
                // A wrong word, taken back with the keyboard's own backspace
                // (no key event, as Android's keyboards send it), then the right one.
                await quiz.page.keyboard.insertText('Xy');
                await quiz.page.evaluate(() => { document.execCommand('delete'); document.execCommand('delete'); });
                assert.equal((await typingField(quiz)).value, '');
                await quiz.page.keyboard.insertText(record.code3);
                assert.equal((await typingField(quiz)).value, record.code3);
                // Enter as a line break answers, as Return does.
                await quiz.page.evaluate(() => document.activeElement.dispatchEvent(
                    new InputEvent('beforeinput', { inputType: 'insertLineBreak', bubbles: true, cancelable: true })));
                assert.equal(await quiz.hear((line) => line.startsWith('This answer')), correct, question);
                await quiz.shot(`touch-${devices.indexOf(device) + 1}.png`);
                assert.deepEqual(quiz.logged.filter((line) => line.startsWith('page error')), []);
            } finally {
                await quiz.close();
            }
        });
    }

    // Keyboards send Enter as either; the field holds no line for them.
    test('Enter as a line break or a new paragraph answers', async () => {
        const quiz = await openOn(devices[0]);
        try {
            await quiz.started();
            await quiz.press('Enter');
            for (const inputType of ['insertLineBreak', 'insertParagraph']) {
                const question = await quiz.hear((line) => line.startsWith('What are the codes'));
                const record = byCapitals(shipped, question.slice('What are the codes of amino acid '.length, -1));
                await quiz.hearLine(`1-letter code, edit. ${question}`);
                await quiz.page.keyboard.insertText(record.letter);
                await quiz.press('Tab');
                await quiz.hearLine(`3-letter code, edit. ${question}`);
                await quiz.page.keyboard.insertText(record.code3);
                const sent = await quiz.page.evaluate((inputType) => document.activeElement.dispatchEvent(
                    new InputEvent('beforeinput', { inputType, bubbles: true, cancelable: true })), inputType);
                assert.equal(sent, false, `${inputType} went into the field`);
                assert.equal(await quiz.hear((line) => line.startsWith('This answer')), correct,
                             `${inputType}: ${question}`);
                // On to the next question from the action button.
                await quiz.press('Enter');
            }
        } finally {
            await quiz.close();
        }
    });

    test('a tapped menu item is told once', async () => {
        const tablet = devices[1];
        const quiz = await openOn(tablet);
        try {
            await quiz.started();
            const place = await windowInPage(quiz, tablet.deviceScaleFactor);
            await tap(quiz, place, 22, -12, true);
            await quiz.hearLine('Quiz, menu');
            // The first item, just below the menu bar; then Tab, whose line
            // ends what the tap made the region say.
            await tap(quiz, place, 60, 14, true);
            await quiz.hearLine('Amino acid codes (I)');
            await quiz.press('Tab');
            const lines = ['Amino acid codes (I)', ...await quiz.hearUpTo((line) => line.includes(', '))];
            assert.deepEqual(lines.filter((line) => line === 'Amino acid codes (I)'), ['Amino acid codes (I)'],
                             JSON.stringify(lines));
        } finally {
            await quiz.close();
        }
    });
});
