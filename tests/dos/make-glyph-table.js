'use strict';
// Writes the glyph table that the screen comparisons read screenshots with:
//   node make-glyph-table.js OUTPUT.json
const fs = require('fs');
const path = require('path');
const { makeGlyphTable } = require('./lib/glyph-table');

makeGlyphTable().then(
    (table) => {
        fs.mkdirSync(path.dirname(process.argv[2]), { recursive: true });
        fs.writeFileSync(process.argv[2], JSON.stringify(table) + '\n');
    },
    (error) => {
        console.error(error.message);
        process.exit(1);
    });
