// What a school's server does to the page between two visits: a deploy
// copied file by file, a file cut short, a maintenance page. After one
// visit the student still gets a quiz that starts, online and offline, and
// where nothing was kept, the page's sentence says what failed. No error
// reaches the browser's console uncaught.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { Quiz, byCapitals, correct, launch, shipped, webFolder } from './support.mjs';
import { anotherVersion } from './versions.mjs';

let browser;

before(async () => {
    browser = await launch();
});

after(async () => {
    await browser?.close();
});

// The built folder's files by name, and two other versions of the program.
const built = new Map(readdirSync(webFolder)
    .filter((name) => statSync(path.join(webFolder, name)).isFile())
    .map((name) => [name, readFileSync(path.join(webFolder, name))]));
const relinked = anotherVersion(built.get('tavimo.js'), built.get('tavimo.wasm'), 'import');
const retabled = anotherVersion(built.get('tavimo.js'), built.get('tavimo.wasm'), 'export');
const halfOf = (bytes) => bytes.subarray(0, Math.floor(bytes.length / 2));

const digest = (bytes) => createHash('sha256').update(bytes).digest('hex');
const tags = new WeakMap();
function tagOf(bytes) {
    if (!tags.has(bytes))
        tags.set(bytes, `"${digest(bytes).slice(0, 16)}"`);
    return tags.get(bytes);
}

// The page's folder at /, as a web server sends it: every file with its
// ETag and length, a 304 where the browser's copy is the same. Where
// answer(name, request, response) is set and returns true, it has answered.
function serveFiles() {
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
    const state = { files: new Map(built), answer: null };
    const server = http.createServer((request, response) => {
        const name = new URL(request.url, 'http://here').pathname.slice(1) || 'index.html';
        if (state.answer?.(name, request, response))
            return;
        const bytes = state.files.get(name);
        if (!bytes) {
            response.writeHead(404).end();
            return;
        }
        const tag = tagOf(bytes);
        if (request.headers['if-none-match'] === tag) {
            response.writeHead(304, { ETag: tag }).end();
            return;
        }
        response.writeHead(200, { 'Content-Type': types[path.extname(name)] ?? 'application/octet-stream',
                                  'Content-Length': bytes.length, ETag: tag }).end(bytes);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(Object.assign(state, {
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => {
            server.close();
            server.closeAllConnections();
        },
    }))));
}

// The first half of a file with the whole file's ETag, and the line then
// dropped: with its whole length announced, the browser sees it cut short;
// without, the end of the connection is the end of the file.
const breakingOff = (wanted, announced) => (name, request, response) => {
    if (name !== wanted)
        return false;
    const bytes = built.get(name);
    const length = announced ? `Content-Length: ${bytes.length}\r\n` : '';
    const socket = response.socket;
    socket.write(`HTTP/1.1 200 OK\r\nContent-Type: application/wasm\r\nETag: ${tagOf(bytes)}\r\n${length}` +
                 'Connection: close\r\n\r\n');
    socket.write(halfOf(bytes), () => (announced ? socket.destroy() : socket.end()));
    return true;
};

const backSoon = () => (name, request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html' })
        .end('<!DOCTYPE html><title>Maintenance</title><p>Back soon.</p>');
    return true;
};

const unreachable = (name, request, response) => {
    response.socket.destroy();
    return true;
};

// Files of the page, as the worker's cache names them.
const set = ['', 'tavimo-page.js', 'tavimo-keep.js', 'qtloader.js', 'tavimo.js', 'tavimo.wasm', 'aa.txt'];

// The digests of the kept copies, by name; an unkept file is missing.
function keptDigests(quiz, folderUrl) {
    return quiz.page.evaluate(async ({ folderUrl, names }) => {
        const cache = await caches.open('tavimo');
        const found = {};
        for (const name of names) {
            const copy = await cache.match(folderUrl + name);
            if (copy) {
                const bytes = await copy.arrayBuffer();
                found[name] = [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))]
                    .map((byte) => byte.toString(16).padStart(2, '0')).join('');
            }
        }
        return found;
    }, { folderUrl, names: set });
}

function expectedDigests(files) {
    return Object.fromEntries(set.map((name) => [name, digest(files.get(name || 'index.html'))]));
}

// Once the worker has kept what the visit started with.
async function settled(quiz) {
    await quiz.page.waitForFunction(() => window.tavimoKeep?.kept !== undefined, null, { timeout: 60000 });
    await quiz.page.evaluate(() => Promise.race([window.tavimoKeep.kept, new Promise((resolve, late) =>
        setTimeout(() => late(new Error('the worker kept nothing in 30 s')), 30000))]));
}

// What the page says in its console once it has started on the kept set,
// its address as it was.
const reopened = 'warning: The server\'s copy of Tavimo did not start; this is the one kept from an earlier visit.';

const pageErrors = (quiz) => quiz.logged.filter((line) => line.startsWith('page error:'));

