/*
 * Checks how ConsoleOutput cuts a write into pieces for the console. Written collects the pieces
 * through the callback given to its output, and the tests compare them with what was written. A
 * piece starts with a carriage return, and one that goes on with earlier text then addresses the
 * cursor, as long as the place is known. Setting a narrow grid before the write is what forces the
 * cuts.
 */
#include "console/windows/ConsoleOutput.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using console::ConsoleOutput;

struct Written {
    std::vector<std::string> pieces;
    // The callback holds this object's address, so a Written must stay where it was made: a copy's
    // output would still fill the first one's pieces. The pieces are declared first so that they
    // exist before the output does.
    ConsoleOutput output{[this](std::string_view piece) { pieces.emplace_back(piece); }};
};

std::string joined(const std::vector<std::string> &pieces) {
    std::string all;
    for (const std::string &piece : pieces) {
        all += testing::PrintToString(piece) + "\n";
    }
    return all;
}

// What a piece takes of the console's grid: every character but the leading carriage return.
std::size_t cells(const std::string &piece) {
    std::size_t count = 0;
    for (std::size_t i = 1; i < piece.size(); ++i) {
        // UTF-8 continuation bytes have 10 as their top bits and are not counted, so the three
        // bytes of a box character count as one. The characters of escape sequences do count.
        count += (static_cast<unsigned char>(piece[i]) & 0xC0) != 0x80;
    }
    return count;
}

TEST(ConsoleOutputTest, AShortWriteIsOnePieceFromTheFirstColumn) {
    Written written;
    written.output.write("\x1b[3;5Hhello");
    EXPECT_EQ(written.pieces, std::vector<std::string>{"\r\x1b[3;5Hhello"})
        << joined(written.pieces);
}

TEST(ConsoleOutputTest, ALongWriteGoesOnWhereItStoppedInPiecesShorterThanARow) {
    Written written;
    // The address takes 6 characters and the colours 32, which leaves hardly any of the 40 columns
    // for letters in the first piece; the 62 letters then need at least two more.
    written.output.setGridColumns(40);
    const std::string colours = "\x1b[38;2;255;255;255;48;2;170;0;0m";
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    written.output.write("\x1b[2;3H" + colours + letters);
    ASSERT_GE(written.pieces.size(), 3u) << joined(written.pieces);
    // The colour sequence stays whole, and each later piece says where it goes on: after the
    // letters before it.
    const std::string first = "\r\x1b[2;3H" + colours;
    // Ends the test on a mismatch, since the lines below subtract and cut by this length and need
    // the piece to be at least that long.
    ASSERT_EQ(written.pieces[0].substr(0, first.size()), first) << joined(written.pieces);
    std::size_t lettersSoFar = written.pieces[0].size() - first.size();
    EXPECT_EQ(written.pieces[0].substr(first.size()), letters.substr(0, lettersSoFar));
    for (std::size_t i = 1; i < written.pieces.size(); ++i) {
        // The letters began in column 3, so after 10 of them the next piece must address column 13
        // of the same row.
        const std::string address = "\r\x1b[2;" + std::to_string(3 + lettersSoFar) + "H";
        const std::string &piece = written.pieces[i];
        EXPECT_LT(cells(piece), 40u) << joined(written.pieces);
        ASSERT_EQ(piece.substr(0, address.size()), address) << joined(written.pieces);
        const std::string text = piece.substr(address.size());
        EXPECT_EQ(text, letters.substr(lettersSoFar, text.size())) << joined(written.pieces);
        lettersSoFar += text.size();
    }
    EXPECT_EQ(lettersSoFar, letters.size()) << joined(written.pieces);
}

TEST(ConsoleOutputTest, ACharacterIsNeverCut) {
    Written written;
    written.output.setGridColumns(12);
    // Eight box characters of three bytes each after a 6-character address make 14 cells, too many
    // for a 12-column grid, so the write has to be cut among them.
    written.output.write("\x1b[1;1H\xe2\x95\x94\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90"
                         "\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90");
    std::string all;
    for (const std::string &piece : written.pieces) {
        all += piece;
        // A byte with both top bits set begins a character, so a piece ending in one was cut
        // inside it: 0xE2 gives 0xC0 here, a character's last byte 0x90 gives 0x80.
        EXPECT_NE(static_cast<unsigned char>(piece.back()) & 0xC0, 0xC0) << joined(written.pieces);
    }
    EXPECT_NE(all.find("\xe2\x95\x90\r\x1b[1;"), std::string::npos) << joined(written.pieces);
}

TEST(ConsoleOutputTest, AfterALineFeedNoPlaceIsMadeUp) {
    Written written;
    written.output.setGridColumns(12);
    // Whether a line feed on row 25 moves down or scrolls depends on the window's height, so the
    // row of the letters is not known and later pieces must carry no address.
    written.output.write("\x1b[25;1H\n\n\nabcdefghijklmnop");
    for (std::size_t i = 1; i < written.pieces.size(); ++i) {
        EXPECT_EQ(written.pieces[i].find("\x1b["), std::string::npos) << joined(written.pieces);
    }
}

} // namespace
