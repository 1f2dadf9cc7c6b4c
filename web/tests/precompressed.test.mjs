// The folder's .br and .gz files, sent as they are by a server that does so
// (nginx's brotli_static and gzip_static, Caddy's precompressed, Apache's
// rewrite rules): the same bytes once decoded, and the same page.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { Quiz, launch, webFolder } from './support.mjs';

const compressed = ['tavimo.wasm', 'tavimo.js', 'qtloader.js'];
const encodings = { br: '.br', gzip: '.gz' };
const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.txt': 'text/plain', '.png': 'image/png', '.svg': 'image/svg+xml',
};

// Serves the folder under /plain/, /gzip/ and /br/: under the last two, a
// file with a sibling of that encoding is sent as that sibling, when the
// browser takes the encoding, with the type of the file it stands for.
function serveEncoded() {
    const sent = [];
    const server = http.createServer((request, response) => {
        const [, how, name] = /^\/(plain|gzip|br)\/([^?]*)/.exec(request.url) ?? [];
        const file = path.join(webFolder, name === '' ? 'index.html' : name ?? '');
        if (!how || !file.startsWith(webFolder + path.sep) || !existsSync(file)) {
            response.writeHead(404).end();
            return;
        }
        const headers = { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
                          'Cache-Control': 'no-store', Vary: 'Accept-Encoding' };
        let body = file;
        const accepted = (request.headers['accept-encoding'] ?? '').split(/\s*,\s*/);
        if (how !== 'plain' && accepted.includes(how) && existsSync(file + encodings[how])) {
            body = file + encodings[how];
            headers['Content-Encoding'] = how;
        }
        sent.push({ how, name: path.basename(file), encoding: headers['Content-Encoding'] ?? 'none' });
        response.writeHead(200, headers).end(readFileSync(body));
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () =>
        resolve({ url: `http://127.0.0.1:${server.address().port}`, sent, close: () => server.close() })));
}

let server;
let browser;

before(async () => {
    server = await serveEncoded();
    browser = await launch();
});

after(async () => {
    await browser?.close();
    server?.close();
});

test('the .br and .gz files hold the files they stand for', () => {
    for (const name of compressed) {
        const original = readFileSync(path.join(webFolder, name));
        const br = readFileSync(path.join(webFolder, name + '.br'));
        const gz = readFileSync(path.join(webFolder, name + '.gz'));
        assert.ok(brotliDecompressSync(br).equals(original), `${name}.br`);
        assert.ok(gunzipSync(gz).equals(original), `${name}.gz`);
        assert.ok(br.length < gz.length && gz.length < original.length, `${name}: ${br.length}, ${gz.length}, ${original.length}`);
    }
});

test('sent as they are, they give the same page', async () => {
    const seen = {};
    for (const how of ['plain', 'gzip', 'br']) {
        const quiz = await Quiz.open(browser, `${server.url}/${how}/`);
        try {
            await quiz.started();
            const picture = await quiz.page.screenshot();
            // The window takes a question.
            await quiz.press('Enter');
            await quiz.hear((line) => line.startsWith('What are the codes'));
            seen[how] = { picture, errors: quiz.logged.filter((line) => line.startsWith('page error')) };
        } finally {
            await quiz.close();
        }
        const encoded = Object.fromEntries(server.sent.filter((request) => request.how === how &&
            compressed.includes(request.name)).map((request) => [request.name, request.encoding]));
        const expected = how === 'plain' ? 'none' : how;
        assert.deepEqual(encoded, Object.fromEntries(compressed.map((name) => [name, expected])));
    }
    for (const how of ['gzip', 'br']) {
        assert.ok(seen[how].picture.equals(seen.plain.picture), `${how}: the page looks otherwise`);
        assert.deepEqual(seen[how].errors, []);
    }
});
