'use strict';
// Text screens as files: 25 rows of 80 glyphs between bars, the foreground and background
// maps in PC colour numbers (one hexadecimal digit a cell), and the cursor's place. Lines
// starting with '#' are comments.
//   text:
//   |C:\>                                                                            |
//   ...
//   foreground:
//   7777777...
//   background:
//   0000000...
//   cursor: 1 5          (row and column from 1; or "cursor: hidden")
const { glyphOf, codeOf } = require('./cp437');
const { rows, columns } = require('./text-screen');

function parseScreen(text, source = 'screen') {
    const lines = text.split('\n').filter((line) => !line.startsWith('#') && line !== '');
    const fail = (message) => {
        throw new Error(`${source}: ${message}`);
    };
    const section = (name) => {
        const start = lines.indexOf(`${name}:`);
        if (start < 0) {
            fail(`no "${name}:" section`);
        }
        return lines.slice(start + 1, start + 1 + rows);
    };
    const glyphRows = section('text').map((line, row) => {
        const glyphs = [...line];
        if (glyphs.length !== columns + 2 || glyphs[0] !== '|' || glyphs[columns + 1] !== '|') {
            fail(`text row ${row + 1} is not 80 glyphs between bars`);
        }
        return glyphs.slice(1, columns + 1);
    });
    const colourRows = (name) =>
        section(name).map((line, row) => {
            if (!/^[0-9a-f]{80}$/.test(line)) {
                fail(`${name} row ${row + 1} is not 80 hexadecimal digits`);
            }
            return [...line].map((digit) => parseInt(digit, 16));
        });
    const foreground = colourRows('foreground');
    const background = colourRows('background');
    const cells = glyphRows.map((glyphs, row) =>
        glyphs.map((glyph, column) => {
            const code = codeOf(glyph);
            if (code === undefined) {
                fail(`row ${row + 1}, column ${column + 1}: "${glyph}" is not in code page 437`);
            }
            return {
                code,
                foreground: foreground[row][column],
                background: background[row][column],
            };
        }));
    const cursorLine = lines.find((line) => line.startsWith('cursor: '));
    let cursor = null;
    if (cursorLine && cursorLine !== 'cursor: hidden') {
        const [row, column] = cursorLine.slice(8).split(' ').map(Number);
        cursor = { row, column };
    }
    return { cells, cursor };
}

function formatScreen({ cells, cursor }) {
    const glyph = (cell) => (cell.code === null ? '?' : glyphOf(cell.code));
    const colour = (value) => (value === null ? '?' : value.toString(16));
    return [
        'text:',
        ...cells.map((line) => `|${line.map(glyph).join('')}|`),
        'foreground:',
        ...cells.map((line) => line.map((cell) => colour(cell.foreground)).join('')),
        'background:',
        ...cells.map((line) => line.map((cell) => colour(cell.background)).join('')),
        `cursor: ${cursor ? `${cursor.row} ${cursor.column}` : 'hidden'}`,
        '',
    ].join('\n');
}

module.exports = { parseScreen, formatScreen };
