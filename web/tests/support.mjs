// What the browser tests share: the page's folder served on 127.0.0.1 by a
// plain static server, the browser (Debian's Chromium or Firefox ESR driven
// by Playwright, or WebKitGTK over WebDriver, as TAVIMO_WEB_BROWSER says),
// what the page's live region says, and the data file read as the program
// reads it.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, mkdirSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { inflateSync } from 'node:zlib';

import { chromium, firefox } from 'playwright-core';

import { launchWebKit } from './webkit.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
export const top = path.resolve(here, '../..');
export const webFolder = process.env.TAVIMO_WEB_FOLDER || path.join(top, 'build-web/Tavimo-web');
export const shotsFolder = process.env.TAVIMO_WEB_SHOTS || path.join(top, 'build-web/screenshots');
export const shippedData = readFileSync(path.join(top, 'data/aa.txt'), 'latin1');

// --- The data file ------------------------------------------------------

// The records of a data file by letter, in the columns the program reads.
export function aminoAcids(text) {
    const table = new Map();
    for (const line of text.split(/\r\n|\n|\r/)) {
        if (line.length === 0 || !/^[A-Z]$/.test(line[0]))
            continue;
        const field = (first, last) => line.slice(first - 1, last).trim();
        const column = (position) => line[position - 1] ?? ' ';
        table.set(line[0], {
            letter: line[0],
            code3: line.slice(2, 5),
            name: field(7, 19),
            formula: field(21, 30),
            structFormula: field(32, 63),
            hundredths: Number(field(65, 69)),
            size: field(71, 80),
            sideChain: column(82),
            polarity: column(84),
            charge: column(86),
            polarityCharge: column(88),
            hydropathy: column(90),
            requirement: column(92),
        });
    }
    return table;
}

export const shipped = aminoAcids(shippedData);

// The record whose name a question shows in capitals.
export function byCapitals(table, capitals) {
    for (const record of table.values())
        if (record.name.toUpperCase() === capitals)
            return record;
    throw new Error(`no amino acid ${capitals} in the data file`);
}

// The words the program tells each property in.
export const words = {
    sideChain(record) {
        const classes = { L: 'aliphatic', R: 'aromatic', C: 'cyclic', S: 'sulfuric', A: 'acidic', B: 'basic' };
        return classes[record.sideChain] ?? 'neutral';
    },
    polarity: (record) => (record.polarity === 'P' ? 'polar' : 'nonpolar'),
    charge: (record) => ({ '+': 'positive', '-': 'negative' })[record.charge] ?? 'uncharged',
    polarityCharge: (record) =>
        ({ '+': 'positive', '-': 'negative', U: 'uncharged polar' })[record.polarityCharge] ?? 'nonpolar',
    hydropathy: (record) => ({ O: 'hydrophobic', I: 'hydrophilic' })[record.hydropathy] ?? 'neutral',
    requirement: (record) => ({ E: 'essential', N: 'non-essential' })[record.requirement] ?? 'semi-essential',
    // A point as the decimal separator, as under the browser's C locale.
    weight: (record) => String(record.hundredths / 100),
};

export const correct = 'This answer is correct!';
export const wrongSaying = (answer) => `This answer is false! Correct is: ${answer}`;

// --- Serving the folder ---------------------------------------------------

// Folders beside each other under one server root: NAME holds the page's
// files, with aa.txt replaced by the given text, or left out for null.
export function siteWith(variants) {
    const root = mkdtempSync(path.join(tmpdir(), 'tavimo-site-'));
    for (const [name, data] of Object.entries(variants)) {
        const folder = path.join(root, name);
        mkdirSync(folder);
        for (const entry of readdirSync(webFolder))
            if (entry !== 'aa.txt')
                symlinkSync(path.join(webFolder, entry), path.join(folder, entry));
        if (data !== null)
            writeFileSync(path.join(folder, 'aa.txt'), data, 'latin1');
    }
    return root;
}

