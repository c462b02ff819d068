#pragma once

namespace console {

// The ASCII codes the program gives a meaning of its own. The codes below firstPrintable and
// deleteCode are control characters; beyond lastPrintable the code page's own characters follow.
inline constexpr unsigned char nulCode = 0;
// Ctrl-C: the break key.
inline constexpr unsigned char ctrlCCode = 3;
inline constexpr unsigned char bellCode = 7;
inline constexpr unsigned char backspaceCode = 8;
inline constexpr unsigned char tabCode = 9;
inline constexpr unsigned char lineFeedCode = 10;
inline constexpr unsigned char carriageReturnCode = 13;
// Ctrl-Z: the end of a DOS text file.
inline constexpr unsigned char endOfFileCode = 26;
inline constexpr unsigned char escapeCode = 27;
inline constexpr unsigned char firstPrintable = 32;
inline constexpr unsigned char lastPrintable = 126;
inline constexpr unsigned char deleteCode = 127;
inline constexpr unsigned char firstBeyondAscii = 128;

} // namespace console
