// After one visit the service worker keeps the page, the program and the
// data file: the quiz starts and plays with the network gone, and a changed
// file on the server is taken on the next visit. Where the data file cannot
// be fetched and nothing is kept, the page says so in its own words instead
// of starting the program without it.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, statSync, utimesSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { Quiz, byCapitals, correct, launch, serve, shipped, shippedData, siteWith, webFolder } from './support.mjs';

let browser;

before(async () => {
    browser = await launch();
});

after(async () => {
    await browser?.close();
});

const kept = ['', 'tavimo-page.js', 'tavimo-keep.js', 'qtloader.js', 'tavimo.js', 'tavimo.wasm', 'aa.txt',
              'tavimo.webmanifest', 'tavimo.svg', 'tavimo-32.png'];

// Until the worker's cache holds everything the next visit needs, each
// copy read whole, so that one still being written does not count.
async function waitUntilKept(quiz, folderUrl, folder) {
    const sizes = kept.map((name) => [folderUrl + name, statSync(path.join(folder, name || 'index.html')).size]);
    const whole = async (wanted) => {
        const cache = await caches.open('tavimo');
        for (const [url, size] of wanted) {
            const copy = await cache.match(url);
            if (!copy || (await copy.arrayBuffer().catch(() => null))?.byteLength !== size)
                return false;
        }
        return true;
    };
    // waitForFunction would take the promise itself for true.
    const until = Date.now() + 30000;
    while (!(await quiz.page.evaluate(whole, sizes))) {
        if (Date.now() > until)
            throw new Error('the worker kept not everything in 30 s');
        await quiz.page.waitForTimeout(250);
    }
}

// Starts "Amino acid codes (I)" and answers its first question rightly.
async function answerOneQuestion(quiz) {
    await quiz.press('Enter');
    const told = await quiz.hear((line) => line.startsWith('What are the codes of amino acid '));
    const capitals = told.slice('What are the codes of amino acid '.length, -1);
    const record = byCapitals(shipped, capitals);
    await quiz.hearLine(`1-letter code, edit. ${told}`);
    await quiz.type(record.letter);
    await quiz.press('Tab');
    await quiz.type(record.code3);
    await quiz.press('Enter');
    assert.equal(await quiz.hear((line) => line.startsWith('This answer')), correct);
}

// The first four amino acids: too few for a run, which the program says.
const fourLines = shippedData.split('\n').filter((line) => /^[A-Z] /.test(line)).slice(0, 4).join('\n') + '\n';

// A first visit to the folder, once it has all been kept.
async function visitOnce(folderUrl, folder) {
    const quiz = await Quiz.open(browser, folderUrl);
    await quiz.started();
    await waitUntilKept(quiz, folderUrl, folder);
    return quiz;
}

// The page's folder with the shipped table, on Python's server.
async function servePython() {
    const root = siteWith({ quiz: shippedData });
    const server = await serve(root);
    return { server, folder: path.join(root, 'quiz'), folderUrl: `${server.url}/quiz/` };
}

describe('after one visit', () => {
    test('the quiz starts and plays a question with the network gone', async () => {
        const { server, folder, folderUrl } = await servePython();
        const quiz = await visitOnce(folderUrl, folder);
        try {
            // Offline in the browser, and the server gone as well, for the
            // worker's own fetches.
            server.close();
            await quiz.page.context().setOffline(true);
            await quiz.reload();
            await quiz.started();
            await answerOneQuestion(quiz);
            // Opened in a new tab too, as a student does the next morning.
            const tab = await Quiz.inNewTab(quiz.page.context(), `${folderUrl}index.html`);
            try {
                await tab.started();
                await answerOneQuestion(tab);
            } finally {
                await tab.page.close();
            }
        } finally {
            await quiz.close();
            server.close();
        }
    });

    test('a teacher\'s new aa.txt on the server is used after a reload, and kept', async () => {
        const { server, folder, folderUrl } = await servePython();
        const quiz = await visitOnce(folderUrl, folder);
        try {
            const file = path.join(folder, 'aa.txt');
            writeFileSync(file, fourLines, 'latin1');
            // Later than the kept copy by more than a server's second.
            const later = new Date(Date.now() + 60000);
            utimesSync(file, later, later);
            await quiz.reload();
            await quiz.started();
            const saysFour = async () => {
                await quiz.press('Enter');
                await quiz.hearLine('Tavimo, dialog');
                await quiz.hearLine('The amino acid table holds 4 amino acids, but this quiz needs at least ' +
                                    '20. Check the data file "aa.txt".');
            };
            await saysFour();
            // And kept in place of the first visit's table.
            await settled(quiz);
            server.close();
            await quiz.page.context().setOffline(true);
            await quiz.reload();
            await quiz.started();
            await saysFour();
        } finally {
            await quiz.close();
            server.close();
        }
    });
});

