'use strict';
// Files the designer saved in real sessions (tests/dos/sessions) run in DOSBox-X: the
// command interpreter finds nothing it cannot run, every line before the PROMPT line runs
// once (its ECHO lines show once on the expected screen), and the designed prompt shows in
// its colours. DOSBox-X reads a batch file on past its end-of-file byte, so whatever follows
// that byte in its record must run as nothing.
const fs = require('fs');
const path = require('path');
const { describe, it } = require('node:test');
const { loadGlyphTable } = require('./lib/glyph-table');
const { showPrompt } = require('./lib/prompt-run');
const { parseScreen } = require('./lib/screen-file');
const { assertScreen, assertNoCommandError } = require('./lib/screen-assert');
const { screenText } = require('./lib/text-screen');

const cases = [
    { session: 'new-file', batch: 'BLUE.BAT' },
    { session: 'append-to-autoexec', batch: 'AUTOEXEC.BAT' },
    { session: 'new-file-two-records', batch: 'BANNER.BAT' },
    { session: 'append-into-second-record', batch: 'AUTOEXEC.BAT' },
    { session: 'append-over-old-bytes', batch: 'AUTOEXEC.BAT' },
    { session: 'hundred-parts', batch: 'LIMIT.BAT' },
    { session: 'typed-text', batch: 'TYPED.BAT' },
];

const savedRoot = process.env.DOS_SAVED_FILES;
const table = loadGlyphTable();

describe('saved files in DOSBox-X', { concurrency: true }, () => {
    for (const { session, batch } of cases) {
        it(`${session}: ${batch} as saved`, async (t) => {
            if (!savedRoot) {
                throw new Error('DOS_SAVED_FILES names no folder of saved sessions');
            }
            const drive = path.join(savedRoot, session);
            const files = fs.readdirSync(drive).map((name) => ({
                name: name.toUpperCase(),
                bytes: [...fs.readFileSync(path.join(drive, name))],
            }));
            const expectedFile = path.join(__dirname, 'expected', `${session}.txt`);
            const expected = parseScreen(fs.readFileSync(expectedFile, 'utf8'), expectedFile);
            const { screen, log, starts } = await showPrompt(files, batch, await table);
            t.diagnostic(`DOSBox-X started ${starts} time(s)`);
            assertNoCommandError(log, batch);
            assertNoCommandError(screenText(screen).join('\n'), batch);
            assertScreen(screen, expected, await table, batch);
        });
    }
});
