/*
 * Answers the property pages' requests for fixed texts from one constant table keyed by id. A page
 * table stores just the ids and a pointer to PageString, so a page turns its title, help file and
 * document ids into text through that function. Nothing here changes at run time.
 */
#include "controls/property_pages/page_strings.h"

namespace controls {
namespace {

struct StringEntry {
    int id;
    std::string_view text;
};

// Rows may stand in any order, since the search compares ids; the literal ids 2000 to 2012 carry
// on from kStringFirstWipeType.
constexpr StringEntry kStrings[] = {
    {kStringProjectName, "Kavro200"},
    {kStringScrollPropsTitle, "General"},
    {kStringScrollPropsHelpFile, "kavro200.hlp"},
    {kStringScrollPropsDoc, "KavroScroll Help"},
    {kStringBackdropPropsTitle, "General"},
    {kStringBackdropPropsHelpFile, "kavro200.hlp"},
    {kStringBackdropPropsDoc, "KavroBackdrop Properties"},
    {kStringLabelPropsTitle, "General"},
    {kStringLabelPropsHelpFile, "kavro200.hlp"},
    {kStringLabelPropsDoc, "KavroLabel Properties"},
    {kStringButtonPropsTitle, "General"},
    {kStringButtonPropsHelpFile, "kavro200.hlp"},
    {kStringButtonPropsDoc, "KavroButton Properties"},
    {kStringImagePropsTitle, "General"},
    {kStringImagePropsHelpFile, "kavro200.hlp"},
    {kStringImagePropsDoc, "KavroImage Properties"},
    {2000, "Standard Blt"},
    {2001, "Left to Right"},
    {2002, "Right to Left"},
    {2003, "Top to Bottom"},
    {2004, "Bottom to Top"},
    {2005, "Pan Left"},
    {2006, "Pan Right"},
    {2007, "Pan Up"},
    {2008, "Pan Down"},
    {2009, "Iris Out"},
    {2010, "Iris In"},
    {2011, "Fade"},
    {2012, "Fade to Black"},
    {kStringLeftJustify, "Left Justify"},
    {kStringRightJustify, "Right Justify"},
    {kStringCenter, "Center"},
    {kStringTopJustify, "Top Justify"},
    {kStringBottomJustify, "Bottom Justify"},
    {kStringVerticalCenter, "Center"},
    {kStringThumbNone, "THUMBNONE (0) -- full-size"},
    {kStringThumb4, "THUMB4 (1) -- 1/4  original size"},
    {kStringThumb16, "THUMB16 (2) -- 1/16 original size"},
    {kStringThumb64, "THUMB64 (3) -- 1/64 original size"},
};

} // namespace

std::string_view PageString(int id) {
    // The first match wins, so a second row with the same id would have no effect.
    for (const auto& [stringId, text] : kStrings)
        if (stringId == id)
            return text;
    // An id without a row gives a view of length 0 whose data pointer is null.
    return {};
}

} // namespace controls