// Once the worker has kept what the visit started with.
async function settled(quiz) {
    await quiz.page.evaluate(() => Promise.race([window.tavimoKeep.kept, new Promise((resolve, late) =>
        setTimeout(() => late(new Error('the worker kept nothing in 30 s')), 30000))]));
}

// The page's folder at /, counting what is asked for, with aa.txt answered
// by failing(response) once that is set; headers go with every 200.
function serveFolder(headers = {}) {
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
    const state = { failing: null, asked: {} };
    const server = http.createServer((request, response) => {
        const name = new URL(request.url, 'http://here').pathname.slice(1) || 'index.html';
        state.asked[name] = (state.asked[name] ?? 0) + 1;
        const file = path.join(webFolder, name);
        if (name === 'aa.txt' && state.failing) {
            state.failing(response);
            return;
        }
        if (!file.startsWith(webFolder + path.sep) || !existsSync(file)) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
                                  ...headers })
            .end(readFileSync(file));
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(Object.assign(state, {
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => {
            server.close();
            server.closeAllConnections();
        },
    }))));
}

test('the first visit downloads the program and its data file once', async () => {
    const server = await serveFolder();
    const quiz = await visitOnce(server.url, webFolder);
    try {
        assert.deepEqual([server.asked['tavimo.wasm'], server.asked['tavimo.js'], server.asked['aa.txt']],
                         [1, 1, 1]);
    } finally {
        await quiz.close();
        server.close();
    }
});

describe('after one visit, the server answers for aa.txt', () => {
    const answerWith = (status) => (response) => response.writeHead(status).end();
    const playsOn = async (quiz) => {
        await quiz.started();
        await answerOneQuestion(quiz);
    };
    for (const [answer, failing, expect] of [
        // As good as no network: the kept table is used.
        ['503', answerWith(503), playsOn],
        ['nothing, ever', () => {}, playsOn],
        // The file is gone from the server, and the program says so.
        ['404', answerWith(404), async (quiz) => {
            await quiz.hearLine('Tavimo, dialog', 60000);
            await quiz.hear((line) => line.startsWith('File not found.'));
        }],
    ]) {
        test(`${answer}`, async () => {
            const server = await serveFolder();
            const quiz = await visitOnce(server.url, webFolder);
            try {
                server.failing = failing;
                await quiz.reload();
                await expect(quiz);
            } finally {
                await quiz.close();
                server.close();
            }
        });
    }
});

// The browser's own cache may still hold the first visit's aa.txt; a server
// that forbids keeping it shows the worker's part alone.
describe('after one visit, aa.txt removed from the server stays dropped offline', () => {
    for (const [kind, headers] of [['any', {}], ['no-store', { 'Cache-Control': 'no-store' }]]) {
        test(`${kind} server`, async () => {
            const server = await serveFolder(headers);
            const quiz = await visitOnce(server.url, webFolder);
            try {
                server.failing = (response) => response.writeHead(404).end();
                await quiz.reload();
                await quiz.hearLine('Tavimo, dialog', 60000);
                await quiz.hear((line) => line.startsWith('File not found.'));
                await settled(quiz);
                server.close();
                await quiz.page.context().setOffline(true);
                await quiz.reload();
                await quiz.waitForStatus('Tavimo cannot start: its amino acid table, aa.txt, could not be ' +
                                         'fetched (there is no network, or the server did not answer). Check ' +
                                         'the network connection, then reload the page.', 60000);
                assert.equal(await quiz.page.isVisible('#screen'), false);
            } finally {
                await quiz.close();
                server.close();
            }
        });
    }
});

