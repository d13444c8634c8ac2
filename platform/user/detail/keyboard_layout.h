#pragma once
// The characters of keys, as TranslateMessage makes them: a United States layout, which is what
// the program's key handlers expect (Windows-1252 codes).

namespace user::detail {

// The character of the virtual key with the given modifier state, or -1 when the key makes none.
int CharacterForKey(int virtualKey, bool shift, bool capsLock, bool control);

} // namespace user::detail