// A plain static server on 127.0.0.1, on a port it chooses itself.
export async function serve(root) {
    const server = spawn('/usr/bin/python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                              '--directory', root],
                         { stdio: ['ignore', 'pipe', 'pipe'] });
    const port = await new Promise((resolve, reject) => {
        let seen = '';
        server.stdout.on('data', (chunk) => {
            seen += chunk;
            const found = /port (\d+)/.exec(seen);
            if (found)
                resolve(Number(found[1]));
        });
        server.on('exit', (status) => reject(new Error(`the server ended with ${status}: ${seen}`)));
        setTimeout(() => reject(new Error(`the server said no port in 10 s: ${seen}`)), 10000).unref();
    });
    // Its request log is of no interest unless something fails.
    server.stderr.resume();
    return {
        url: `http://127.0.0.1:${port}`,
        close() {
            server.kill();
            rmSync(root, { recursive: true, force: true });
        },
    };
}

// --- The browser ------------------------------------------------------------

// The first program of that name on PATH.
function onPath(name) {
    for (const folder of (process.env.PATH || '').split(':')) {
        const candidate = path.join(folder || '.', name);
        if (existsSync(candidate))
            return candidate;
    }
    throw new Error(`no ${name} on PATH`);
}

// chromium, firefox or webkit.
export const engine = process.env.TAVIMO_WEB_BROWSER || 'chromium';

