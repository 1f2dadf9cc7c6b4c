// How an end of the program that is not Exit reaches the page: an exit with
// a failing status, as a program's exit(1) gives it, or a crash, each as
// Emscripten hands it to the page's quit hook once the program runs. The
// page says the program has stopped, not that it has ended.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { Quiz, servedSite, shippedData } from './support.mjs';

const site = servedSite({ quiz: shippedData });

const stopped = 'Tavimo has stopped because of an error. Reload the page to start it again.';

// The exceptions as Emscripten makes them: ExitStatus for exit(), a
// RuntimeError for a trap.
const ends = [
    { name: 'exit with status 1', code: 1, exitStatus: true },
    { name: 'exit with status 3', code: 3, exitStatus: true },
    { name: 'a crash', code: 1, exitStatus: false },
];

describe('the program stops otherwise than by Exit', () => {
    for (const { name, code, exitStatus } of ends) {
        test(`${name}: the page says it has stopped because of an error`, async () => {
            const quiz = await Quiz.open(site.browser, `${site.url}/quiz/`);
            try {
                await quiz.started();
                const rethrown = await quiz.page.evaluate(({ code, exitStatus }) => {
                    let exception;
                    if (exitStatus) {
                        exception = new Error(`Program terminated with exit(${code})`);
                        exception.name = 'ExitStatus';
                        exception.status = code;
                    } else {
                        exception = new WebAssembly.RuntimeError('unreachable');
                    }
                    try {
                        self.moduleConfig.quit(code, exception);
                    } catch (thrown) {
                        return thrown === exception;
                    }
                    return false;
                }, { code, exitStatus });
                // Thrown on, so that the program's stack unwinds.
                assert.ok(rethrown);
                await quiz.waitForStatus(stopped, 5000);
                assert.equal(await quiz.page.isVisible('#screen'), false);
            } finally {
                await quiz.close();
            }
        });
    }
});
