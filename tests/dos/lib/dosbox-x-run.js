'use strict';
// One DOSBox-X run, in a process of its own (the parent restarts it when the WebAssembly
// build dies while starting). Takes a run description as the parent's first message:
//   { files: [{ name, bytes }], autoexec: [command...], enters: n, untilCursorBlinks }
// or, instead of autoexec, dosboxConf: a whole configuration as its text.
// and sends the parent:
//   { shown: true }            once the first screenshot is taken
//   { result: { log, screens } } at the end: the console's output and the screenshots
//                              (one after start-up, one after each Enter, then, if asked,
//                              more until the cursor has blinked).
const path = require('path');

const settleQuietMs = 500;
const pollMs = 100;
const betweenKeysMs = 1100;
const enterKeyCode = 257;
const blinkShotsAtMost = 40;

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

// Takes screenshots until the screen has not changed for the quiet time.
async function settledScreen(ci, report) {
    let last = await screenshot(ci);
    report();
    let lastChange = Date.now();
    for (;;) {
        await sleep(pollMs);
        const next = await screenshot(ci);
        const same =
            next.width === last.width &&
            withoutCursorRows(next.pixels, next.width).equals(
                withoutCursorRows(last.pixels, last.width));
        if (!same) {
            lastChange = Date.now();
        }
        last = next;
        if (Date.now() - lastChange >= settleQuietMs) {
            return last;
        }
    }
}

// Screenshots until one shows the screen with the cursor in the other phase of its blinking
// (the same but where the cursor is drawn), a few seconds at most.
async function shotsUntilCursorBlinks(ci, last) {
    const shots = [];
    const masked = withoutCursorRows(last.pixels, last.width);
    for (let shot = 0; shot < blinkShotsAtMost; ++shot) {
        await sleep(pollMs);
        const next = await screenshot(ci);
        shots.push(next);
        if (!next.pixels.equals(last.pixels) &&
            withoutCursorRows(next.pixels, next.width).equals(masked)) {
            break;
        }
    }
    return shots;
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
    const screens = [await settledScreen(ci, report)];
    for (let i = 0; i < description.enters; ++i) {
        ci.simulateKeyPress(enterKeyCode);
        await sleep(betweenKeysMs);
        screens.push(await settledScreen(ci, report));
    }
    if (description.untilCursorBlinks) {
        screens.push(...(await shotsUntilCursorBlinks(ci, screens[screens.length - 1])));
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
