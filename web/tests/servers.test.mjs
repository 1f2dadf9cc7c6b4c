// The folder on Debian's own web servers, nginx, Apache and Caddy, each
// configured as the README's "Web" says (its configuration read from there),
// run on a free port with its files in a temporary folder: each compressed
// file goes to the client that takes it, the program as application/wasm,
// every reply with Vary, a 304 for every file on a revisit, and the page
// starts, answers a question and starts again offline after one visit.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { chmodSync, cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { Quiz, byCapitals, correct, launch, shipped, top, webFolder } from './support.mjs';

let browser;

before(async () => {
    browser = await launch();
});

after(async () => {
    await browser?.close();
});

// The README's block of that language, in its "Web" section.
function readmeBlock(language) {
    const readme = readFileSync(path.join(top, 'README.md'), 'utf8');
    const web = readme.slice(readme.indexOf('\n## Web\n'));
    const found = new RegExp('```' + language + '\\n([\\s\\S]*?)\\n\\s*```').exec(web);
    if (!found)
        throw new Error(`no ${language} block in the README's "Web"`);
    // Indented under a list item there.
    const lines = found[1].split('\n');
    const indent = Math.min(...lines.filter((line) => line.trim()).map((line) => /^ */.exec(line)[0].length));
    return lines.map((line) => line.slice(indent)).join('\n');
}

function freePort() {
    return new Promise((resolve, reject) => {
        const probe = net.createServer().listen(0, '127.0.0.1', () => {
            const { port } = probe.address();
            probe.close(() => resolve(port));
        });
        probe.on('error', reject);
    });
}

// The README's document root and its folder under it.
const documentRoot = '/var/www/html';
const folderName = 'tavimo';
// Run as root, the servers serve as nobody.
const asRoot = process.getuid?.() === 0;

const servers = {
    nginx(root, port, scratch) {
        const site = readmeBlock('nginx').replaceAll(documentRoot, root).replace(/listen 80;/, `listen 127.0.0.1:${port};`);
        writeFileSync(path.join(scratch, 'nginx.conf'), [
            'load_module /usr/lib/nginx/modules/ngx_http_brotli_static_module.so;',
            asRoot ? 'user nobody nogroup;' : '',
            'daemon off;',
            'worker_processes 1;',
            `pid ${scratch}/nginx.pid;`,
            `error_log ${scratch}/error.log;`,
            'events {}',
            'http {',
            '    include /etc/nginx/mime.types;',
            '    default_type application/octet-stream;',
            '    access_log off;',
            ...['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi'].map((what) =>
                `    ${what}_temp_path ${scratch}/${what};`),
            site,
            '}',
        ].join('\n'));
        return ['/usr/sbin/nginx', ['-e', `${scratch}/error.log`, '-p', scratch, '-c', `${scratch}/nginx.conf`]];
    },

    apache(root, port, scratch) {
        const modules = ['mpm_event', 'authz_core', 'mime', 'dir', 'env', 'filter', 'deflate', 'rewrite', 'headers'];
        writeFileSync(path.join(scratch, 'apache2.conf'), [
            ...modules.map((name) => `LoadModule ${name}_module /usr/lib/apache2/modules/mod_${name}.so`),
            `ServerRoot ${scratch}`,
            'ServerName 127.0.0.1',
            `Listen 127.0.0.1:${port}`,
            `PidFile ${scratch}/apache2.pid`,
            `DefaultRuntimeDir ${scratch}`,
            `Mutex file:${scratch} default`,
            `ErrorLog ${scratch}/error.log`,
            asRoot ? 'User nobody\nGroup nogroup' : '',
            // As Debian has them enabled.
            'Include /etc/apache2/mods-available/mime.conf',
            'Include /etc/apache2/mods-available/deflate.conf',
            'DirectoryIndex index.html',
            `DocumentRoot ${root}`,
            '<Directory />\n    AllowOverride None\n    Require all denied\n</Directory>',
            `<Directory ${root}>\n    AllowOverride None\n    Require all granted\n</Directory>`,
            readmeBlock('apache').replaceAll(documentRoot, root),
        ].join('\n'));
        return ['/usr/sbin/apache2', ['-f', `${scratch}/apache2.conf`, '-DFOREGROUND']];
    },

    caddy(root, port, scratch) {
        const site = readmeBlock('caddy').replaceAll(documentRoot, root).replace(/^:80 /m, `http://127.0.0.1:${port} `);
        writeFileSync(path.join(scratch, 'Caddyfile'),
                      `{\n    admin off\n    auto_https off\n}\n${site}\n`);
        return ['/usr/bin/caddy', ['run', '--adapter', 'caddyfile', '--config', `${scratch}/Caddyfile`]];
    },
};

