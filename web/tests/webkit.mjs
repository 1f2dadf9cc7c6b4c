// WebKitGTK (Debian's webkit2gtk-driver: WebKitWebDriver and its MiniBrowser)
// driven over the WebDriver protocol, behind the few calls of Playwright's
// Browser, BrowserContext and Page that the page tests make. Each context
// is a session of its own, a MiniBrowser with nothing kept, as a new visitor.
// WebDriver has no scripts run before the page's own and no network
// interception: addInitScript runs its script once the page has loaded,
// and route() is refused, so the tests that answer for the server run in
// Chromium and Firefox only.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const driverPath = '/usr/bin/WebKitWebDriver';
const miniBrowserPaths = ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
                          '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
                          '/usr/libexec/webkit2gtk-4.1/MiniBrowser'];

// WebDriver's code points for the keys Playwright names.
const keyCodes = {
    Enter: '\uE007', Tab: '\uE004', Escape: '\uE00C', Space: ' ', Backspace: '\uE003', Delete: '\uE017',
    ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
    Home: '\uE011', End: '\uE010', F4: '\uE034',
    Shift: '\uE008', Control: '\uE009', Alt: '\uE00A', Meta: '\uE03D',
};

function keyValue(name) {
    if (keyCodes[name] !== undefined)
        return keyCodes[name];
    if ([...name].length === 1)
        return name;
    throw new Error(`no WebDriver key for ${name}`);
}

async function freePort() {
    const server = createServer();
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const { port } = server.address();
    await new Promise((resolve) => server.close(resolve));
    return port;
}

// Collects what the page logs and throws, for Page's 'console' and
// 'pageerror' listeners, which hear it at the next command.
const logScript = () => {
    if (window.tavimoLogged)
        return;
    window.tavimoLogged = [];
    for (const type of ['log', 'info', 'warn', 'error']) {
        const original = console[type];
        console[type] = (...args) => {
            window.tavimoLogged.push({ type: type === 'warn' ? 'warning' : type, text: args.join(' ') });
            original.apply(console, args);
        };
    }
    // As Playwright reports them: thrown errors, not other values, such as
    // the ExitStatus with which Emscripten's exit() unwinds the stack.
    window.addEventListener('error', (event) => {
        if (event.error instanceof Error)
            window.tavimoLogged.push({
                error: `${event.message} (${event.filename}:${event.lineno}) ${event.error.stack}` });
    });
    window.addEventListener('unhandledrejection', (event) => {
        const stack = event.reason?.stack ?? '';
        // Qt asks navigator.permissions for "clipboard-read" and
        // "clipboard-write" at start and leaves the promises unhandled;
        // WebKit knows neither name and rejects both (README, "Web").
        if (event.reason?.name === 'TypeError' && stack.startsWith('query@'))
            return;
        window.tavimoLogged.push({ error: `${event.reason?.message ?? event.reason} ${stack}` });
    });
};

class Session {
    constructor(base, id) {
        this.base = base;
        this.id = id;
        this.window = null;
    }

    async command(method, route, body) {
        const response = await fetch(`${this.base}/session/${this.id}${route}`, {
            method,
            headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const answer = await response.json();
        if (!response.ok)
            throw new Error(`WebDriver ${method} ${route}: ${answer.value?.error}: ${answer.value?.message}`);
        return answer.value;
    }

    // Commands go to the window of the page that makes them.
    async switchTo(handle) {
        if (this.window !== handle) {
            await this.command('POST', '/window', { handle });
            this.window = handle;
        }
    }
}

class Keyboard {
    constructor(page) {
        this.page = page;
    }

    // 'Alt+q', 'Shift+Tab', 'Enter': the modifiers held around the last key.
    async press(combination) {
        const keys = combination.split('+').map(keyValue);
        await this.page.keys([...keys.map((value) => ({ type: 'keyDown', value })),
                              ...keys.reverse().map((value) => ({ type: 'keyUp', value }))]);
    }

    async type(text) {
        await this.page.keys([...text].flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]));
    }
}

class Mouse {
    constructor(page) {
        this.page = page;
    }