const pageErrors = (quiz) => quiz.logged.filter((line) => line.startsWith('page error:'));

describe('nothing kept', () => {
    const tryAgain = 'Check the network connection, then reload the page.';
    for (const [why, answer, reason] of [
        ['no network', (route) => route.abort('internetdisconnected'),
         'there is no network, or the server did not answer'],
        ['a server in trouble', (route) => route.fulfill({ status: 503, body: 'busy' }),
         'the server answered 503 Service Unavailable'],
    ]) {
        test(`the page says that aa.txt could not be fetched: ${why}`, async () => {
            const server = await serve(siteWith({ quiz: shippedData }));
            const quiz = await Quiz.open(browser, `${server.url}/quiz/`, {
                prepare: (context) => context.route('**/aa.txt', answer),
            });
            try {
                await quiz.waitForStatus(`Tavimo cannot start: its amino acid table, aa.txt, could not be ` +
                                         `fetched (${reason}). ${tryAgain}`);
                // The program is loaded, but not started without its file.
                await quiz.page.waitForFunction(() => window.moduleConfig?.asm !== undefined, null,
                                                { timeout: 60000 });
                assert.equal(await quiz.page.evaluate(() => window.moduleConfig.calledRun === true), false);
                assert.equal(await quiz.page.isVisible('#screen'), false);
                assert.deepEqual(await quiz.heard(), []);
                assert.deepEqual(pageErrors(quiz), []);
            } finally {
                await quiz.close();
                server.close();
            }
        });
    }

    test('the page says that the program could not be loaded with no network', async () => {
        const server = await serve(siteWith({ quiz: shippedData }));
        const quiz = await Quiz.open(browser, `${server.url}/quiz/`, {
            prepare: (context) => context.route('**/tavimo.wasm', (route) => route.abort('internetdisconnected')),
        });
        try {
            await quiz.waitForStatus('Tavimo could not be loaded: there is no network, or the server did not ' +
                                     'answer. Check the network connection, then reload the page.');
            assert.equal(await quiz.page.isVisible('#screen'), false);
            // Qt's loader throws as it fails unless the page has handled it.
            assert.deepEqual(pageErrors(quiz), []);
        } finally {
            await quiz.close();
            server.close();
        }
    });
});

test('the page can be installed as an app, with its icons', async () => {
    const server = await serve(siteWith({ quiz: shippedData, other: shippedData }));
    const quiz = await Quiz.open(browser, `${server.url}/quiz/`);
    try {
        await quiz.started();
        const cdp = await quiz.page.context().newCDPSession(quiz.page);
        // Two copies on one site, for two classes, are two apps.
        for (const folder of ['other', 'quiz']) {
            await quiz.page.goto(`${server.url}/${folder}/`);
            assert.equal((await cdp.send('Page.getAppId')).appId, `${server.url}/${folder}/`);
        }
        const manifest = await cdp.send('Page.getAppManifest');
        assert.deepEqual(manifest.errors, []);
        const parsed = JSON.parse(manifest.data);
        assert.equal(parsed.name, 'Tavimo');
        // Every icon the manifest names is served, at the size it says.
        for (const icon of parsed.icons) {
            const response = await quiz.page.request.get(new URL(icon.src, manifest.url).href);
            assert.equal(response.status(), 200, icon.src);
            if (icon.type === 'image/png') {
                const bytes = await response.body();
                const size = `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
                assert.equal(size, icon.sizes, icon.src);
            }
        }
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors.filter((error) => error.errorId !== 'in-incognito'), []);
    } finally {
        await quiz.close();
        server.close();
    }
});
