// The menus in the page: Alt+Q, Alt+H and F10 open them from the keys, as on
// the desktop, from their first item, and their titles are "Quiz" and "Help".
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { Quiz, servedSite, shippedData } from './support.mjs';

const site = servedSite({ quiz: shippedData });

describe('the menus', () => {
    for (const [key, menu, firstItem, nextMenu] of [
        ['Alt+q', 'Quiz', 'Amino acid codes (I)', 'Help'],
        ['Alt+h', 'Help', 'About', 'Quiz'],
        ['F10', 'Quiz', 'Amino acid codes (I)', 'Help'],
    ]) {
        test(`${key} opens ${menu} at its first item, and Right the other menu`, async () => {
            const quiz = await Quiz.open(site.browser, `${site.url}/quiz/`);
            try {
                await quiz.started();
                await quiz.press(key);
                const lines = await quiz.hearUpTo((line) => line === firstItem);
                assert.deepEqual(lines.slice(-2), [`${menu}, menu`, firstItem]);
                await quiz.shot(`menu-${key.replace('+', '-')}.png`);
                await quiz.press('ArrowRight');
                await quiz.hearLine(`${nextMenu}, menu`);
                // The first closes the menu, the second leaves the menu bar.
                await quiz.press('Escape');
                await quiz.press('Escape');
                await quiz.hearLine('Start, button');
            } finally {
                await quiz.close();
            }
        });
    }
});