    async click(x, y) {
        await this.page.run(async (session) => {
            await session.command('POST', '/actions', { actions: [{
                type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
                actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
                          { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }],
            }] });
            await session.command('DELETE', '/actions');
        });
    }
}

class Page {
    constructor(context, handle) {
        this._context = context;
        this.handle = handle;
        this.listeners = { console: [], pageerror: [] };
        this.initScripts = [];
        this.keyboard = new Keyboard(this);
        this.mouse = new Mouse(this);
    }

    get session() {
        return this._context.session;
    }

    context() {
        return this._context;
    }

    on(event, listener) {
        this.listeners[event]?.push(listener);
    }

    // One command at a time per session, each in this page's window.
    run(work) {
        return this._context.queue(async () => {
            await this.session.switchTo(this.handle);
            return work(this.session);
        });
    }

    // Runs fn(arg) in the page, a promise's value awaited, and hands on what
    // the page logged meanwhile.
    async evaluate(fn, arg) {
        const script = `const done = arguments[arguments.length - 1];
            const logged = () => window.tavimoLogged ? window.tavimoLogged.splice(0) : [];
            Promise.resolve().then(() => (${fn.toString()})(arguments[0]))
                .then((value) => done({ value: value === undefined ? null : value, logged: logged() }),
                      (error) => done({ error: String(error && error.stack || error), logged: logged() }));`;
        const answer = await this.run((session) =>
            session.command('POST', '/execute/async', { script, args: [arg === undefined ? null : arg] }));
        for (const entry of answer.logged) {
            if (entry.error !== undefined)
                this.listeners.pageerror.forEach((listener) => listener(new Error(entry.error)));
            else
                this.listeners.console.forEach((listener) =>
                    listener({ type: () => entry.type, text: () => entry.text }));
        }
        if (answer.error !== undefined)
            throw new Error(`in the page: ${answer.error}`);
        return answer.value;
    }

    async addInitScript(fn) {
        this.initScripts.push(fn);
    }

    async afterLoad() {
        await this.evaluate(logScript);
        for (const script of this.initScripts)
            await this.evaluate(script);
    }

    async goto(url) {
        await this.run((session) => session.command('POST', '/url', { url }));
        await this.afterLoad();
    }

    async reload() {
        await this.run((session) => session.command('POST', '/refresh', {}));
        await this.afterLoad();
    }

    async waitForTimeout(ms) {
        await sleep(ms);
    }

    async waitForFunction(fn, arg, { timeout = 30000 } = {}) {
        const until = Date.now() + timeout;
        for (;;) {
            const value = await this.evaluate(fn, arg);
            if (value)
                return value;
            if (Date.now() > until)
                throw new Error(`waitForFunction: not true in ${timeout} ms: ${fn}`);
            await sleep(100);
        }
    }

    async textContent(selector) {
        return this.evaluate((wanted) => document.querySelector(wanted)?.textContent ?? null, selector);
    }

    async inputValue(selector) {
        return this.evaluate((wanted) => document.querySelector(wanted).value, selector);
    }

    // As Playwright's: in the document, with a box, and not hidden.
    async isVisible(selector) {
        return this.evaluate((wanted) => {
            const element = document.querySelector(wanted);
            return !!element && element.getClientRects().length > 0 &&
                getComputedStyle(element).visibility !== 'hidden';
        }, selector);
    }

    async waitForSelector(selector, { timeout = 30000 } = {}) {
        const until = Date.now() + timeout;
        while (!(await this.isVisible(selector))) {
            if (Date.now() > until)
                throw new Error(`waitForSelector: no visible ${selector} in ${timeout} ms`);
            await sleep(100);
        }
    }

    async keys(actions) {
        await this.run(async (session) => {
            await session.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
            await session.command('DELETE', '/actions');
        });
    }

    // The page's viewport as a PNG.
    async screenshot({ path: file } = {}) {
        const png = Buffer.from(await this.run((session) => session.command('GET', '/screenshot')), 'base64');
        if (file) {
            mkdirSync(path.dirname(file), { recursive: true });
            writeFileSync(file, png);
        }
        return png;
    }

