// The kinds that no whole run plays: one question of each answered from the
// keyboard, and one with the mouse alone, the kind chosen from the menu by
// the mouse too. The answer comes from the data file, and the verdict must
// say it is right.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { Quiz, byCapitals, correct, decodePng, launch, longestWhiteRun, serve, shipped, shippedData,
         siteWith, windowRectangle, words } from './support.mjs';

let server;
let browser;
let quiz;
let origin; // the client area's top left corner in the page
// Page pixels per design pixel: the layout's 120 ppi drawn at the page's 96.
const design = 96 / 120;

before(async () => {
    server = await serve(siteWith({ quiz: shippedData }));
    browser = await launch();
    quiz = await Quiz.open(browser, `${server.url}/quiz/`);
    await quiz.started();
    // The verdict line's inside begins one pixel into its frame at (10, 192).
    const image = decodePng(await quiz.page.screenshot());
    const line = longestWhiteRun(image, windowRectangle(image).width - 8);
    origin = { x: line.left - 1 - 10 * design, y: line.y - 1 - 192 * design };
});

after(async () => {
    await quiz?.close();
    await browser?.close();
    server?.close();
});

// The captions of the size question's options, by the size word.
const sizeOption = (size) => (size.endsWith('small') ? '(very) small' : size.endsWith('large') ? '(very) large' : 'medium');

const families = {
    'Polarity': words.polarity,
    'Charge': words.charge,
    'Polarity/Charge': words.polarityCharge,
    'Hydropathy': words.hydropathy,
};

// What is right for a question: a name, a typed text, an option's caption,
// or which of the four boxes to tick (by name).
function answerTo(question) {
    let found;
    if ((found = /^Which amino acid is coded by the letter (.)\?$/.exec(question)))
        return { name: shipped.get(found[1]).name };
    if ((found = /^Which amino acid has the formula (.*)\?$/.exec(question))) {
        const record = [...shipped.values()].find((r) => r.formula === found[1] || r.structFormula === found[1]);
        return { name: record.name };
    }
    if ((found = /^What is the formula of amino acid (.*)\?$/.exec(question)))
        return { typed: byCapitals(shipped, found[1]).formula };
    if ((found = /^What is the size of (.*)\?$/.exec(question)))
        return { option: sizeOption(byCapitals(shipped, found[1]).size) };
    if ((found = /^What is the molecular weight of (.*)\?$/.exec(question)))
        return { option: words.weight(byCapitals(shipped, found[1])) };
    if ((found = /^Which side-chain structure class (.*) belongs to\?$/.exec(question)))
        return { option: words.sideChain(byCapitals(shipped, found[1])) };
    if ((found = /^What is the polarity\/charge of (.*)\?$/.exec(question)))
        return { option: words.polarityCharge(byCapitals(shipped, found[1])) };
    if ((found = /^What is the hydropathy of (.*)\?$/.exec(question)))
        return { option: words.hydropathy(byCapitals(shipped, found[1])) };
    if ((found = /^(.*): Which of these amino acids are (.*)\?$/.exec(question))) {
        const wordOf = families[found[1]];
        return { ticked: (name) => wordOf([...shipped.values()].find((r) => r.name === name)) === found[2] };
    }
    throw new Error(`a question of no known kind: ${question}`);
}

// The kinds, with where their options may stand: right of the first by the
// code's offsets, the boxes at their lefts (design pixels).
const kinds = [
    { item: 'Amino acid codes (II)', instruction: 'Find amino acid name by code.' },
    { item: 'Formulas (I)', instruction: 'Find amino acid name by formula.' },
    { item: 'Formulas (II)', instruction: 'Find amino acid formula.' },
    { item: 'Size and weight', instruction: 'Find amino acid size or molecular weight.', offsets: [0, 130, 144, 263] },
    { item: 'Side-chain structure', instruction: "Find structure of amino acid's side-chain.", offsets: [0, 130, 263, 382] },
    { item: 'Properties (I)', instruction: "Find amino acid's properties.", offsets: [0, 130, 160, 263, 315, 453] },
    { item: 'Properties (II)', instruction: 'Find amino acids with given property.', lefts: [10, 161, 312, 463] },
];
const menuItems = ['Amino acid codes (I)', 'Amino acid codes (II)', 'Formulas (I)', 'Formulas (II)',
                   'Formulas (III)', 'Size and weight', 'Side-chain structure', 'Properties (I)',
                   'Properties (II)', 'Nutritive requirement', 'Exit'];

// A question as told, without the options told after it.
const questionIn = (line) => /^([^,?]*\?)( .*\.)?$/.exec(line)?.[1];
const isQuestion = (line) => questionIn(line) !== undefined;

// --- From the keyboard -------------------------------------------------------

