// The segment's art and the lesson buttons' pictures, loaded at every segment load while the
// backdrop's updates are off, so the step start presents them.
#include "lesson/lesson_form.h"

#include "app/field_reads.h"
#include "app/screen_procedures.h"
#include "lesson/control_steps.h"
#include "lesson/lesson_readers.h"

#include <string>
#include <string_view>

namespace lesson {

namespace {

// Which library a picture comes from. The Graphics rows' own group plays no part in the art.
enum class ArtLibrary { MCom, LCom };

struct ButtonArt {
    std::string_view control;
    int16_t index;
    ArtLibrary library;
    std::string_view up, over, down;
    bool visible;
};

constexpr ButtonArt kButtonArt[] = {
    {"kimButton", 0, ArtLibrary::MCom, "LEUP", "LEOV", "LEDO", true},
    {"kimButton", 1, ArtLibrary::LCom, "GRLU", "GRLO", "GRLD", true},
    {"kimButton", 2, ArtLibrary::LCom, "GRRU", "GRRO", "GRRD", true},
    {"kimButton", 3, ArtLibrary::LCom, "RCLU", "RCLO", "RCLD", true},
    {"kimButton", 4, ArtLibrary::LCom, "RCRU", "RCRO", "RCRD", true},
    {"kimButton", 5, ArtLibrary::LCom, "PAUU", "PAUO", "PAUD", true},
    {"kimButton", 6, ArtLibrary::LCom, "RUNU", "RUNO", "RUND", true},
    {"kimButton", 8, ArtLibrary::LCom, "MORU", "MORO", "MORD", false},
    {"kimButton", 9, ArtLibrary::LCom, "TERU", "TERO", "TERD", false},
    {"kimSegText", forms::kNotInArray, ArtLibrary::LCom, "SEGT", "SEGT", "SEGT", false},
    {"kimLessText", forms::kNotInArray, ArtLibrary::LCom, "LEST", "LEST", "LEST", false},
};

// A scroll bar's picture: its frame, and the segment field that names its Graphics row.
struct BarArt {
    std::string_view bar;
    int16_t frame;
    std::string_view field;
};

// Frame 2 of a bar holds its background, frame 3 its thumb.
constexpr BarArt kBarArt[] = {
    {"kscVideoScroll", 2, "VideoScrollBackgroundGraphicID"},
    {"kscVideoScroll", 3, "VideoScrollThumbGraphicID"},
    {"kscRCScroll", 2, "RCScrollBackgroundGraphicID"},
    {"kscRCScroll", 3, "RCScrollThumbGraphicID"},
};

} // namespace

void frmLesson::LoadSegmentArt(int32_t LessonSegmentID) {
    (void)LessonSegmentID; // its row is the one rsLessonSegments holds
    app::Procedure procedure(m_state);
    if (!app::LibrariesBound(procedure))
        return;
    const app::RecordsetVariable& segment = m_state.rsLessonSegments;
    // Reads the Graphics row the segment's field names; false (the flag set) when there is none.
    auto readGraphic = [&](std::string_view field) {
        std::optional<int32_t> graphic = app::FieldI4(procedure, segment, field);
        if (!graphic)
            return false;
        lesson::ReadGraphic(m_state, *graphic);
        return !m_state.ErrorHappened;
    };
    auto objectName = [&]() {
        return app::FieldString(procedure, m_state.rsGraphics, "KavroLibObjectName").value_or(std::string());
    };
    // Only the reads stop the art load; a picture that cannot be had takes the error path.
    if (!readGraphic("BackgroundGraphicID"))
        return;
    app::LoadLibraryPicture(procedure, *m_state.LibMCom, objectName(), Backdrop());
    if (!readGraphic("HeadingGraphicID"))
        return;
    forms::Control& heading = Item("kimHeading");
    procedure.Check(app::PutCurrentFrame(heading, 0));
    app::LoadLibraryPicture(procedure, *m_state.LibGeneral, objectName(), heading);
    app::LoadLibraryPicture(procedure, *m_state.LibLCom, "GFRA", Item("kimGraFrame"));
    app::LoadLibraryPicture(procedure, *m_state.LibLCom, "VFRA", Item("kimVidFrame"));
    for (const BarArt& art : kBarArt) {
        if (!readGraphic(art.field))
            return;
        forms::Control& bar = Item(art.bar);
        procedure.Check(app::PutCurrentFrame(bar, art.frame));
        app::LoadLibraryPicture(procedure, *m_state.LibLCom, objectName(), bar);
    }
    LoadButtonArt();
}

void frmLesson::LoadButtonArt() {
    app::Procedure procedure(m_state);
    if (!app::LibrariesBound(procedure))
        return;
    // Buttons 7 and 10 get no art.
    for (const ButtonArt& art : kButtonArt) {
        app::LibraryControl& library = art.library == ArtLibrary::MCom ? *m_state.LibMCom : *m_state.LibLCom;
        app::LoadButtonFrames(m_state, Item(art.control, art.index), library, art.up, art.over, art.down,
                              app::ButtonLoad{"", art.visible, art.visible});
        // A missing picture stops the art at that button.
        if (m_state.ErrorHappened)
            return;
    }
}

} // namespace lesson
