#pragma once
// Key codes: the browser-style codes 0..255 that the game reads, from SDL's
// scancodes and keycodes. Letters and digits follow the keyboard layout (the
// key labelled M gives 77 wherever it sits); the other keys follow their
// position, as the codes 186..222 name positions of a US keyboard.

namespace pf {

// -1 for a key without a code.
int KeyCodeFromSdl(int scancode, int keycode);

}  // namespace pf
