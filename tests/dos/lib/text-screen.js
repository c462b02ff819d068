'use strict';
// Reads a DOSBox-X screenshot of the 80x25 text mode back into cells: each cell is 9x16
// pixels, drawn in two colours of the 16-colour palette, its glyph one of those DOSBox-X drew
// in the calibration run (the glyph table).
const { glyphOf } = require('./cp437');

const columns = 80;
const rows = 25;
const cellWidth = 9;
const cellHeight = 16;
const cellPixelCount = cellWidth * cellHeight;
// Where the blinking underline cursor is drawn in a cell.
const cursorTop = 13;
const cursorBottom = 14;
const cursorWidth = 8;

function isCursorPixel(index) {
    const y = Math.floor(index / cellWidth);
    const x = index % cellWidth;
    return y >= cursorTop && y <= cursorBottom && x < cursorWidth;
}

// The RGB values of one cell, row by row.
function cellPixels(shot, row, column) {
    const values = new Array(cellPixelCount);
    for (let y = 0; y < cellHeight; ++y) {
        let offset = ((row * cellHeight + y) * shot.width + column * cellWidth) * 4;
        for (let x = 0; x < cellWidth; ++x, offset += 4) {
            const p = shot.pixels;
            values[y * cellWidth + x] = (p[offset] << 16) | (p[offset + 1] << 8) | p[offset + 2];
        }
    }
    return values;
}

// A glyph as the text of 144 '0' and '1' characters: which pixels show the foreground.
function maskOf(pixels, foreground) {
    return pixels.map((value) => (value === foreground ? '1' : '0')).join('');
}

function paletteIndex(table, rgb) {
    const index = table.palette.indexOf(rgb);
    if (index < 0) {
        throw new Error(`colour #${rgb.toString(16).padStart(6, '0')} is not in the palette`);
    }
    return index;
}

const codesByMask = new WeakMap();

// The first code of each glyph in the table, by its mask.
function lookupMask(table) {
    if (!codesByMask.has(table)) {
        const byMask = new Map();
        table.masks.forEach((mask, code) => {
            if (!byMask.has(mask)) {
                byMask.set(mask, code);
            }
        });
        codesByMask.set(table, byMask);
    }
    return codesByMask.get(table);
}

// The cell as { code, foreground, background }, or null when no glyph of the table fits.
// A cell of one colour is read as a blank in that background.
function decodeCell(pixels, table) {
    const colours = [...new Set(pixels)];
    if (colours.length === 1) {
        const background = paletteIndex(table, colours[0]);
        return { code: 0x20, foreground: background, background };
    }
    if (colours.length > 2) {
        return null;
    }
    const byMask = lookupMask(table);
    for (const [foreground, background] of [colours, [colours[1], colours[0]]]) {
        const code = byMask.get(maskOf(pixels, foreground));
        if (code !== undefined) {
            return {
                code,
                foreground: paletteIndex(table, foreground),
                background: paletteIndex(table, background),
            };
        }
    }
    return null;
}

function differsOnlyUnderCursor(a, b) {
    return a.every((value, index) => value === b[index] || isCursorPixel(index));
}

function samePixels(a, b) {
    return a.every((value, index) => value === b[index]);
}

// Reads the screen from screenshots taken a moment apart. A cell that changes between them
// only where the cursor is drawn is the cursor's, read from the shot that shows a glyph (the
// cursor over a glyph never looks like another glyph). Returns { cells, cursor }: rows of
// cells { code, foreground, background, pixels } (code null where no glyph fits or the cell
// changed otherwise) and the cursor's { row, column } counted from 1, or null when it was not
// seen blinking.
function readScreen(shots, table) {
    const cells = [];
    let cursor = null;
    for (let row = 0; row < rows; ++row) {
        const line = [];
        for (let column = 0; column < columns; ++column) {
            const versions = [];
            for (const shot of shots) {
                const pixels = cellPixels(shot, row, column);
                if (!versions.some((seen) => samePixels(seen, pixels))) {
                    versions.push(pixels);
                }
            }
            let pixels = versions[0];
            let steady = versions.length === 1;
            if (versions.length === 2 && differsOnlyUnderCursor(versions[0], versions[1])) {
                cursor = { row: row + 1, column: column + 1 };
                pixels = decodeCell(versions[0], table) ? versions[0] : versions[1];
                steady = true;
            }
            const unreadable = { code: null, foreground: null, background: null };
            const cell = (steady && decodeCell(pixels, table)) || unreadable;
            line.push({ ...cell, pixels });
        }
        cells.push(line);
    }
    return { cells, cursor };
}

// The pixels DOSBox-X draws for a cell.
function renderCell(cell, table) {
    const mask = table.masks[cell.code];
    const on = table.palette[cell.foreground];
    const off = table.palette[cell.background];
    return [...mask].map((bit) => (bit === '1' ? on : off));
}

// Where the screen read back differs from the expected one: a list of texts, one for each
// cell that does not look as expected or could not be read (cells compare as drawn, so a
// blank's foreground and a full block's background do not count), and one for the cursor when
// it was seen elsewhere or not seen at all where one is expected.
function screenDifferences(expected, shown, table) {
    const describe = (cell) => {
        if (cell.code === null) {
            return 'no known glyph';
        }
        const mask = table.masks[cell.code];
        if (!mask.includes('1')) {
            return `a blank on ${cell.background}`;
        }
        if (!mask.includes('0')) {
            return `a full block in ${cell.foreground}`;
        }
        return `"${glyphOf(cell.code)}" (${cell.code}) in ${cell.foreground} on ${cell.background}`;
    };
    const differences = [];
    for (let row = 0; row < rows; ++row) {
        for (let column = 0; column < columns; ++column) {
            const want = expected.cells[row][column];
            const got = shown.cells[row][column];
            if (got.code === null || !samePixels(renderCell(want, table), got.pixels)) {
                differences.push(
                    `row ${row + 1}, column ${column + 1}: expected ${describe(want)}, ` +
                        `DOSBox-X shows ${describe(got)}`);
            }
        }
    }
    const place = (cursor) => (cursor ? `row ${cursor.row}, column ${cursor.column}` : 'none');
    if (expected.cursor && place(expected.cursor) !== place(shown.cursor)) {
        differences.push(
            `cursor: expected at ${place(expected.cursor)}, DOSBox-X shows ${place(shown.cursor)}`);
    }
    return differences;
}

// The rows of the screen as text (unknown glyphs as '?'), trailing blanks removed.
function screenText(screen) {
    return screen.cells.map((line) =>
        line
            .map((cell) => (cell.code === null ? '?' : glyphOf(cell.code)))
            .join('')
            .trimEnd());
}

module.exports = {
    columns,
    rows,
    cellPixels,
    maskOf,
    readScreen,
    screenDifferences,
    screenText,
};
