#pragma once
// Key strokes written as text, for tables of keyboard cases. Words are separated by blanks; a
// word of one letter or digit strikes that key ("a" types a, "S-a" types A), a name strikes the
// key of that name, and "S-" and "C-" in front of a word hold Shift and Ctrl down for it
// ("S-C-End"). A key goes to the window that has the focus when it is injected, so strokes
// that move the focus need the queue handled after each: `afterEach` does that (a modal loop
// handles them in one go otherwise).

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/user/constants.h"
#include "platform/user/input.h"

namespace user::testing {

inline int VirtualKeyNamed(const std::string& name) {
    static const std::pair<const char*, int> kNames[] = {
        {"Enter", VK_RETURN}, {"Back", VK_BACK},  {"Del", VK_DELETE},  {"Ins", VK_INSERT},
        {"Tab", VK_TAB},      {"Esc", VK_ESCAPE}, {"Space", VK_SPACE}, {"Left", VK_LEFT},
        {"Right", VK_RIGHT},  {"Up", VK_UP},      {"Down", VK_DOWN},   {"Home", VK_HOME},
        {"End", VK_END},      {"PgUp", VK_PRIOR}, {"PgDn", VK_NEXT},   {"F1", VK_F1},
    };
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    for (const auto& [text, key] : kNames) {
        if (name == text)
            return key;
    }
    ADD_FAILURE() << "no key named " << name;
    return 0;
}

inline void InjectStrokes(std::string_view strokes, const std::function<void()>& afterEach = {}) {
    std::istringstream words{std::string(strokes)};
    std::string word;
    while (words >> word) {
        bool shift = false;
        bool control = false;
        while (word.size() > 2 && (word.rfind("S-", 0) == 0 || word.rfind("C-", 0) == 0)) {
            (word[0] == 'S' ? shift : control) = true;
            word.erase(0, 2);
        }
        int key = VirtualKeyNamed(word);
        if (shift)
            InjectKey(VK_SHIFT, true);
        if (control)
            InjectKey(VK_CONTROL, true);
        InjectKey(key, true);
        InjectKey(key, false);
        if (control)
            InjectKey(VK_CONTROL, false);
        if (shift)
            InjectKey(VK_SHIFT, false);
        if (afterEach)
            afterEach();
    }
}

} // namespace user::testing
