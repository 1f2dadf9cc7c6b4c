// Another version of the built program, as a new build makes one: a name
// that the glue (tavimo.js) and the program (tavimo.wasm) share is given
// another spelling in both. The two new files work together, and neither
// works with the other's built file, as after half a deploy.

// The offsets of a name's bytes in the import or export section of a wasm
// file, by name.
function sectionNames(wasm, wanted) {
    let at = 8;
    const leb = () => {
        let value = 0;
        for (let shift = 0; ; shift += 7) {
            const byte = wasm[at++];
            value += (byte & 0x7f) * 2 ** shift;
            if (byte < 0x80)
                return value;
        }
    };
    const name = () => {
        const length = leb();
        const start = at;
        at += length;
        return { text: wasm.toString('latin1', start, at), start };
    };
    const names = new Map();
    while (at < wasm.length) {
        const id = wasm[at++];
        const size = leb();
        const end = at + size;
        if (id === wanted) {
            for (let count = leb(); count > 0; --count) {
                if (id === 2) {
                    name();
                    const field = name();
                    const kind = wasm[at++];
                    if (kind === 0) {
                        leb();
                        names.set(field.text, field.start);
                    } else if (kind === 1) {
                        ++at;
                        if (leb() & 1) leb();
                        leb();
                    } else if (kind === 2) {
                        if (leb() & 1) leb();
                        leb();
                    } else {
                        at += 2;
                    }
                } else {
                    const field = name();
                    const kind = wasm[at++];
                    leb();
                    names.set(field.text, { start: field.start, kind });
                }
            }
            return names;
        }
        at = end;
    }
    throw new Error(`no section ${wanted} in the wasm file`);
}

// A spelling of the same length, two letters or more, that the section does
// not use.
function unused(names, like) {
    const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';
    for (const first of letters)
        for (const second of letters) {
            const spelling = first + second + like.slice(2);
            if (!names.has(spelling))
                return spelling;
        }
    throw new Error(`no spelling left for ${like}`);
}

function replaceOnce(text, from, to) {
    const first = text.indexOf(from);
    if (first < 0 || text.indexOf(from, first + 1) >= 0)
        throw new Error(`${JSON.stringify(from)} is not once in the glue`);
    return text.slice(0, first) + to + text.slice(first + from.length);
}

// what: 'import', a function the glue gives the program (a glue and program
// of two versions then fail to link), or 'export', the function table the
// program gives the glue (they link, and the glue fails as it starts).
export function anotherVersion(glue, wasm, what) {
    const program = Buffer.from(wasm);
    let text = glue.toString('latin1');
    if (what === 'import') {
        const imports = sectionNames(program, 2);
        const found = [...imports.keys()].find((field) =>
            field.length >= 2 && text.split(`"${field}":`).length === 2);
        const spelling = unused(imports, found);
        program.write(spelling, imports.get(found), 'latin1');
        text = replaceOnce(text, `"${found}":`, `"${spelling}":`);
    } else {
        const exports = sectionNames(program, 7);
        const table = [...exports].find(([, { kind }]) => kind === 1);
        if (!table)
            throw new Error('the program exports no table');
        const [name, { start }] = table;
        const spelling = unused(exports, name);
        program.write(spelling, start, 'latin1');
        text = replaceOnce(text, `["${name}"]`, `["${spelling}"]`);
    }
    return { glue: Buffer.from(text, 'latin1'), wasm: program };
}
