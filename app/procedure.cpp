/*
 * Records a failing step in ErrorHappened and reports it when debugging.
 */
#include "app/procedure.h"

namespace app {

void Procedure::Fail() {
    m_state.ErrorHappened = true;
    if (m_state.settings.LessonDebug)
        m_state.Messages->Show(kErrorHappenedMessage);
}

} // namespace app
