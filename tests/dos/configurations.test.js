'use strict';
// DOSBox-X started with the configurations the designer saved in real sessions
// (tests/dos/sessions, --conf) shows the designed prompt cell for cell as --preview --conf
// showed it: the line the designer added to [autoexec] runs there, and every other line of the
// configuration still does its part (the drive mounted, the screen cleared), also in a section
// at the most bytes DOSBox-X's Z:\AUTOEXEC.BAT holds beside its own line.
const fs = require('fs');
const path = require('path');
const { describe, it } = require('node:test');
const { loadGlyphTable } = require('./lib/glyph-table');
const { showConfiguredPrompt } = require('./lib/prompt-run');
const { parseScreen } = require('./lib/screen-file');
const { assertScreen, assertNoCommandError } = require('./lib/screen-assert');
const { screenText } = require('./lib/text-screen');

const cases = ['commented', 'section-at-its-limit'];

const savedRoot = process.env.DOS_SAVED_FILES;
const table = loadGlyphTable();

describe('saved configurations in DOSBox-X', { concurrency: true }, () => {
    for (const name of cases) {
        it(`${name}: dosbox-x.conf as saved`, async (t) => {
            if (!savedRoot) {
                throw new Error('DOS_SAVED_FILES names no folder of saved sessions');
            }
            const folder = path.join(savedRoot, 'configurations', name);
            const configuration = fs.readFileSync(path.join(folder, 'dosbox-x.conf'));
            const previewFile = path.join(folder, 'preview.txt');
            const expected = parseScreen(fs.readFileSync(previewFile, 'utf8'), previewFile);
            const { screen, log, starts } = await showConfiguredPrompt(configuration, await table);
            t.diagnostic(`DOSBox-X started ${starts} time(s)`);
            assertNoCommandError(log, name);
            assertNoCommandError(screenText(screen).join('\n'), name);
            assertScreen(screen, expected, await table, name);
        });
    }
});
