// Starts Tavimo in its page: checks what the browser offers, shows the
// progress of the download, gives the program the data file served beside
// the page, reads out into the live region what the program tells a screen
// reader, types into the program's edits from a text field of its own, lets
// the page scroll to a window larger than it, says so when the program has
// ended, and has the service worker keep what it loaded for a visit without
// a network.
'use strict';

(function () {
    const status = document.getElementById('status');
    const screen = document.getElementById('screen');
    const speech = document.getElementById('speech');
    const typing = document.getElementById('typing');
    // The page's folder is the program's working directory, where it reads
    // its data file.
    const dataFile = 'aa.txt';
    // Enough for a screen reader to catch up; older lines are long spoken.
    const keptLines = 20;
    const stopped = 'Tavimo has stopped because of an error. Reload the page to start it again.';
    const noAnswer = 'there is no network, or the server did not answer';
    const tryAgain = 'Check the network connection, then reload the page.';
    const damaged = 'its files on the server are incomplete, or not all of one version';
    const copyAgain = 'Copy the whole folder to the server again, then reload the page.';

    function say(text) {
        status.textContent = text;
    }

    function missing(what) {
        say('Tavimo cannot run in this browser: it needs ' + what + ', which this ' +
            'browser does not offer or has switched off.');
    }

    let ended = false;
    function end(text) {
        ended = true;
        screen.hidden = true;
        typing.hidden = true;
        speech.replaceChildren();
        say(text);
    }

    // Each text a line of its own, so that a screen reader speaks every one,
    // also the same verdict twice in a row.
    function speak(text) {
        const line = document.createElement('p');
        line.textContent = text;
        speech.append(line);
        while (speech.childElementCount > keptLines)
            speech.firstElementChild.remove();
    }

    // Keeping the visit's files for the next one: tavimo-keep.js.
    const keeping = window.tavimoKeep;

    // main() has run to the event loop, or to the error dialog: from now on
    // the program runs in the browser's events.
    let running = false;

    // The server's files have not started: the page opens again on the set
    // kept from an earlier visit where there is one, or says what failed.
    function notStarted(text) {
        keeping.failed().then((reopening) => {
            if (ended)
                return;
            if (reopening)
                say('Starting the copy of Tavimo kept from an earlier visit…');
            else
                end(text);
        });
    }

    // A string is the loader's word for the server's answer other than 200;
    // a download that broke off is the network's fault; anything else, the
    // files'.
    function couldNotLoad(error) {
        if (ended)
            return;
        if (typeof error === 'string') {
            notStarted('Tavimo could not be loaded: ' + error);
            return;
        }
        keeping.brokenOff().then((lost) => notStarted(lost
            ? `Tavimo could not be loaded: ${noAnswer}. ${tryAgain}`
            : `Tavimo could not be loaded: ${damaged} (${error}). ${copyAgain}`));
    }

    // --- The data file -----------------------------------------------------

    // The file's bytes, or null where the server has none: the program then
    // reports the missing file itself, as on the desktop. A server that
    // refuses it gives a file that may not be read. Any other failure says
    // nothing of the file, and the program is not started without it.
    function cannotFetch(why) {
        console.warn(dataFile + ': ' + why);
        notStarted(`Tavimo cannot start: its amino acid table, ${dataFile}, could not be fetched ` +
                   `(${why}). ${tryAgain}`);
        return { failed: true };
    }
    const data = fetch(dataFile, { cache: 'no-cache' }).then(
        (response) => {
            keeping.keep(dataFile, response);
            if (response.ok)
                return response.arrayBuffer().then((bytes) => ({ bytes: new Uint8Array(bytes) }),
                                                    () => cannotFetch(noAnswer));
            if (response.status === 401 || response.status === 403)
                return { bytes: new Uint8Array(0), unreadable: true };
            if (response.status === 404 || response.status === 410)
                return null;
            return cannotFetch(`the server answered ${response.status} ${response.statusText}`.trim());
        },
        () => cannotFetch(noAnswer));

    function putDataFile(module) {
        module.addRunDependency(dataFile);
        data.then((file) => {
            if (file?.failed)
                return;
            if (file) {
                module.FS.writeFile(dataFile, file.bytes);
                if (file.unreadable)
                    module.FS.chmod(dataFile, 0o200);
            }
            module.removeRunDependency(dataFile);
        });
    }

    // Shown once a frame at most: the download comes in many pieces.
    let download = null;
    function showDownload(received, total) {
        const shown = download !== null;
        download = { received, total };
        if (shown)
            return;
        requestAnimationFrame(() => {
            const megabytes = (bytes) => (bytes / 1e6).toFixed(1);
            if (!ended && download)
                say(download.total > 0
                    ? `Loading Tavimo: ${megabytes(download.received)} of ${megabytes(download.total)} MB…`
                    : `Loading Tavimo: ${megabytes(download.received)} MB…`);
            download = null;
        });
    }

    // The wasm file is most of the download. The loader fetches it and
    // compiles it as it arrives; a copy of the response is read alongside to
    // count what has come, since passing the download itself through a
    // counting stream delays the compiling. Without a content encoding the
    // length is the size. Every download is watched to its end, to tell a
    // file that broke off from one that came whole.
    function countingFetch(realFetch) {
        return function (resource, options) {
            return realFetch(resource, options).then((response) => {
                keeping.keep(resource, response);
                if (!String(resource).endsWith('.wasm') || !response.ok) {
                    keeping.watch(response);
                    return response;
                }
                const encoded = response.headers.get('Content-Encoding');
                const total = encoded ? 0 : Number(response.headers.get('Content-Length')) || 0;
                let received = 0;
                keeping.watch(response, (bytes) => {
                    received += bytes;
                    showDownload(received, total);
                }).then((whole) => {
                    // Compiling and starting take a moment more.
                    download = null;
                    if (whole && !ended)
                        say('Starting Tavimo…');
                });
                return response;
            }, (error) => {
                keeping.watch(null);
                throw error;
            });
        };
    }

    // --- The window larger than the page --------------------------------

    // Qt's screen is the canvas, which is at least the page. Where the
    // window is larger, the canvas grows to hold it and the page scrolls.
    let windowSize = { width: 0, height: 0 };
    function placed(width, height) {
        if (width === windowSize.width && height === windowSize.height)
            return;
        windowSize = { width, height };
        screen.style.minWidth = width + 'px';
        screen.style.minHeight = height + 'px';
        const page = document.documentElement;
        screen.classList.toggle('larger', width > page.clientWidth || height > page.clientHeight);
        // Qt looks at the canvas's size when the browser window changes size.
        requestAnimationFrame(() => window.dispatchEvent(new Event('resize')));
    }

    // Qt takes the canvas's place in the page as it was when last measured:
    // measured again as the page scrolls, the mouse and touches land where
    // they are seen.
    let scrolling = false;
    window.addEventListener('scroll', () => {
        if (scrolling)
            return;
        scrolling = true;
        requestAnimationFrame(() => {
            scrolling = false;
            window.dispatchEvent(new Event('resize'));
        });
    });

    // Where the page scrolls, the part of the window the program points out
    // is scrolled into view: the control with the focus, the verdict, a
    // dialog that opens. The keys play on where the eye cannot follow.
    const inView = document.createElement('div');
    inView.style.cssText = 'position: absolute; visibility: hidden; pointer-events: none;';
    function keepInView(place) {
        if (ended)
            return;
        inView.style.left = (screen.offsetLeft + place.x) + 'px';
        inView.style.top = (screen.offsetTop + place.y) + 'px';
        inView.style.width = place.width + 'px';
        inView.style.height = place.height + 'px';
        // Only for the moment: left in the page, it would hold the page
        // open to a place the window has left.
        document.body.append(inView);
        inView.scrollIntoView({ block: 'nearest', inline: 'nearest' });
        inView.remove();
    }

    // Qt takes every wheel event over the canvas and cancels it, so that the
    // page could not be scrolled with the wheel: it goes to the program only
    // where the program uses it, and scrolls the page elsewhere.
    window.addEventListener('wheel', (event) => {
        if (event.target !== screen || ended || !module?._tavimoTakesWheel)
            return;
        const box = screen.getBoundingClientRect();
        if (!module._tavimoTakesWheel(Math.round(event.clientX - box.left), Math.round(event.clientY - box.top)))
            event.stopPropagation();
    }, { capture: true });

    // --- Typing into the program's edits ---------------------------------

    // The edit with the program's focus, as the program last told it, or
    // null: its place on the canvas, its text and cursor, its length and name.
    let edit = null;
    let composing = false;
    let module = null;

    function editChanged(state) {
        edit = state;
        if (ended)
            return;
        if (!edit) {
            if (!typing.hidden) {
                const hadFocus = document.activeElement === typing;
                typing.hidden = true;
                if (hadFocus)
                    screen.focus({ preventScroll: true });
            }
            return;
        }
        typing.style.left = (screen.offsetLeft + edit.x) + 'px';
        typing.style.top = (screen.offsetTop + edit.y) + 'px';
        typing.style.width = edit.width + 'px';
        typing.style.height = edit.height + 'px';
        if (edit.maxLength > 0 && edit.maxLength < 32767)
            typing.maxLength = edit.maxLength;
        else
            typing.removeAttribute('maxlength');
        typing.setAttribute('aria-label', edit.name);
        // While a word is being composed the field is the keyboard's; the
        // program's text comes back when it is committed.
        if (!composing && typing.value !== edit.text) {
            typing.value = edit.text;
            typing.setSelectionRange(edit.cursor, edit.cursor);
        }
        typing.hidden = false;
        if (document.activeElement !== typing)
            typing.focus();
    }

    // All the field holds goes over after each change, whatever made it: a
    // letter, a word committed at once, a correction, a deletion.
    function handOver() {
        if (!edit || !module || ended)
            return;
        module.tavimoTyped = { text: typing.value, cursor: typing.selectionEnd ?? typing.value.length };
        module._tavimoTyped();
    }

    // Keys that mean something to the program rather than to the text.
    const editingKeys = new Set(['Backspace', 'Delete', 'ArrowLeft', 'ArrowRight', 'Home', 'End']);
    function forProgram(event) {
        if (event.isComposing || event.key === 'Process' || event.key === 'Unidentified')
            return false;
        if (event.altKey || event.metaKey)
            return true;
        if (event.ctrlKey)
            return false;
        return event.key.length > 1 && !editingKeys.has(event.key);
    }

    function passOn(type, event) {
        screen.dispatchEvent(new KeyboardEvent(type, {
            key: event.key, code: event.code, location: event.location, repeat: event.repeat,
            ctrlKey: event.ctrlKey, shiftKey: event.shiftKey, altKey: event.altKey,
            metaKey: event.metaKey, bubbles: true, cancelable: true,
        }));
    }

    typing.addEventListener('keydown', (event) => {
        if (!forProgram(event))
            return;
        event.preventDefault();
        passOn('keydown', event);
    });
    typing.addEventListener('keyup', (event) => {
        if (forProgram(event))
            passOn('keyup', event);
    });
    // Some on-screen keyboards send Enter as a line break rather than a key.
    typing.addEventListener('beforeinput', (event) => {
        if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
            event.preventDefault();
            const enter = { key: 'Enter', code: 'Enter', location: 0 };
            passOn('keydown', enter);
            passOn('keyup', enter);
        }
    });
    typing.addEventListener('input', handOver);
    typing.addEventListener('compositionstart', () => { composing = true; });
    typing.addEventListener('compositionend', () => {
        composing = false;
        handOver();
    });

    // --- Start and end -----------------------------------------------------

    function start() {
        const loader = QtLoader({
            canvasElements: [screen],
            // The download's progress is shown as it arrives.
            showLoader: () => {},
            showError: couldNotLoad,
            showCanvas: () => {
                if (ended)
                    return;
                say('');
                screen.hidden = false;
                screen.focus();
            },
            showExit: () => {
                if (!ended)
                    end(stopped);
            },
        });
        // The loader has looked already; another WebGL context costs time.
        if (!loader.webAssemblySupported) {
            missing('WebAssembly');
            return;
        }
        if (!loader.webGLSupported) {
            missing('WebGL');
            return;
        }
        say('Loading Tavimo…');

        // What the loader hands to the program's module, besides its own.
        module = self.moduleConfig;
        module.preRun = [putDataFile];
        module.tavimoSpeak = speak;
        module.tavimoEdit = editChanged;
        module.tavimoPlaced = placed;
        module.tavimoInView = keepInView;
        module.postRun = [() => {
            running = true;
            keeping.started();
        }];
        // Qt's loader calls this when it cannot load the program, and would
        // throw without it.
        module.onAbort = (what) => {
            if (!running)
                couldNotLoad(what);
            else if (!ended)
                end(stopped);
        };
        // Emscripten calls this when main() hands over to the browser too, with
        // status 0; after that an exit is the program's end, by Exit or Abort.
        module.quit = (code, exception) => {
            const exited = exception && exception.name === 'ExitStatus';
            if (!running && exited && code === 0)
                return;
            if (!ended) {
                if (exited && code === 0) {
                    end('Tavimo has ended. Reload the page to start it again.');
                } else {
                    console.error(exception);
                    end(stopped);
                }
            }
            throw exception;
        };

        const realFetch = window.fetch;
        window.fetch = countingFetch(realFetch.bind(window));
        try {
            loader.loadEmscriptenModule('tavimo');
        } finally {
            window.fetch = realFetch;
        }
    }

    // Emscripten hands main() over to the browser, and ends the program, by
    // throwing; where such a throw reaches the browser it is no error.
    window.addEventListener('error', (event) => {
        if (event.error === 'unwind' || (ended && event.error && event.error.name === 'ExitStatus'))
            event.preventDefault();
    });

    // The keys go to the program, which draws its own focus: keep the
    // browser's focus on it while it runs, also when it moves nowhere, and
    // on the text field while an edit has the program's focus.
    function keepFocus() {
        setTimeout(() => {
            if (ended || screen.hidden || !document.hasFocus())
                return;
            const active = document.activeElement;
            if (edit && !typing.hidden && (active === screen || active === document.body || active === null))
                typing.focus({ preventScroll: true });
            else if (active === document.body || active === null)
                screen.focus({ preventScroll: true });
        });
    }
    screen.addEventListener('blur', keepFocus);
    screen.addEventListener('focus', keepFocus);
    typing.addEventListener('blur', keepFocus);

    // Glue and program that do not belong together fail in the glue's own
    // code as it starts; a stop, where it throws on, is no error either.
    function uncaught(event, error) {
        if (error === 'unwind' || error?.name === 'ExitStatus')
            return;
        if (!running && !ended) {
            couldNotLoad(error);
            event.preventDefault();
        } else if (ended && !running) {
            event.preventDefault();
        }
    }
    window.addEventListener('error', (event) => uncaught(event, event.error ?? event.message));
    window.addEventListener('unhandledrejection', (event) => uncaught(event, event.reason));

    // --- Leaving with a run under way ---------------------------------------

    // Asks first, as a page with unsaved work does, where the browser lets a
    // page ask: a closed tab, a reload, a link or the history's Back.
    window.addEventListener('beforeunload', (event) => {
        if (ended || !module?._tavimoRunUnderWay?.())
            return;
        event.preventDefault();
        event.returnValue = '';
    });

    start();
    keeping.worker?.register('tavimo-sw.js').catch((error) =>
        console.warn('Tavimo will not start without a network: ' + error));
})();