// The browser engine chosen, each visit in a new, empty profile. Chromium
// from PATH, headless. Firefox ESR in a window, on the X display of DISPLAY:
// headless, it has no WebGL here. WebKitGTK's MiniBrowser in a window too.
export async function launch() {
    if (engine === 'firefox')
        return firefox.launch({ channel: 'moz-firefox', executablePath: '/usr/bin/firefox-esr', headless: false });
    if (engine === 'webkit')
        return launchWebKit();
    if (engine !== 'chromium')
        throw new Error(`TAVIMO_WEB_BROWSER is chromium, firefox or webkit, not ${engine}`);
    const args = ['--headless', '--disable-gpu', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--no-first-run'];
    if (process.getuid?.() === 0)
        args.push('--no-sandbox');
    return chromium.launch({
        executablePath: onPath('chromium'),
        headless: true,
        args,
    });
}

// --- A test file's site and browser ---------------------------------------

// Folders of siteWith(variants) on one server, and one browser, for the tests
// of a file: opened before its first test, closed after its last.
export function servedSite(variants) {
    const site = { url: null, browser: null };
    let server;
    before(async () => {
        server = await serve(siteWith(variants));
        site.url = server.url;
        site.browser = await launch();
    });
    after(async () => {
        await site.browser?.close();
        server?.close();
    });
    return site;
}

// Everything the live region is given, in order, from the page's start on.
// Where the script can only run once the page has loaded (WebDriver), it
// takes the lines the region holds by then first.
const listenScript = () => {
    window.tavimoHeard = [];
    const listen = () => {
        const region = document.getElementById('speech');
        if (!region)
            return; // another document than the page, such as about:blank
        window.tavimoHeard.push(...[...region.children].map((line) => line.textContent));
        new MutationObserver((records) => {
            for (const record of records)
                for (const node of record.addedNodes)
                    window.tavimoHeard.push(node.textContent);
        }).observe(region, { childList: true });
    };
    if (document.readyState === 'loading')
        document.addEventListener('DOMContentLoaded', listen);
    else
        listen();
};

// The page of one folder, with what it says and logs.
export class Quiz {
    constructor(page) {
        this.page = page;
        this.logged = [];
        this.pending = [];
        this.taken = 0;
        page.on('console', (message) => this.logged.push(`${message.type()}: ${message.text()}`));
        page.on('pageerror', (error) => this.logged.push(`page error: ${error.message}`));
    }

    // Each visit in a context of its own, as a new visitor with nothing kept.
    // prepare(context, page) may route or slow down requests before the
    // page is opened.
    static async open(browser, url, { viewport = { width: 1024, height: 700 }, deviceScaleFactor = 1,
                                      prepare } = {}) {
        const context = await browser.newContext({ viewport, deviceScaleFactor });
        const quiz = new Quiz(await context.newPage());
        if (prepare)
            await prepare(context, quiz.page);
        await quiz.page.addInitScript(listenScript);
        await quiz.page.goto(url);
        return quiz;
    }

    // Another tab of the same visitor.
    static async inNewTab(context, url) {
        const quiz = new Quiz(await context.newPage());
        await quiz.page.addInitScript(listenScript);
        await quiz.page.goto(url);
        return quiz;
    }

    // The page loaded again, which hears from the start again.
    async reload() {
        await this.page.reload();
        this.taken = 0;
        this.pending = [];
    }

    // Whether the browser's focus is on the program's canvas, where the keys go.
    async focusInProgram() {
        return this.page.evaluate(() => document.activeElement?.id === 'screen');
    }

    async status() {
        return (await this.page.textContent('#status')).trim();
    }

    async waitForStatus(text, timeout = 30000) {
        await this.page.waitForFunction((expected) =>
            document.getElementById('status').textContent.trim() === expected, text, { timeout });
    }

    // Until the canvas shows and the window has said where the focus is.
    async started() {
        await this.page.waitForSelector('#screen:not([hidden])', { timeout: 60000 });
        await this.hear(() => true, 30000);
    }

    // What the live region said that no wait has taken yet.
    async heard() {
        const all = await this.page.evaluate(() => window.tavimoHeard);
        this.pending.push(...all.slice(this.taken));
        this.taken = all.length;
        return this.pending.splice(0);
    }

    // Waits for a line the predicate accepts; returns the lines up to it and
    // leaves those after it for the next wait.
    async hearUpTo(accepts, timeout = 10000) {
        const until = Date.now() + timeout;
        const lines = [];
        for (;;) {
            const fresh = await this.heard();
            const found = fresh.findIndex(accepts);
            if (found >= 0) {
                lines.push(...fresh.slice(0, found + 1));
                this.pending.unshift(...fresh.slice(found + 1));
                return lines;
            }
            lines.push(...fresh);
            if (Date.now() > until)
                throw new Error(`not heard in ${timeout} ms; heard: ${JSON.stringify(lines)}`);
            await this.page.waitForTimeout(50);
        }
    }

    // Waits for a line the predicate accepts and returns it.
    async hear(accepts, timeout) {
        return (await this.hearUpTo(accepts, timeout)).pop();
    }

    // Waits for exactly this line.
    async hearLine(text, timeout) {
        return this.hear((line) => line === text, timeout);
    }

    // Presses keys one after the other.
    async press(...keys) {
        for (const key of keys)
            await this.page.keyboard.press(key);
    }

    async type(text) {
        await this.page.keyboard.type(text);
    }

    async shot(name) {
        mkdirSync(shotsFolder, { recursive: true });
        return this.page.screenshot({ path: path.join(shotsFolder, name) });
    }

    async close() {
        await this.page.context().close();
    }
}

// --- Screenshots ------------------------------------------------------------

// The pixels of a PNG that Chromium wrote: 8 bits a channel, not interlaced.
export function decodePng(buffer) {
    const width = buffer.readUInt32BE(16);
    const height = buffer.readUInt32BE(20);
    const channels = { 2: 3, 6: 4 }[buffer[25]];
    if (buffer[24] !== 8 || !channels || buffer[28] !== 0)
        throw new Error('not an 8-bit RGB or RGBA PNG without interlacing');
    const chunks = [];
    for (let at = 8; at < buffer.length;) {
        const length = buffer.readUInt32BE(at);
        if (buffer.toString('latin1', at + 4, at + 8) === 'IDAT')
            chunks.push(buffer.subarray(at + 8, at + 8 + length));
        at += length + 12;
    }
    const raw = inflateSync(Buffer.concat(chunks));
    const stride = width * channels;
    const pixels = Buffer.alloc(height * stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; ++x) {
            const left = x >= channels ? pixels[y * stride + x - channels] : 0;
            const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
            const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
            let value = line[x];
            if (filter === 1) value += left;
            else if (filter === 2) value += up;
            else if (filter === 3) value += (left + up) >> 1;
            else if (filter === 4) {
                const p = left + up - upLeft;
                const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
                value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
            }
            pixels[y * stride + x] = value & 0xff;
        }
    }
    return {
        width,
        height,
        at(x, y) {
            const i = y * stride + x * channels;
            return [pixels[i], pixels[i + 1], pixels[i + 2]];
        },
    };
}

