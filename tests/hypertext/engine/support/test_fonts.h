#pragma once
// Faces with chosen metrics for layout tests, beside the fake metrics face of tests/support/gdi
// (8-pixel advances, cell 16 with descent 4): every byte from 32 up advances `advance` pixels,
// the cell is ascent + descent high. The blank inks nothing, every other byte a solid box one
// column narrower than its advance from the baseline up to the ascent. Installed under a face
// name while the guard lives.

#include <string>

namespace hypertext_test {

class ScopedTestFont {
public:
    ScopedTestFont(std::string face, int advance, int ascent, int descent);
    ~ScopedTestFont();
    ScopedTestFont(const ScopedTestFont&) = delete;
    ScopedTestFont& operator=(const ScopedTestFont&) = delete;

private:
    std::string m_face;
};

} // namespace hypertext_test
