'use strict';
// The glyph the PC shows for each code of code page 437, as the program's own screens write
// them; codes 0 and 32 are both a blank, 255 a no-break space.
const glyphs =
    ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼' +
    ' !"#$%&\'()*+,-./0123456789:;<=>?' +
    '@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_' +
    '`abcdefghijklmnopqrstuvwxyz{|}~⌂' +
    'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ' +
    'áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐' +
    '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' +
    'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0';

const codeByGlyph = new Map();
[...glyphs].forEach((glyph, code) => {
    if (!codeByGlyph.has(glyph) && code !== 0) {
        codeByGlyph.set(glyph, code);
    }
});

function glyphOf(code) {
    return glyphs[code];
}

// The code whose glyph this is, or undefined.
function codeOf(glyph) {
    return codeByGlyph.get(glyph);
}

module.exports = { glyphOf, codeOf };