// Starts "Amino acid codes (I)" and answers its first question rightly.
async function answerOneQuestion(quiz) {
    await quiz.started();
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

// A first visit, once it has all been kept.
async function visitOnce(server) {
    const quiz = await Quiz.open(browser, server.url);
    await answerOneQuestion(quiz);
    await settled(quiz);
    assert.deepEqual(await keptDigests(quiz, server.url), expectedDigests(built));
    return quiz;
}

async function offline(quiz, server) {
    server.answer = unreachable;
    await quiz.page.context().setOffline(true);
}

async function online(quiz, server) {
    server.answer = null;
    server.files = new Map(built);
    await quiz.page.context().setOffline(false);
}

describe('after one visit, the server\'s files', () => {
    for (const [what, change, whileBroken] of [
        ['a new glue with the old program', (server) => server.files.set('tavimo.js', retabled.glue)],
        ['the old glue with a new program', (server) => server.files.set('tavimo.wasm', relinked.wasm)],
        ['a program half uploaded', (server) => server.files.set('tavimo.wasm', halfOf(built.get('tavimo.wasm')))],
        ['a program cut short of its Content-Length',
         (server) => { server.answer = breakingOff('tavimo.wasm', true); }],
        ['a program cut short, without a Content-Length',
         (server) => { server.answer = breakingOff('tavimo.wasm', false); }],
        // The server's own page for every file, which the student sees while
        // the server sends it.
        ['a maintenance page', (server) => { server.answer = backSoon(); },
         async (quiz) => {
             await quiz.page.waitForFunction(() => document.body?.textContent.includes('Back soon.'));
             // That page is not ours, nor what the tests listen for there.
             quiz.logged.length = 0;
         }],
    ]) {
        test(`${what}: the kept quiz starts, online and offline, and is still kept`, async () => {
            const server = await serveFiles();
            const quiz = await visitOnce(server);
            try {
                change(server);
                await quiz.reload();
                if (whileBroken) {
                    await whileBroken(quiz);
                } else {
                    await answerOneQuestion(quiz);
                    assert.ok(quiz.logged.includes(reopened), 'not opened on the kept set');
                    assert.equal(new URL(quiz.page.url()).search, '');
                }
                await offline(quiz, server);
                await quiz.reload();
                await answerOneQuestion(quiz);
                // And with the server whole again, which a file cut short
                // under the whole file's ETag would not reach.
                await online(quiz, server);
                await quiz.reload();
                await answerOneQuestion(quiz);
                await settled(quiz);
                assert.deepEqual(await keptDigests(quiz, server.url), expectedDigests(built));
                assert.deepEqual(pageErrors(quiz), []);
            } finally {
                await quiz.close();
                server.close();
            }
        });
    }

    test('a new version deployed whole is kept once it has started', async () => {
        const server = await serveFiles();
        const quiz = await visitOnce(server);
        try {
            server.files.set('tavimo.js', relinked.glue);
            server.files.set('tavimo.wasm', relinked.wasm);
            await quiz.reload();
            await answerOneQuestion(quiz);
            await settled(quiz);
            assert.deepEqual(await keptDigests(quiz, server.url), expectedDigests(server.files));
            await offline(quiz, server);
            await quiz.reload();
            await answerOneQuestion(quiz);
            assert.deepEqual(pageErrors(quiz), []);
        } finally {
            await quiz.close();
            server.close();
        }
    });
});

describe('nothing kept, the page says what failed', () => {
    const damaged = 'Tavimo could not be loaded: its files on the server are incomplete, or not all of one ' +
                    'version (';
    const copyAgain = '). Copy the whole folder to the server again, then reload the page.';
    const noNetwork = 'Tavimo could not be loaded: there is no network, or the server did not answer. ' +
                      'Check the network connection, then reload the page.';
    for (const [what, change, said] of [
        ['a new glue with the old program', (server) => server.files.set('tavimo.js', retabled.glue),
         (text) => text.startsWith(damaged) && text.endsWith(copyAgain)],
        ['the old glue with a new program', (server) => server.files.set('tavimo.wasm', relinked.wasm),
         (text) => text.startsWith(damaged + 'LinkError') && text.endsWith(copyAgain)],
        ['a program half uploaded', (server) => server.files.set('tavimo.wasm', halfOf(built.get('tavimo.wasm'))),
         (text) => text.startsWith(damaged) && text.endsWith(copyAgain)],
        ['a program cut short of its Content-Length',
         (server) => { server.answer = breakingOff('tavimo.wasm', true); }, (text) => text === noNetwork],
    ]) {
        test(what, async () => {
            const server = await serveFiles();
            change(server);
            const quiz = await Quiz.open(browser, server.url);
            try {
                await quiz.page.waitForFunction(() => document.getElementById('status').textContent
                    .startsWith('Tavimo could not'), null, { timeout: 60000 });
                const text = await quiz.status();
                assert.ok(said(text), text);
                assert.equal(await quiz.page.isVisible('#screen'), false);
                assert.deepEqual(pageErrors(quiz), []);
            } finally {
                await quiz.close();
                server.close();
            }
        });
    }
});
