// Whole runs played from the keyboard alone, as a student who cannot see
// the window plays them: each question and each verdict as the live region
// says it, the answers taken from the data file, and the end-of-run dialog.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { Quiz, byCapitals, correct, servedSite, shipped, shippedData, words, wrongSaying } from './support.mjs';

const site = servedSite({ quiz: shippedData });

// Every fifth answer is given wrong on purpose.
const answersWrong = (question) => question % 5 === 0;

// The question's words after a prefix and before a suffix.
function between(line, prefix, suffix) {
    assert.ok(line.startsWith(prefix) && line.endsWith(suffix), `not a question: ${line}`);
    return line.slice(prefix.length, line.length - suffix.length);
}

async function expectEndOfRun(quiz, rightAnswers) {
    await quiz.hearLine('End of quiz, dialog');
    await quiz.hearLine(`All 20 questions of this quiz are done. You answered ${rightAnswers} ` +
                        `questions correctly. That is a score of ${rightAnswers * 5}%.`);
    await quiz.hearLine('OK, button');
}

// Opens the Quiz menu with Alt+Q and goes down to the item.
async function chooseKind(quiz, item) {
    await quiz.press('Alt+q');
    const lines = await quiz.hearUpTo((line) => line === 'Amino acid codes (I)');
    assert.deepEqual(lines.slice(-2), ['Quiz, menu', 'Amino acid codes (I)']);
    const heardItems = ['Amino acid codes (I)'];
    while (heardItems[heardItems.length - 1] !== item) {
        assert.ok(heardItems.length < 12, `no ${item} among ${JSON.stringify(heardItems)}`);
        await quiz.press('ArrowDown');
        heardItems.push(await quiz.hear(() => true));
    }
    await quiz.press('Enter');
    return heardItems;
}

test('a whole run of "Amino acid codes (I)" from the keyboard', async () => {
    const quiz = await Quiz.open(site.browser, `${site.url}/quiz/`);
    try {
        await quiz.started();
        const asked = new Set();
        let rightAnswers = 0;
        await quiz.press('Enter');
        for (let question = 1; question <= 20; ++question) {
            // The question, then the edit that takes the focus, which carries it.
            const told = await quiz.hear((line) => line.startsWith('What are the codes'));
            const record = byCapitals(shipped, between(told, 'What are the codes of amino acid ', '?'));
            asked.add(record.letter);
            await quiz.hearLine(`1-letter code, edit. ${told}`);
            const wrong = answersWrong(question);
            await quiz.type(wrong ? (record.letter === 'A' ? 'C' : 'A') : record.letter);
            await quiz.press('Tab');
            await quiz.hearLine(`3-letter code, edit. ${told}`);
            await quiz.type(record.code3);
            await quiz.press('Enter');
            const verdict = await quiz.hear((line) => line.startsWith('This answer'));
            assert.equal(verdict, wrong ? wrongSaying(`${record.letter} ; ${record.code3}`) : correct);
            rightAnswers += wrong ? 0 : 1;
            if (question < 20)
                await quiz.press('Enter');
        }
        assert.equal(asked.size, 20);
        // Twenty Tabs later the keys still go to the program.
        assert.ok(await quiz.focusInProgram());
        await expectEndOfRun(quiz, rightAnswers);
        await quiz.shot('end-of-run.png');
        // OK closes it, the focus is back where it was, and the keys reach
        // the window again: a new run.
        await quiz.press('Enter');
        await quiz.hear((line) => line.startsWith('3-letter code, edit, '));
        await chooseKind(quiz, 'Amino acid codes (I)');
        await quiz.press('Enter');
        await quiz.hear((line) => line.startsWith('What are the codes'));
    } finally {
        await quiz.close();
    }
});

test('a whole run of "Nutritive requirement" from the keyboard', async () => {
    const quiz = await Quiz.open(site.browser, `${site.url}/quiz/`);
    try {
        await quiz.started();
        // The arrows pass over the item that cannot be chosen.
        const items = await chooseKind(quiz, 'Nutritive requirement');
        assert.deepEqual(items, ['Amino acid codes (I)', 'Amino acid codes (II)', 'Formulas (I)', 'Formulas (II)',
                                 'Size and weight', 'Side-chain structure', 'Properties (I)', 'Properties (II)',
                                 'Nutritive requirement']);
        const options = ['non-essential', 'semi-essential', 'essential'];
        const asked = new Set();
        let rightAnswers = 0;
        await quiz.press('Enter');
        for (let question = 1; question <= 20; ++question) {
            let at = null; // the option with the focus
            const told = await quiz.hear((line) => line.startsWith('What is the nutritive'));
            // The options are told after the question.
            const asking = told.slice(0, told.indexOf('?') + 1);
            assert.equal(told, `${asking} ${options.join(', ')}.`);
            const record = byCapitals(shipped, between(asking, 'What is the nutritive requirement of ', ' for humans?'));
            asked.add(record.letter);
            const wrong = answersWrong(question);
            const answer = wrong
                ? options.find((option) => option !== words.requirement(record))
                : words.requirement(record);
            // Tab reaches the options; the arrows move along them and choose.
            // Each question leaves the focus on the button.
            if (at === null) {
                await quiz.press('Tab');
                const focused = await quiz.hear((line) => line.includes(', radio button, '));
                assert.equal(focused, `${options[0]}, radio button, not checked. ${told}`);
                at = 0;
            }
            const target = options.indexOf(answer);
            if (target === at) {
                await quiz.press('Space');
                await quiz.hearLine('checked');
            }
            for (; at !== target; at += Math.sign(target - at)) {
                await quiz.press(target > at ? 'ArrowDown' : 'ArrowUp');
                const next = at + Math.sign(target - at);
                await quiz.hearLine(`${options[next]}, radio button, not checked. ${told}`);
                await quiz.hearLine('checked');
            }
            await quiz.press('Enter');
            const verdict = await quiz.hear((line) => line.startsWith('This answer'));
            assert.equal(verdict, wrong ? wrongSaying(words.requirement(record)) : correct);
            rightAnswers += wrong ? 0 : 1;
            // Back to the button, where Return moves on, as after a typed answer.
            if (question < 20)
                await quiz.press('Enter');
        }
        assert.equal(asked.size, 20);
        assert.ok(await quiz.focusInProgram());
        await expectEndOfRun(quiz, rightAnswers);
    } finally {
        await quiz.close();
    }
});
