// Which of the page tests each browser engine runs. Chromium runs them all;
// Firefox and WebKitGTK those their drivers can play: Playwright drives
// Firefox over WebDriver BiDi, without Chromium's DevTools protocol, and
// WebKitGTK is driven over plain WebDriver (webkit.mjs), which cannot answer
// for the server, emulate a device or run a script before the page's own.
// For scripts/test-web: node engines.mjs ENGINE FILE prints node --test's
// arguments for the file, one a line: nothing for all its tests, or "skip".

// File: the names of its tests or suites to run, or true for all of them.
const chosen = {
    // Not the tests that emulate a device, which Playwright does in Chromium
    // alone, nor those that ask Chromium's DevTools protocol.
    firefox: {
        'runs.test.mjs': true,
        'dialogs.test.mjs': true,
        'speech.test.mjs': true,
        'kinds.test.mjs': true,
        'options.test.mjs': true,
        'module.test.mjs': true,
        'precompressed.test.mjs': true,
        'page.test.mjs': [
            'is named, has the icon, and names the canvas for screen readers',
            'says so where WebAssembly is missing',
            'says so where WebGL is missing',
            'the window',
        ],
        'offline.test.mjs': [
            'after one visit',
            'the first visit downloads the program and its data file once',
            'after one visit, the server answers for aa.txt',
            'nothing kept',
        ],
        // Not a kept program cut short of its Content-Length: Firefox then
        // reports the worker's broken-off answer as the page's error, though
        // the kept quiz starts.
        'deploys.test.mjs': [
            ...['a new glue with the old program', 'the old glue with a new program', 'a program half uploaded',
                'a program cut short, without a Content-Length', 'a maintenance page']
                .map((what) => `${what}: the kept quiz starts, online and offline, and is still kept`),
            'a new version deployed whole is kept once it has started',
            'nothing kept, the page says what failed',
        ],
    },
    // Keyboard runs, the dialogs, the live region and after one visit: what
    // needs no answer made up for the server. Not Shift+Tab, which WebKitGTK
    // gives the page as the key "Unidentified" (README, "Web").
    webkit: {
        'runs.test.mjs': true,
        'dialogs.test.mjs': [
            'says so for no aa.txt beside the page; OK opens the window without a kind',
            'says so for a weight that is no number; OK opens the window without a kind',
            'Abort ends the program, and the page says so',
            'a table too small for a run says so when Start is pressed',
            'a click on the window behind About leaves About on top, and its keys',
            'Alt+Q and the Right arrow reach the Help menu too',
            'Exit ends the program, and the page says so',
            'the close box in the title bar ends the program too',
        ],
        'offline.test.mjs': [
            'after one visit',
            'the first visit downloads the program and its data file once',
            'after one visit, the server answers for aa.txt',
        ],
        'speech.test.mjs': ['the live region', 'the keys'],
    },
};

const escaped = (name) => name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

export function testArguments(engine, file) {
    if (engine === 'chromium')
        return [];
    const tests = chosen[engine]?.[file.replace(/^.*\//, '')];
    if (!tests)
        return ['skip'];
    if (tests === true)
        return [];
    return tests.map((name) => `--test-name-pattern=^${escaped(name)}$`);
}

if (process.argv[1] === new URL(import.meta.url).pathname)
    process.stdout.write(testArguments(process.argv[2], process.argv[3]).map((line) => `${line}\n`).join(''));
