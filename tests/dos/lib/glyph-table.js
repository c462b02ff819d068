'use strict';
// The glyph table: the 16 colours and the 256 glyphs as DOSBox-X draws them, read from a run
// that draws every code page 437 character and every colour.
const fs = require('fs');
const { runInDos } = require('./dos-run');
const { glyphChart, glyphChartColourCell } = require('./com-programs');
const { columns, cellPixels, maskOf } = require('./text-screen');

const lightGrey = 7;

function cellAt(shot, index) {
    return cellPixels(shot, Math.floor(index / columns), index % columns);
}

async function makeGlyphTable() {
    const run = await runInDos({
        files: [{ name: 'CHART.COM', bytes: glyphChart }],
        autoexec: ['@echo off', 'mount c .', 'c:', 'cls', 'chart'],
        enters: 0,
    });
    const shot = run.screens[run.screens.length - 1];
    const palette = [];
    for (let colour = 0; colour < 16; ++colour) {
        const pixels = cellAt(shot, glyphChartColourCell + colour);
        if (new Set(pixels).size !== 1) {
            throw new Error(`the block in colour ${colour} is not of one colour`);
        }
        palette.push(pixels[0]);
    }
    if (new Set(palette).size !== 16) {
        throw new Error(`the 16 colours are not all different: ${palette}`);
    }
    const masks = [];
    for (let code = 0; code < 256; ++code) {
        const pixels = cellAt(shot, code);
        if (pixels.some((value) => value !== palette[0] && value !== palette[lightGrey])) {
            throw new Error(`character ${code} is not drawn in light grey on black`);
        }
        masks.push(maskOf(pixels, palette[lightGrey]));
    }
    const blank = masks[0x20];
    const blanks = masks.flatMap((mask, code) => (mask === blank ? [code] : []));
    if (blanks.join() !== [0x00, 0x20, 0xff].join() || new Set(masks).size !== 254) {
        throw new Error(`glyphs not all different but for the blanks 0, 32 and 255: ${blanks}`);
    }
    return { palette, masks };
}

// The table in the file that $DOS_GLYPH_TABLE names (the test suite makes it once for all
// its tests), else one made now.
async function loadGlyphTable() {
    const file = process.env.DOS_GLYPH_TABLE;
    return file ? JSON.parse(fs.readFileSync(file, 'utf8')) : makeGlyphTable();
}

module.exports = { makeGlyphTable, loadGlyphTable };
