// What the live region says after each question of "Side-chain structure",
// played from the keys with nothing but Return and the arrows: the question
// with its four options, where the focus is, and the option the arrows from
// the action button select.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { Quiz, byCapitals, correct, servedSite, shipped, shippedData, words, wrongSaying } from './support.mjs';

const site = servedSite({ quiz: shippedData });

// The question and the options told after it.
function parse(told) {
    const found = /^Which side-chain structure class (.+) belongs to\? (.+)\.$/.exec(told);
    assert.ok(found, `no question with its options: ${told}`);
    return { record: byCapitals(shipped, found[1]), options: found[2].split(', ') };
}

const classes = ['aliphatic', 'aromatic', 'cyclic', 'sulfuric', 'acidic', 'basic', 'neutral'];

test('"Side-chain structure": the options after each question, and the arrows from the button', async () => {
    const quiz = await Quiz.open(site.browser, `${site.url}/quiz/`);
    try {
        await quiz.started();
        await quiz.press('Alt+q');
        await quiz.hearLine('Amino acid codes (I)');
        for (let down = 0; down < 5; ++down)
            await quiz.press('ArrowDown');
        await quiz.hearLine('Side-chain structure');
        await quiz.press('Enter');

        // Start: the focus stays on the button, and the question is told
        // with the four options as the window shows them.
        await quiz.press('Enter');
        let told = await quiz.hear((line) => line.startsWith('Which side-chain'));
        let { record, options } = parse(told);
        assert.equal(options.length, 4);
        assert.equal(new Set(options).size, 4);
        for (const option of options)
            assert.ok(classes.includes(option), `not a class: ${option}`);
        assert.ok(options.slice(0, 3).includes(words.sideChain(record)), told);

        // Down from the button selects the first option.
        await quiz.press('ArrowDown');
        await quiz.hearLine(`${options[0]}, radio button, not checked. ${told}`);
        await quiz.hearLine('checked');
        await quiz.press('Enter');
        const right = words.sideChain(record);
        assert.equal(await quiz.hear((line) => line.startsWith('This answer')),
                     options[0] === right ? correct : wrongSaying(right));

        // The next question takes the focus from that option, now unchecked
        // under a new caption, to the button, which is read with the
        // question and its options.
        await quiz.press('Enter');
        const lines = await quiz.hearUpTo((line) => line.startsWith('Answer, button'));
        told = lines.find((line) => line.startsWith('Which side-chain'));
        assert.ok(told, JSON.stringify(lines));
        assert.equal(lines[lines.length - 1], `Answer, button. ${told}`);
        assert.ok(!lines.some((line) => line.includes('radio button')), JSON.stringify(lines));
        ({ record, options } = parse(told));

        // Left from the button selects the last option.
        await quiz.press('ArrowLeft');
        await quiz.hearLine(`${options[3]}, radio button, not checked. ${told}`);
        await quiz.hearLine('checked');
        await quiz.press('Enter');
        assert.equal(await quiz.hear((line) => line.startsWith('This answer')), wrongSaying(words.sideChain(record)));
    } finally {
        await quiz.close();
    }
});