// The rectangle of pixels that differ from the colour of the top left
// corner, which Qt's screen has around its windows.
export function windowRectangle(image) {
    const [r, g, b] = image.at(0, 0);
    let left = image.width, right = -1, top = image.height, bottom = -1;
    for (let y = 0; y < image.height; ++y)
        for (let x = 0; x < image.width; ++x) {
            const [pr, pg, pb] = image.at(x, y);
            if (pr !== r || pg !== g || pb !== b) {
                left = Math.min(left, x);
                right = Math.max(right, x);
                top = Math.min(top, y);
                bottom = Math.max(bottom, y);
            }
        }
    return { left, top, width: right - left + 1, height: bottom - top + 1 };
}

// The longest run of white pixels in a row, shorter than a limit: the
// verdict line's inside, when the limit is the window's width less its frame.
export function longestWhiteRun(image, limit = image.width) {
    let best = { length: 0 };
    for (let y = 0; y < image.height; ++y) {
        let start = -1;
        for (let x = 0; x <= image.width; ++x) {
            const white = x < image.width && image.at(x, y).every((channel) => channel === 255);
            if (white && start < 0)
                start = x;
            if (!white && start >= 0) {
                if (x - start > best.length && x - start < limit)
                    best = { length: x - start, left: start, y };
                start = -1;
            }
        }
    }
    return best;
}

// --- The window in a touch screen's page -------------------------------------

// Page pixels per design pixel at the program's own size: the layout's 120
// ppi drawn at the page's 96.
export const designInPage = 96 / 120;

// The whole page as drawn, and where the window's client area is in it:
// the verdict line, 610 design pixels wide at (10, 192), gives the page
// pixels per design pixel, and from them the program's scale (1 at its own
// size).
export async function windowInPage(quiz, deviceScale) {
    const image = decodePng(await quiz.page.screenshot({ fullPage: true }));
    const frame = windowRectangle(image);
    // Shorter than the white line of the frame, which is as wide as the window.
    const line = longestWhiteRun(image, frame.width - 8 * deviceScale);
    const perDesign = line.length / 608 / deviceScale;
    const scale = perDesign / designInPage;
    const origin = { x: line.left / deviceScale - 11 * perDesign, y: line.y / deviceScale - 193 * perDesign };
    return { image, frame, line, scale, perDesign, origin };
}

// Whether the window is as large as it can be in a page that holds all of
// it: at its own size, or with its frame as wide or as tall as the page, to
// the few pixels kept for rounding.
export function largestThatFits(place, device) {
    const { frame, scale } = place;
    const ratio = device.deviceScaleFactor;
    const slack = 6;
    return scale >= 0.99 ||
        frame.width / ratio >= device.viewport.width - slack ||
        (frame.top + frame.height) / ratio >= device.viewport.height - slack;
}

// The share of white among the window's white and light grey pixels: a
// window drawn as it should be is mostly grey, one drawn garbled mostly white.
export function whiteShare(place) {
    const { image, frame } = place;
    let white = 0, light = 0;
    for (let y = frame.top; y < frame.top + frame.height; ++y)
        for (let x = frame.left; x < frame.left + frame.width; ++x) {
            const [r, g, b] = image.at(x, y);
            if (r !== g || g !== b || r < 200)
                continue;
            ++light;
            if (r === 255)
                ++white;
        }
    return light ? white / light : 0;
}

// Taps a point of the client area (design pixels), or clicks it where the
// screen has no touch, scrolled into view.
export async function tapInWindow(quiz, place, x, y, touch) {
    const page = { x: place.origin.x + x * place.perDesign, y: place.origin.y + y * place.perDesign };
    const scrolled = await quiz.page.evaluate(({ x, y }) => {
        window.scrollTo(Math.max(0, x - innerWidth / 2), Math.max(0, y - innerHeight / 2));
        return { x: scrollX, y: scrollY };
    }, page);
    if (touch)
        await quiz.page.touchscreen.tap(page.x - scrolled.x, page.y - scrolled.y);
    else
        await quiz.page.mouse.click(page.x - scrolled.x, page.y - scrolled.y);
}
