'use strict';
// How screenshots are read back and compared, on screens drawn here from the glyph table as
// DOSBox-X draws them: glyphs and colours come back as drawn, the blinking cursor is found
// and looked through, and a cell that looks otherwise is reported.
const assert = require('assert');
const { test } = require('node:test');
const { loadGlyphTable } = require('./lib/glyph-table');
const { readScreen, screenDifferences, rows, columns } = require('./lib/text-screen');
const { parseScreen, formatScreen } = require('./lib/screen-file');

const width = 720;
const height = 400;

function blankScreen() {
    return Array.from({ length: rows }, () =>
        Array.from({ length: columns }, () => ({ code: 0x20, foreground: 7, background: 0 })));
}

// A screenshot of the cells, with the underline cursor drawn at cursor if given.
function drawShot(cells, table, cursor) {
    const pixels = Buffer.alloc(width * height * 4);
    cells.forEach((line, row) =>
        line.forEach((cell, column) => {
            for (let i = 0; i < 144; ++i) {
                const x = column * 9 + (i % 9);
                const y = row * 16 + Math.floor(i / 9);
                const underCursor =
                    cursor && cursor.row === row + 1 && cursor.column === column + 1 &&
                    y % 16 >= 13 && y % 16 <= 14 && i % 9 < 8;
                const on = underCursor || table.masks[cell.code][i] === '1';
                const rgb = table.palette[on ? cell.foreground : cell.background];
                pixels.writeUInt32BE(((rgb << 8) | 0xff) >>> 0, (y * width + x) * 4);
            }
        }));
    return { width, height, pixels };
}

function sampleScreen() {
    const cells = blankScreen();
    const put = (row, column, text, foreground, background) =>
        [...text].forEach((character, i) => {
            cells[row - 1][column - 1 + i] = {
                code: character.charCodeAt(0),
                foreground,
                background,
            };
        });
    put(1, 1, 'C:\\>', 14, 1);
    put(2, 1, '_', 2, 0);
    put(3, 78, '\xdc\xdf\xdb', 12, 5); // blocks that look like each other's reverse
    return cells;
}

const table = loadGlyphTable();

test('a screen comes back cell for cell, with the cursor where it blinks', async () => {
    const cells = sampleScreen();
    const cursor = { row: 2, column: 1 };
    const shots = [drawShot(cells, await table), drawShot(cells, await table, cursor)];
    const shown = readScreen(shots, await table);
    assert.deepEqual(shown.cursor, cursor);
    assert.deepEqual(screenDifferences({ cells, cursor }, shown, await table), []);
    const { code, foreground, background } = shown.cells[0][0];
    assert.deepEqual(
        { code, foreground, background },
        { code: 0x43, foreground: 14, background: 1 });
    // The underline under the cursor, read from the shot without it.
    assert.equal(shown.cells[1][0].code, 0x5f);
});

test('another glyph, colour, cursor place or a changing cell is a difference', async () => {
    const cells = sampleScreen();
    const expected = parseScreen(formatScreen({ cells, cursor: { row: 1, column: 5 } }));
    const drawn = sampleScreen();
    drawn[0][1].code = 0x3b; // ';' for ':'
    drawn[0][2].background = 4;
    const drawnLater = structuredClone(drawn);
    drawnLater[2][78].code = 0xdb;
    const shots = [drawShot(drawn, await table), drawShot(drawnLater, await table)];
    const differences = screenDifferences(expected, readScreen(shots, await table), await table);
    assert.deepEqual(differences, [
        'row 1, column 2: expected ":" (58) in 14 on 1, DOSBox-X shows ";" (59) in 14 on 1',
        'row 1, column 3: expected "\\" (92) in 14 on 1, DOSBox-X shows "\\" (92) in 14 on 4',
        'row 3, column 79: expected "▀" (223) in 12 on 5, DOSBox-X shows no known glyph',
        'cursor: expected at row 1, column 5, DOSBox-X shows none',
    ]);
});
