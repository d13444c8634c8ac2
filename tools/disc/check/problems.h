#pragma once
// What the content check found wrong, one line each, naming the row or object first. A problem
// met again through another use with the same words (every segment shares the lesson's bars) is
// kept once.

#include <algorithm>
#include <string>
#include <vector>

namespace disc {

class Problems {
public:
    void Add(const std::string& where, const std::string& what) {
        std::string line = where + ": " + what;
        if (std::find(m_lines.begin(), m_lines.end(), line) == m_lines.end())
            m_lines.push_back(std::move(line));
    }
    bool Empty() const { return m_lines.empty(); }
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

} // namespace disc
