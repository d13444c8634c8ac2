#pragma once
// tagWIPETYPE: how a surface entry is revealed when it is presented. The texts are those the
// type library shows.

#include <cstdint>

namespace imaging {

enum tagWIPETYPE : int32_t {
    WipeBlt = 0,      // "Standard Blt"
    WipeLtoR = 1,     // "Left to Right"
    WipeRtoL = 2,     // "Right to Left"
    WipeTtoB = 3,     // "Top to Bottom"
    WipeBtoT = 4,     // "Bottom to Top"
    WipePLeft = 5,    // "Pan Left"
    WipePRight = 6,   // "Pan Right"
    WipePUp = 7,      // "Pan Up"
    WipePDown = 8,    // "Pan Down"
    WipeIOut = 9,     // "Iris Out"
    WipeIIn = 10,     // "Iris In"
    WipeFade = 11,    // "Fade"
    WipeFadeBlk = 12, // "Fade To Black"
};

constexpr int32_t kLastWipeType = WipeFadeBlk;

} // namespace imaging
