// A student's visits to the quiz's page over a slow line, in headless
// Chromium: first visits (a new profile), second visits (the profile kept)
// and visits a day later (the profile kept, the browser's clock a day on
// through libfaketime; a second visit through it with the clock where it is
// shows what libfaketime itself costs).
// The line is a pacing proxy in front of the server, so that everything the
// browser fetches, a service worker's fetches too, goes through it:
//   - the first byte of a connection goes one round trip after it opens,
//     every byte each way takes half the round trip;
//   - what the server sends shares one downlink of the given rate, in turns
//     of 16 KiB among the connections that have something to send;
//   - bytes over the wire are what passes it each way: HTTP with its
//     headers, without TCP's and IP's own.
// Three servers stand behind it: Python's http.server as it is (the files
// uncompressed; Last-Modified, If-Modified-Since), and a small server that
// sends the .gz or the .br files as they are, as nginx's gzip_static and
// brotli_static do (Last-Modified and ETag, Vary: Accept-Encoding).
// Usage: node web-network.mjs FOLDER ROUNDS LATENCY_MS MBIT_S...
// Prints JSON, one entry for each visit.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

import { chromium, chromiumArgs, chromiumPath, timeLoad, viewport } from './web-probe.mjs';

const [folder, roundsText, latencyText, ...rateTexts] = process.argv.slice(2);
const rounds = Number(roundsText);
const latency = Number(latencyText);
const rates = rateTexts.map(Number);
const fakeTime = '/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1';

// --- The line ----------------------------------------------------------

class Line {
    constructor(backendPort) {
        this.backendPort = backendPort;
        this.rate = 10e6;
        this.waiting = [];      // connections with something to send, in turn
        this.busyUntil = 0;
        this.sending = false;
        this.reset();
        this.server = net.createServer((client) => this.connect(client));
    }

    reset() {
        this.down = 0;
        this.up = 0;
        this.connections = 0;
        this.lastActive = performance.now();
    }

    listen() {
        return new Promise((resolve) => this.server.listen(0, '127.0.0.1', () => {
            this.port = this.server.address().port;
            resolve(this);
        }));
    }

    connect(client) {
        ++this.connections;
        const connection = { client, queue: [], closed: false };
        client.pause();
        // The handshake: one round trip before the request can go.
        setTimeout(() => {
            if (connection.closed)
                return;
            const backend = net.connect(this.backendPort, '127.0.0.1', () => client.resume());
            connection.backend = backend;
            client.on('data', (bytes) => {
                this.up += bytes.length;
                this.lastActive = performance.now();
                setTimeout(() => backend.write(bytes), latency / 2);
            });
            client.on('end', () => setTimeout(() => backend.end(), latency / 2));
            backend.on('data', (bytes) => this.send(connection, bytes));
            backend.on('end', () => this.send(connection, null));
            backend.on('error', () => client.destroy());
        }, latency);
        const close = () => {
            connection.closed = true;
            connection.queue = [];
            connection.backend?.destroy();
        };
        client.on('close', close);
        client.on('error', close);
    }

    // Queues BYTES (null: the end) for the client of CONNECTION.
    send(connection, bytes) {
        if (connection.closed)
            return;
        if (bytes === null)
            connection.queue.push(null);
        else
            for (let at = 0; at < bytes.length; at += 16384)
                connection.queue.push(bytes.subarray(at, at + 16384));
        if (!this.waiting.includes(connection))
            this.waiting.push(connection);
        this.pump();
    }

    pump() {
        if (this.sending)
            return;
        let connection;
        do
            connection = this.waiting.shift();
        while (connection && connection.queue.length === 0);
        if (!connection)
            return;
        const piece = connection.queue.shift();
        if (connection.queue.length > 0)
            this.waiting.push(connection);
        const deliver = () => {
            if (connection.closed)
                return;
            if (piece === null)
                connection.client.end();
            else
                connection.client.write(piece);
        };
        if (piece === null) {
            setTimeout(deliver, latency / 2);
            this.pump();
            return;
        }
        this.sending = true;
        this.down += piece.length;
        const now = performance.now();
        this.busyUntil = Math.max(this.busyUntil, now) + piece.length * 8 / this.rate * 1000;
        this.lastActive = this.busyUntil;
        setTimeout(() => {
            this.sending = false;
            setTimeout(deliver, latency / 2);
            this.pump();
        }, this.busyUntil - now);
    }

    close() {
        this.server.close();
    }
}

// --- The servers -------------------------------------------------------

// Python's own, as a teacher may start it; each request it logs is noted.
function startPython(requests) {
    return new Promise((resolve, reject) => {
        const server = spawn('/usr/bin/python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                                  '--directory', folder],
                             { stdio: ['ignore', 'pipe', 'pipe'] });
        server.stdout.on('data', (text) => {
            const port = /port (\d+)/.exec(text)?.[1];
            if (port)
                resolve({ port: Number(port), close: () => server.kill() });
        });
        let rest = '';
        server.stderr.on('data', (text) => {
            const lines = (rest + text).split('\n');
            rest = lines.pop();
            for (const line of lines) {
                const [, name, status] = /"GET (\S+) HTTP\/[\d.]+" (\d+)/.exec(line) ?? [];
                if (name)
                    requests.push({ name, status: Number(status) });
            }
        });
        server.on('error', reject);
    });
}

