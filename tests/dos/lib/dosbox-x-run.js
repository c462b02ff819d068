'use strict';
// One DOSBox-X run, in a process of its own (the parent restarts it when the WebAssembly
// build dies while starting). Takes a run description as the parent's first message:
//   { files: [{ name, bytes }], autoexec: [command...], enters: n, untilCursorBlinks }
// or, instead of autoexec, dosboxConf: a whole configuration as its text.
// and sends the parent:
//   { shown: true }            once the first screenshot is taken
//   { result: { log, screens } } at the end: the console's output and the screenshots
//                              (one after start-up, one after each Enter, then, if asked,
//                              the last one with the cursor in its other phase).
const path = require('path');

const settleQuietMs = 500;
const pollMs = 100;
const betweenKeysMs = 1100;
const enterKeyCode = 257;
// How long a quiet screen is watched for the cursor's blink before it counts as settled
// without one.
const blinkWaitMs = 15000;

// Under node the library reads its screenshots into this class, which only browsers have.
globalThis.ImageData = class ImageData {
    constructor(data, width, height) {
        this.data = data;
        this.width = width;
        this.height = height;
    }
};

function loadEmulators() {
    const packageDir = path.dirname(require.resolve('emulators/package.json'));
    require('emulators');
    globalThis.emulators.pathPrefix = path.join(packageDir, 'dist') + path.sep;
    return globalThis.emulators;
}

function dosboxConf(autoexec) {
    return ['[autoexec]', ...autoexec, ''].join('\r\n');
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The rows of a cell the cursor is drawn over; left out when deciding whether the screen
// has stopped changing, since the cursor blinks.
function withoutCursorRows(pixels, width) {
    const copy = Buffer.from(pixels);
    const rowBytes = width * 4;
    for (let y = 13; y < copy.length / rowBytes; y += 16) {
        copy.fill(0, y * rowBytes, (y + 2) * rowBytes);
    }
    return copy;
}

async function screenshot(ci) {
    const image = await ci.screenshot();
    return { width: image.width, height: image.height, pixels: Buffer.from(image.data) };
}

function onlyCursorDiffers(a, b) {
    return (
        a.width === b.width &&
        !a.pixels.equals(b.pixels) &&
        withoutCursorRows(a.pixels, a.width).equals(withoutCursorRows(b.pixels, b.width))
    );
}

function sameBesideCursor(a, b) {
    return (
        a.width === b.width &&
        withoutCursorRows(a.pixels, a.width).equals(withoutCursorRows(b.pixels, b.width))
    );
}

// Takes screenshots until the screen has not changed for the quiet time and, since its last
// change, the cursor has blinked: the blink goes by the emulated clock, so a machine too busy
// to run DOS between two screenshots never passes for a settled one. Resolves to the shots
// that show the settled screen: two with the cursor in either phase of its blink, or the last
// alone when it never blinked within the wait (as when it is drawn in the colour it is on).
async function settledScreen(ci, report) {
    let last = await screenshot(ci);
    report();
    let changed = Date.now();
    let blinked = null;
    for (;;) {
        await sleep(pollMs);
        const next = await screenshot(ci);
        if (!sameBesideCursor(next, last)) {
            changed = Date.now();
            blinked = null;
        } else if (!blinked && onlyCursorDiffers(next, last)) {
            blinked = [next, last];
        }
        last = next;
        const quiet = Date.now() - changed;
        if (quiet >= settleQuietMs && (blinked || quiet >= blinkWaitMs)) {
            return blinked || [last];
        }
    }
}

async function run(description) {
    const emulators = loadEmulators();
    const files = description.files.map(({ name, bytes }) => ({
        path: name,
        // A fresh array of its own: a small Buffer shares node's pool, and the emulator
        // would see the bytes in front of it.
        contents: Uint8Array.from(bytes),
    }));
    const ci = await emulators.dosboxXNode([
        {
            dosboxConf: description.dosboxConf ?? dosboxConf(description.autoexec),
            jsdosConf: { version: '8' },
        },
        ...files,
    ]);
    let log = '';
    let mounted = false;
    ci.events().onStdout((text) => {
        log += text;
        mounted = mounted || log.includes('Drive C is mounted');
    });
    while (!mounted) {
        await sleep(pollMs);
    }
    let shownSent = false;
    const report = () => {
        if (!shownSent) {
            shownSent = true;
            process.send({ shown: true });
        }
    };
    let settled = await settledScreen(ci, report);
    const screens = [settled[0]];
    for (let i = 0; i < description.enters; ++i) {
        ci.simulateKeyPress(enterKeyCode);
        await sleep(betweenKeysMs);
        settled = await settledScreen(ci, report);
        screens.push(settled[0]);
    }
    if (description.untilCursorBlinks) {
        screens.push(...settled.slice(1));
    }
    await ci.exit();
    return { log, screens };
}

process.once('message', (description) => {
    run(description).then(
        (result) => process.send({ result }, () => process.exit(0)),
        (error) => {
            process.stderr.write(`${error && error.stack ? error.stack : error}\n`);
            process.exit(1);
        });
});
