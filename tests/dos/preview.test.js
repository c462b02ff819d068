'use strict';
// The --preview screen of every prompt in preview-prompts.txt (read from the running program
// by tests/dos/sessions) equals DOSBox-X's screen, cell for cell in glyphs and colours, with
// the cursor in the same place.
const fs = require('fs');
const path = require('path');
const { describe, it } = require('node:test');
const { loadGlyphTable } = require('./lib/glyph-table');
const { showPrompt } = require('./lib/prompt-run');
const { parseScreen } = require('./lib/screen-file');
const { assertScreen, assertNoCommandError } = require('./lib/screen-assert');
const { screenText } = require('./lib/text-screen');

const batch = 'PREVIEW.BAT';

function caseNames() {
    return fs
        .readFileSync(path.join(__dirname, 'preview-prompts.txt'), 'utf8')
        .split('\n')
        .filter((line) => line !== '' && !line.startsWith('#'))
        .map((line) => line.split(' ')[0]);
}

const previewsRoot = process.env.DOS_PREVIEWS;
const table = loadGlyphTable();

describe('--preview against DOSBox-X', { concurrency: true }, () => {
    for (const name of caseNames()) {
        it(name, async (t) => {
            if (!previewsRoot) {
                throw new Error('DOS_PREVIEWS names no folder of preview screens');
            }
            const folder = path.join(previewsRoot, name);
            const previewFile = path.join(folder, 'preview.txt');
            const expected = parseScreen(fs.readFileSync(previewFile, 'utf8'), previewFile);
            const files = [{ name: batch, bytes: [...fs.readFileSync(path.join(folder, batch))] }];
            const { screen, log, starts } = await showPrompt(files, batch, await table);
            t.diagnostic(`DOSBox-X started ${starts} time(s)`);
            assertNoCommandError(log, name);
            assertNoCommandError(screenText(screen).join('\n'), name);
            assertScreen(screen, expected, await table, name);
        });
    }
});
