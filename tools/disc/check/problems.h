#pragma once
// What the content check found wrong, one line each, naming the row or object first.

#include <string>
#include <vector>

namespace disc {

class Problems {
public:
    void Add(const std::string& where, const std::string& what) { m_lines.push_back(where + ": " + what); }
    bool Empty() const { return m_lines.empty(); }
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

} // namespace disc
