'use strict';
const assert = require('assert');
const { screenDifferences } = require('./text-screen');
const { formatScreen } = require('./screen-file');

const shownDifferences = 20;

// Fails, with the differences, the whole screen DOSBox-X showed and the one expected, unless
// the screen read back looks as expected cell for cell.
function assertScreen(shown, expected, table, what) {
    const differences = screenDifferences(expected, shown, table);
    if (differences.length > 0) {
        const listed = differences.slice(0, shownDifferences);
        if (differences.length > listed.length) {
            listed.push(`... ${differences.length - listed.length} more`);
        }
        assert.fail(
            `${what}: the screen differs from the expected one\n${listed.join('\n')}\n` +
                `DOSBox-X shows:\n${formatScreen(shown)}expected:\n${formatScreen(expected)}`);
    }
}

// The command interpreter's error for a line it cannot run, in DOS's and DOSBox-X's words.
const commandErrors = /Bad command|Illegal command/i;

function assertNoCommandError(log, what) {
    const found = log.split(/\r?\n/).find((line) => commandErrors.test(line));
    assert.equal(found, undefined, `${what}: the command interpreter reported an error`);
}

module.exports = { assertScreen, assertNoCommandError };
