#pragma once
// The reader family: each reader builds SQLText from its table's pieces and the id, opens the
// query on the lesson database into its recordset variable (replacing what it held) and, when
// no row comes back, sets ErrorHappened and, only when LessonDebug is on, shows its message;
// a message that ends in ": " gets the id appended. A reader that cannot run its query (no
// database, a missing table) fails through the error convention and leaves its variable unset,
// so no stale row of an earlier read can be taken for the new one.
//
// Interface thread only.

#include "app/program_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// A reader's pieces, joined as they stand: prefix, key, the id in decimal, order.
struct ReaderQuery {
    std::string_view prefix;
    // Empty for a whole-table reader, which takes no id.
    std::string_view key;
    std::string_view order;
    std::string_view messageWhenEmpty;
};

std::string BuildSQLText(const ReaderQuery& query, std::optional<int32_t> id);

// Follows the error convention (clears ErrorHappened first).
void RunReader(ProgramState& state, const ReaderQuery& query, std::optional<int32_t> id,
               RecordsetVariable& into);

// Shows text when LessonDebug is on (the readers' and loaders' diagnostic messages).
void ShowDebugMessage(ProgramState& state, std::string_view text);

} // namespace app
