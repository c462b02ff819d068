'use strict';
// Tiny DOS programs, as machine code, that the test runs put on drive C.

// Lets attribute bit 7 choose a light background instead of blinking (video BIOS function
// 1003h), so that every screenshot shows a blinking character the same way.
const noBlink = [
    0xb8, 0x03, 0x10, // mov ax, 1003h
    0xb3, 0x00, //       mov bl, 0
    0xcd, 0x10, //       int 10h
    0xc3, //             ret
];

// Writes straight into text video memory: every code 0 to 255 in light grey on black in
// cells 0 to 255, then a full block (DB) in each colour 0 to 15 in cells 320 to 335; hides
// the cursor and waits for a key.
const glyphChart = [
    0xfc, //             cld
    0xb8, 0x00, 0xb8, // mov ax, 0B800h
    0x8e, 0xc0, //       mov es, ax
    0x31, 0xff, //       xor di, di
    0xb8, 0x00, 0x07, // mov ax, 0700h
    0xb9, 0x00, 0x01, // mov cx, 256
    0xab, //             next_code: stosw
    0xfe, 0xc0, //       inc al
    0xe2, 0xfb, //       loop next_code
    0xbf, 0x80, 0x02, // mov di, 640
    0xb8, 0xdb, 0x00, // mov ax, 00DBh
    0xb9, 0x10, 0x00, // mov cx, 16
    0xab, //             next_colour: stosw
    0xfe, 0xc4, //       inc ah
    0xe2, 0xfb, //       loop next_colour
    0xb4, 0x01, //       mov ah, 1
    0xb9, 0x00, 0x20, // mov cx, 2000h
    0xcd, 0x10, //       int 10h
    0x31, 0xc0, //       xor ax, ax
    0xcd, 0x16, //       int 16h
    0xc3, //             ret
];
const glyphChartColourCell = 320;

module.exports = { noBlink, glyphChart, glyphChartColourCell };
