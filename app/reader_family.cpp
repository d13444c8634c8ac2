/*
 * Builds a reader's query text, runs it on the lesson database and stores the opened recordset,
 * with failures and empty results reported through ErrorHappened.
 */
#include "app/reader_family.h"

#include "app/procedure.h"

namespace app {

std::string BuildSQLText(const ReaderQuery& query, std::optional<int32_t> id) {
    std::string text(query.prefix);
    text.append(query.key);
    if (id)
        text += std::to_string(*id);
    text.append(query.order);
    return text;
}

void ShowDebugMessage(ProgramState& state, std::string_view text) {
    if (state.settings.LessonDebug)
        state.Messages->Show(text);
}

void RunReader(ProgramState& state, const ReaderQuery& query, std::optional<int32_t> id,
               RecordsetVariable& into) {
    Procedure procedure(state);
    state.SQLText = BuildSQLText(query, id);
    into.reset();
    if (!state.LessonDB) {
        procedure.Fail();
        return;
    }
    std::optional<RecordsetVariable> opened = procedure.Check(state.LessonDB->OpenRecordset(state.SQLText));
    if (!opened)
        return;
    into = std::move(*opened);
    if (into->Eof()) {
        // The flag is set directly because Fail would also show the general message box. The empty
        // recordset stays in the variable.
        state.ErrorHappened = true;
        std::string message(query.messageWhenEmpty);
        // An id of 7 turns "for TipID: " into "for TipID: 7".
        if (id && message.size() >= 2 && message.compare(message.size() - 2, 2, ": ") == 0)
            message += std::to_string(*id);
        ShowDebugMessage(state, message);
    }
}

} // namespace app
