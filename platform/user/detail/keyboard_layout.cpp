/*
 * Turns a virtual key and its modifiers into one character code by a chain of checks in which the
 * first match decides. Letters come first, then everything else under Ctrl, then digits, the
 * number pad, fixed keys and last the punctuation table. Ctrl is settled before the later checks,
 * so they see plain or shifted keys only.
 */
#include "platform/user/detail/keyboard_layout.h"

#include "platform/user/constants.h"

namespace user::detail {

namespace {

struct PunctuationKey {
    int virtualKey;
    char plain;
    char shifted;
};

constexpr PunctuationKey kPunctuation[] = {
    {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},
};

// Indexed by the digit, so it begins with the character of Shift+0; Shift+2 takes index 2, '@'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

} // namespace

int CharacterForKey(int virtualKey, bool shift, bool capsLock, bool control) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        if (control)
            return virtualKey - 'A' + 1; // Ctrl+A is 1 ... Ctrl+Z is 26
        // Shift and Caps Lock cancel out: both together give a lower-case letter.
        bool upper = shift != capsLock;
        return upper ? virtualKey : virtualKey - 'A' + 'a';
    }
    if (control) {
        if (virtualKey == VK_BACK)
            return 0x7F;
        if (virtualKey == VK_RETURN)
            return 0x0A;
        if (virtualKey == VK_ESCAPE)
            return 0x1B;
        // Ctrl with a digit, punctuation or number pad key makes no character.
        return -1;
    }
    if (virtualKey >= '0' && virtualKey <= '9')
        return shift ? kShiftedDigits[virtualKey - '0'] : virtualKey;
    // Shift does not change the number pad.
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9)
        return '0' + (virtualKey - VK_NUMPAD0);
    switch (virtualKey) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_BACK:
        return '\b';
    case VK_TAB:
        return '\t';
    case VK_ESCAPE:
        return 0x1B;
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    default:
        break;
    }
    for (const PunctuationKey& key : kPunctuation) {
        if (key.virtualKey == virtualKey)
            return shift ? key.shifted : key.plain;
    }
    return -1;
}

} // namespace user::detail
