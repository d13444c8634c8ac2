#pragma once
// The database fuzz input: one byte that chooses the key the file is opened with, then the
// bytes of the database file. Shared by the fuzz target and the program that writes its seeds.

#include <string_view>

namespace dbfuzz {

// The key the seeds are encrypted with, and one that does not fit them.
inline constexpr std::string_view kKey = "fuzz-key";
inline constexpr std::string_view kWrongKey = "fuzz-kez";

// The first byte: 0 the right key, 1 the wrong key, anything else no key. Deriving a key is
// slow on purpose, so most mutated inputs take the fast unkeyed path into the page reader.
enum class KeyChoice : unsigned char { Right = 0, Wrong = 1, None = 2 };

inline KeyChoice KeyChoiceOf(unsigned char first) {
    return first == 0 ? KeyChoice::Right : first == 1 ? KeyChoice::Wrong : KeyChoice::None;
}

// The schema of the seeds: a settings table and an ordered table, enough for every operation.
inline constexpr std::string_view kSchema = R"(
table System
    TextFieldName TEXT
    TextFieldValue TEXT
    NumericFieldName TEXT
    NumericFieldValue REAL
table Steps
    StepID INTEGER
    Sequence INTEGER
    Label TEXT
)";

inline constexpr std::string_view kRows = R"(
table System
row TextFieldName="LESSONDEBUG" TextFieldValue="yes"
row NumericFieldName="RCWAITTIME" NumericFieldValue=2.5
table Steps
row StepID=1 Sequence=10 Label="ten"
row StepID=2 Sequence=2 Label=null
row StepID=3 Sequence=1 Label="one"
)";

} // namespace dbfuzz
