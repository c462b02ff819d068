#pragma once

#include "console/base/Clock.hpp"
#include "console/keyboard/KeyDecoder.hpp"
#include "console/terminal/CharacterSet.hpp"
#include "console/terminal/TerminalDescription.hpp"

#include <optional>
#include <vector>

namespace console {

// What the decoder is told of the terminal: whether its Enter sends a line feed (alacritty's
// keypad Enter does, in application mode too; so does a keypad Enter described as ^J), and
// the character set its characters come in.
KeyDecoderSettings decoderSettingsOf(const TerminalDescription &description,
                                     CharacterSet characterSet);

// The keys typed at the terminal: its bytes as they come, decoded into PC keys with the key
// sequences of its description, an Esc on its own told apart by a short wait.
class TerminalInput {
public:
    TerminalInput(const Clock &clock, const TerminalDescription &description,
                  CharacterSet characterSet = CharacterSet::utf8);

    // Takes what the descriptor has to read, in one read at most (the keys of a long paste come
    // in as the program takes them), without waiting; false when the terminal has gone away.
    bool readOnce(int fd);
    // Gives what the decoder held once its wait is over.
    void expireHeld();
    bool keysWaiting() const { return !arrived_.empty(); }
    // When a held Esc is given as it stands.
    std::optional<TimePoint> heldUntil() const { return decoder_.deadline(); }
    // Moves the keys decoded so far into the queue.
    void deliverTo(KeyQueue &queue);

private:
    const Clock &clock_;
    KeyDecoder decoder_;
    std::vector<DecodedKey> arrived_;
};

} // namespace console