    async close() {
        await this.run((session) => session.command('DELETE', '/window'));
        this.session.window = null;
        this._context.pages = this._context.pages.filter((page) => page !== this);
    }
}

class Context {
    constructor(driver, session, viewport) {
        this.driver = driver;
        this.session = session;
        this.viewport = viewport;
        this.pages = [];
        this.tail = Promise.resolve();
    }

    queue(work) {
        const result = this.tail.then(work);
        this.tail = result.catch(() => {});
        return result;
    }

    // The window sized so that its page gets the viewport.
    async fit(page) {
        const { width, height } = this.viewport;
        let outer = { width, height };
        for (let attempt = 0; attempt < 3; ++attempt) {
            await page.run((session) => session.command('POST', '/window/rect', outer));
            const inner = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
            if (inner[0] === width && inner[1] === height)
                return;
            outer = { width: outer.width + width - inner[0], height: outer.height + height - inner[1] };
        }
    }

    async newPage() {
        let handle;
        if (this.pages.length === 0) {
            handle = await this.queue(() => this.session.command('GET', '/window'));
        } else {
            handle = (await this.queue(() => this.session.command('POST', '/window/new', { type: 'window' }))).handle;
        }
        const page = new Page(this, handle);
        this.pages.push(page);
        await this.fit(page);
        return page;
    }

    async route() {
        throw new Error('WebDriver cannot answer for the server: this test runs in Chromium and Firefox');
    }

    // WebDriver cannot take the browser off the network; the tests that call
    // this stop the server first, which is what the page then meets.
    async setOffline() {}

    async close() {
        try {
            await this.queue(() => fetch(`${this.session.base}/session/${this.session.id}`, { method: 'DELETE' }));
        } finally {
            this.driver.kill();
        }
    }
}

// A driver serves one session at a time: each context has a driver of its own.
class Browser {
    constructor() {
        this.contexts = [];
    }

    async newContext({ viewport = { width: 1280, height: 720 }, deviceScaleFactor = 1 } = {}) {
        if (deviceScaleFactor !== 1)
            throw new Error('MiniBrowser takes the screen\'s pixel ratio: no other in WebKit');
        const miniBrowser = miniBrowserPaths.find((candidate) => existsSync(candidate));
        if (!miniBrowser)
            throw new Error(`no MiniBrowser in ${miniBrowserPaths.join(' or ')}`);
        const driver = await startDriver();
        try {
            const response = await fetch(`${driver.base}/session`, {
                method: 'POST',
                headers: { 'Content-Type': 'application/json' },
                body: JSON.stringify({ capabilities: { alwaysMatch: {
                    'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
                    timeouts: { script: 120000, pageLoad: 120000 },
                } } }),
            });
            const answer = await response.json();
            if (!response.ok)
                throw new Error(`no WebDriver session: ${answer.value?.message}`);
            const context = new Context(driver, new Session(driver.base, answer.value.sessionId), viewport);
            this.contexts.push(context);
            return context;
        } catch (error) {
            driver.kill();
            throw error;
        }
    }

    // Ends what a test left open.
    async close() {
        for (const context of this.contexts)
            await context.close().catch(() => {});
    }
}

// WebKitWebDriver on a free port of 127.0.0.1, once it answers.
async function startDriver() {
    const port = await freePort();
    const driver = spawn(driverPath, [`--port=${port}`, '--host=127.0.0.1'], { stdio: ['ignore', 'pipe', 'pipe'] });
    let said = '';
    driver.stdout.on('data', (chunk) => { said += chunk; });
    driver.stderr.on('data', (chunk) => { said += chunk; });
    driver.base = `http://127.0.0.1:${port}`;
    const until = Date.now() + 10000;
    for (;;) {
        try {
            if ((await fetch(`${driver.base}/status`)).ok)
                return driver;
        } catch {
            // not listening yet
        }
        if (driver.exitCode !== null || Date.now() > until) {
            driver.kill();
            throw new Error(`WebKitWebDriver did not answer: ${said}`);
        }
        await sleep(100);
    }
}

export async function launchWebKit() {
    return new Browser();
}