// One of the servers above on a free port, serving a copy of the folder,
// until it answers.
async function start(name) {
    const scratch = mkdtempSync(path.join(tmpdir(), `tavimo-${name}-`));
    const root = path.join(scratch, 'root');
    mkdirSync(root);
    cpSync(webFolder, path.join(root, folderName), { recursive: true });
    chmodSync(scratch, 0o755);
    for (const what of ['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi'])
        mkdirSync(path.join(scratch, what));
    const port = await freePort();
    const [program, args] = servers[name](root, port, scratch);
    const child = spawn(program, args, {
        stdio: ['ignore', 'ignore', 'pipe'],
        env: { ...process.env, HOME: scratch, XDG_DATA_HOME: scratch, XDG_CONFIG_HOME: scratch },
    });
    let said = '';
    child.stderr.on('data', (chunk) => { said += chunk; });
    const url = `http://127.0.0.1:${port}/${folderName}/`;
    for (const until = Date.now() + 20000; ;) {
        if (child.exitCode !== null)
            throw new Error(`${name} ended with ${child.exitCode}: ${said}${readLog(scratch)}`);
        const answered = await get(url).then(() => true, () => false);
        if (answered)
            break;
        if (Date.now() > until)
            throw new Error(`${name} did not answer in 20 s: ${said}`);
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return {
        url,
        folder: path.join(root, folderName),
        stop() {
            child.kill();
            return new Promise((resolve) => (child.exitCode !== null ? resolve() : child.on('exit', resolve)));
        },
        remove: () => rmSync(scratch, { recursive: true, force: true }),
    };
}

function readLog(scratch) {
    try {
        return readFileSync(path.join(scratch, 'error.log'), 'utf8');
    } catch {
        return '';
    }
}

// A GET with these headers: status, headers and the body as sent.
function get(url, headers = {}) {
    return new Promise((resolve, reject) => {
        http.get(url, { headers, agent: false }, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                                body: Buffer.concat(chunks) }));
            response.on('error', reject);
        }).on('error', reject);
    });
}

const varies = (headers) => (headers.vary ?? '').split(',').map((word) => word.trim().toLowerCase())
    .includes('accept-encoding');

// What a browser asks for, and the files of the page.
const browsers = 'gzip, deflate, br';
const pageFiles = ['', 'tavimo-page.js', 'tavimo-keep.js', 'tavimo-sw.js', 'qtloader.js', 'tavimo.js',
                   'tavimo.wasm', 'aa.txt', 'tavimo.webmanifest', 'tavimo.svg', 'tavimo-32.png'];

async function answerOneQuestion(quiz) {
    await quiz.started();
    await quiz.press('Enter');
    const told = await quiz.hear((line) => line.startsWith('What are the codes of amino acid '));
    const record = byCapitals(shipped, told.slice('What are the codes of amino acid '.length, -1));
    await quiz.hearLine(`1-letter code, edit. ${told}`);
    await quiz.type(record.letter);
    await quiz.press('Tab');
    await quiz.type(record.code3);
    await quiz.press('Enter');
    assert.equal(await quiz.hear((line) => line.startsWith('This answer')), correct);
}

for (const name of Object.keys(servers)) {
    describe(name, () => {
        let server;
        before(async () => {
            server = await start(name);
        });
        after(async () => {
            await server?.stop();
            server?.remove();
        });

        test('each compressed file goes to the client that takes it', async () => {
            for (const file of ['tavimo.wasm', 'tavimo.js', 'qtloader.js']) {
                const plain = readFileSync(path.join(server.folder, file));
                for (const [accepted, encoding, suffix] of [
                    [browsers, 'br', '.br'],
                    ['br', 'br', '.br'],
                    ['gzip', 'gzip', '.gz'],
                    ['gzip, br;q=0', 'gzip', '.gz'],
                    ['identity', undefined, ''],
                    [null, undefined, ''],
                ]) {
                    const reply = await get(server.url + file, accepted === null ? {} : { 'Accept-Encoding': accepted });
                    const what = `${file} for ${JSON.stringify(accepted)}`;
                    assert.equal(reply.status, 200, what);
                    assert.equal(reply.headers['content-encoding'], encoding, what);
                    assert.ok(reply.body.equals(suffix ? readFileSync(path.join(server.folder, file + suffix)) : plain),
                              `${what}: not the bytes of ${file}${suffix}`);
                    assert.ok(varies(reply.headers), `${what}: Vary is ${reply.headers.vary}`);
                    const type = reply.headers['content-type'].split(';')[0];
                    if (file.endsWith('.wasm'))
                        assert.equal(type, 'application/wasm', what);
                    else
                        assert.match(type, /^(text|application)\/javascript$/, what);
                    assert.equal(reply.headers['content-language'], undefined, what);
                }
            }
        });

        test('every file of the page says Vary, and costs a 304 on a revisit', async () => {
            for (const file of pageFiles)
                for (const accepted of [browsers, 'identity']) {
                    const what = `${file || 'the folder'} for ${accepted}`;
                    const first = await get(server.url + file, { 'Accept-Encoding': accepted });
                    assert.equal(first.status, 200, what);
                    assert.ok(varies(first.headers), `${what}: Vary is ${first.headers.vary}`);
                    const validators = { 'Accept-Encoding': accepted };
                    if (first.headers.etag)
                        validators['If-None-Match'] = first.headers.etag;
                    if (first.headers['last-modified'])
                        validators['If-Modified-Since'] = first.headers['last-modified'];
                    const again = await get(server.url + file, validators);
                    assert.equal(again.status, 304, `${what} again, with ${JSON.stringify(validators)}`);
                }
        });

        test('the page starts, and again offline after one visit', async () => {
            const quiz = await Quiz.open(browser, server.url);
            try {
                await answerOneQuestion(quiz);
                await quiz.page.evaluate(() => Promise.race([window.tavimoKeep.kept, new Promise((resolve, late) =>
                    setTimeout(() => late(new Error('the worker kept nothing in 30 s')), 30000))]));
                await server.stop();
                await quiz.page.context().setOffline(true);
                await quiz.reload();
                await answerOneQuestion(quiz);
                assert.deepEqual(quiz.logged.filter((line) => line.startsWith('page error:')), []);
            } finally {
                await quiz.close();
            }
        });
    });
}