// Tabs on until a control of the kind has the focus; returns what was told.
async function tabTo(kind) {
    for (let tabs = 0; tabs < 8; ++tabs) {
        await quiz.press('Tab');
        const told = await quiz.hear((line) => line.includes(', ') && !isQuestion(line));
        if (told.includes(kind))
            return told;
    }
    throw new Error(`Tab reaches no${kind}`);
}

async function chooseByKeyboard(item) {
    await quiz.press('Alt+q');
    await quiz.hearLine('Amino acid codes (I)');
    // Down past the items before it; the disabled one is passed over.
    for (const passed of menuItems.slice(1, menuItems.indexOf(item) + 1).filter((i) => i !== 'Formulas (III)')) {
        await quiz.press('ArrowDown');
        await quiz.hearLine(passed);
    }
    await quiz.press('Enter');
}

async function answerByKeyboard(question, answer) {
    if (answer.typed !== undefined) {
        await quiz.type(answer.typed);
    } else if (answer.name !== undefined) {
        // The closed list: each arrow chooses the next name, which is told.
        let name = (await tabTo(', combo box, ')).split(', ')[2].split('.')[0];
        while (name !== answer.name) {
            await quiz.press('ArrowDown');
            name = await quiz.hear(() => true);
        }
    } else if (answer.option !== undefined) {
        let caption = (await tabTo(', radio button, ')).split(', ')[0];
        while (caption !== answer.option) {
            await quiz.press('ArrowRight');
            caption = (await quiz.hear((line) => line.includes(', radio button, '))).split(', ')[0];
        }
        await quiz.press('Space');
    } else {
        for (let box = 0; box < 4; ++box) {
            await quiz.press('Tab');
            const name = (await quiz.hear((line) => line.includes(', check box, '))).split(', ')[0];
            if (answer.ticked(name)) {
                await quiz.press('Space');
                await quiz.hearLine('checked');
            }
        }
    }
    await quiz.press('Enter');
}

// --- With the mouse ----------------------------------------------------------

// A point of the client area, in design pixels.
const at = (x, y) => [origin.x + x * design, origin.y + y * design];
// A point of an option, its offset right of the first's.
const atOption = (offset) => at(18 + offset, 151);

// Moves down from a point until the item is told as hovered, and clicks it.
async function clickTold(x, yFrom, yTo, text) {
    for (let y = yFrom; y <= yTo; y += 4) {
        await quiz.page.mouse.move(x, y);
        if ((await quiz.heard()).includes(text)) {
            await quiz.page.mouse.click(x, y);
            return;
        }
    }
    throw new Error(`no ${text} between ${yFrom} and ${yTo}`);
}

async function chooseByMouse(item) {
    await quiz.page.mouse.click(...at(22, -12));
    await quiz.hearLine('Quiz, menu');
    const [x, y] = at(60, 0);
    await clickTold(x, y, y + 400, item);
}

async function answerByMouse(question, kind, answer) {
    if (answer.typed !== undefined) {
        await quiz.page.mouse.click(...at(100, 152));
        await quiz.type(answer.typed);
    } else if (answer.name !== undefined) {
        await quiz.page.mouse.click(...at(100, 152));
        const [x, y] = at(100, 152);
        // The open list lies over the closed one, above and below it.
        await clickTold(x, Math.max(0, y - 480), y + 480, answer.name);
    } else if (answer.option !== undefined) {
        // Clicked one after the other until the right one has the focus; a
        // left where no option stands this time gets no answer.
        for (const offset of kind.offsets) {
            await quiz.page.mouse.click(...atOption(offset));
            const focused = await quiz.hear((line) => line.includes(', radio button, '), 1500).catch(() => '');
            if (focused.startsWith(`${answer.option}, `)) {
                await quiz.hearLine('checked');
                break;
            }
        }
    } else {
        for (const left of kind.lefts) {
            await quiz.page.mouse.click(...at(left + 8, 151));
            const name = (await quiz.hear((line) => line.includes(', check box, '))).split(', ')[0];
            await quiz.hearLine('checked');
            if (!answer.ticked(name)) {
                await quiz.page.mouse.click(...at(left + 8, 151));
                await quiz.hearLine('not checked');
            }
        }
    }
    // The action button.
    await quiz.page.mouse.click(...at(565, 254));
}

for (const kind of kinds) {
    test(`"${kind.item}": a question from the keyboard, one with the mouse`, async () => {
        await chooseByKeyboard(kind.item);
        await quiz.press('Enter');
        let question = questionIn(await quiz.hear(isQuestion));
        await answerByKeyboard(question, answerTo(question));
        assert.equal(await quiz.hear((line) => line.startsWith('This answer')), correct, question);

        await chooseByMouse(kind.item);
        await quiz.page.mouse.click(...at(565, 254));
        question = questionIn(await quiz.hear(isQuestion));
        await answerByMouse(question, kind, answerTo(question));
        assert.equal(await quiz.hear((line) => line.startsWith('This answer')), correct, question);
        await quiz.shot(`kind-${kinds.indexOf(kind) + 2}.png`);
    });
}