const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.txt': 'text/plain', '.png': 'image/png', '.svg': 'image/svg+xml', '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
};
const suffixes = { gzip: '.gz', br: '.br' };

// Sends a file's .gz or .br sibling as it is when the browser takes that
// encoding, with the type of the file it stands for.
function startEncoded(encoding, requests) {
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        let file = path.join(folder, name.endsWith('/') ? `${name}index.html` : name);
        if (!file.startsWith(folder + path.sep) || !existsSync(file) || !statSync(file).isFile()) {
            requests.push({ name, status: 404 });
            response.writeHead(404).end();
            return;
        }
        const headers = { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
                          Vary: 'Accept-Encoding' };
        const accepted = (request.headers['accept-encoding'] ?? '').split(/\s*,\s*/);
        if (accepted.includes(encoding) && existsSync(file + suffixes[encoding])) {
            file += suffixes[encoding];
            headers['Content-Encoding'] = encoding;
        }
        const { mtime, size } = statSync(file);
        const seconds = Math.floor(mtime.getTime() / 1000);
        headers['Last-Modified'] = new Date(seconds * 1000).toUTCString();
        headers.ETag = `"${seconds.toString(16)}-${size.toString(16)}"`;
        const since = Date.parse(request.headers['if-modified-since'] ?? '');
        const match = request.headers['if-none-match'];
        if (match !== undefined ? match === headers.ETag : since >= seconds * 1000) {
            requests.push({ name, status: 304 });
            delete headers['Content-Type'];
            response.writeHead(304, headers).end();
            return;
        }
        requests.push({ name, status: 200 });
        headers['Content-Length'] = size;
        response.writeHead(200, headers).end(readFileSync(file));
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () =>
        resolve({ port: server.address().port, close: () => server.close() })));
}

// --- The visits ----------------------------------------------------------

const servers = {};
for (const how of ['plain', 'gzip', 'br']) {
    const requests = [];
    const backend = how === 'plain' ? await startPython(requests) : await startEncoded(how, requests);
    servers[how] = { requests, backend, line: await new Line(backend.port).listen() };
}

// Waits until nothing has passed the line for a second, so that what the
// page or its service worker fetch after the first frame is counted too.
async function quiet(line) {
    const end = performance.now() + 120000;
    while (performance.now() < end && performance.now() - line.lastActive < 1000)
        await new Promise((resolve) => setTimeout(resolve, 100));
}

async function visit(how, profile, kind) {
    const { line, requests } = servers[how];
    const env = { ...process.env };
    // libfaketime moves every clock of the browser, the monotonic ones too:
    // leaving those alone made it forty times slower here. It slows the
    // browser even so, by what the same-day visit through it shows.
    if (kind !== 'first' && kind !== 'second')
        Object.assign(env, { LD_PRELOAD: fakeTime, FAKETIME: kind === 'day later' ? '+1d' : '+0' });
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: chromiumPath, headless: true, args: chromiumArgs, viewport, env });
    try {
        const clock = await (await context.newPage()).evaluate(() => Date.now());
        line.reset();
        requests.length = 0;
        const loaded = await timeLoad(context, `http://127.0.0.1:${line.port}/`, 300000);
        const atFrame = line.down;
        const worker = await loaded.page.evaluate(() => navigator.serviceWorker?.controller !== null &&
                                                        navigator.serviceWorker?.controller !== undefined);
        await quiet(line);
        const statuses = {};
        for (const { status } of requests)
            statuses[status] = (statuses[status] ?? 0) + 1;
        return { frame: loaded.frame, compiled: loaded.compiled, instantiated: loaded.instantiated,
                 down: line.down, up: line.up, downAtFrame: atFrame, connections: line.connections,
                 statuses, requests: [...requests], controlled: worker,
                 clockAhead: Math.round((clock - Date.now()) / 3600000) };
    } finally {
        await context.close();
    }
}

const visits = [];
for (const rate of rates) {
    for (const how of Object.keys(servers))
        servers[how].line.rate = rate * 1e6;
    for (let round = 0; round < rounds; ++round) {
        // The order reversed from round to round, as in the other benchmark.
        const order = round % 2 ? ['br', 'gzip', 'plain'] : ['plain', 'gzip', 'br'];
        for (const how of order) {
            const profile = mkdtempSync(path.join(os.tmpdir(), 'tavimo-visit-'));
            try {
                for (const kind of ['first', 'second', 'second, faked clock', 'day later']) {
                    const measured = await visit(how, profile, kind);
                    visits.push({ rate, how, round, kind, ...measured });
                    process.stderr.write(`${rate} Mbit/s, ${how}, round ${round + 1}, ${kind}: `
                        + `${Math.round(measured.frame)} ms, ${measured.down} bytes\n`);
                }
            } finally {
                rmSync(profile, { recursive: true, force: true });
            }
        }
    }
}
for (const { backend, line } of Object.values(servers)) {
    line.close();
    backend.close();
}
console.log(JSON.stringify({ latency, rounds, visits }));
