'use strict';
// Shows a prompt in DOSBox-X as a user meets it: a batch file on drive C that sets it is run
// on a cleared screen, and Enter is pressed twice at the empty command line.
const { runInDos } = require('./dos-run');
const { noBlink } = require('./com-programs');
const { readScreen } = require('./text-screen');

const helperName = 'NOBLINK.COM';
const enters = 2;

// files: [{ name, bytes }] for drive C; batch: the one to CALL. Resolves to { screen, log,
// starts }: the screen read back with the glyph table, what the console printed, and how
// many starts the run took.
async function showPrompt(files, batch, table) {
    if (files.some((file) => file.name.toUpperCase() === helperName)) {
        throw new Error(`${helperName} is the test's own`);
    }
    const run = await runInDos({
        files: [{ name: helperName, bytes: noBlink }, ...files],
        autoexec: ['@echo off', 'mount c .', 'c:', 'noblink', 'cls', `call ${batch}`],
        enters,
        untilCursorBlinks: true,
    });
    const screen = readScreen(run.screens.slice(enters), table);
    return { screen, log: run.log, starts: run.starts };
}

// The same for a prompt that a DOSBox-X configuration's [autoexec] sets: DOSBox-X is started
// with the configuration (its bytes), which must mount drive C and clear the screen itself;
// NOBLINK.COM is on the drive for it.
async function showConfiguredPrompt(configuration, table) {
    const run = await runInDos({
        files: [{ name: helperName, bytes: noBlink }],
        dosboxConf: Buffer.from(configuration).toString('latin1'),
        enters,
        untilCursorBlinks: true,
    });
    const screen = readScreen(run.screens.slice(enters), table);
    return { screen, log: run.log, starts: run.starts };
}

module.exports = { showPrompt, showConfiguredPrompt };
