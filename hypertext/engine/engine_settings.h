#pragma once
// The display settings of a text engine that take effect at the next paint or the next
// formatting without anything else to do when they change: colours, shadow, link styles,
// margins, bevel widths and the layout switches. The control fills them from its properties;
// distances are pixels of the screen.

#include "hypertext/engine/document_records.h"
#include "platform/base/display.h"

#include <array>
#include <cstdint>

namespace hypertext {

using base::ColorRef;

// How the background and the inserted frames are drawn: 1 lets what is behind show through
// (the backdrop picture, the composite, or the frame's key colour), 2 fills or copies opaque.
enum BackStyle : int32_t { kBackTransparent = 1, kBackOpaque = 2 };

// What a link type looks like.
enum LinkDisplayType : int32_t { kLinkNotDrawn = 0, kLinkBevel = 1, kLinkUnderline = 2 };

enum class InteractiveMode : int32_t { Normal = 0, Marking = 1, NoHitTesting = 2 };

constexpr int kLinkTypeCount = 256;
// Type 0 is the line highlight mark; 1..254 are the application's link types.
constexpr int16_t kMarkLinkType = 0;
constexpr int32_t kMarkUserId = -1;

struct LinkStyle {
    ColorRef light = 0xC0C0C0;
    ColorRef fill = 0x808080;
    ColorRef shadow = 0x404040;
    // An inactive type is neither drawn nor hit.
    bool active = true;
    int32_t displayType = kLinkBevel;
};

struct Margins {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};

struct BevelWidths {
    int32_t top = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The engine's document colours before a document brings its own: black, blue, cyan, green,
// magenta, red, yellow, white, then the dark ones, dark grey and light grey.
constexpr ColorTable kDefaultColorTable = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF,
                                           0x00FFFF, 0xFFFFFF, 0x800000, 0x808000, 0x008000, 0x800080,
                                           0x000080, 0x008080, 0x808080, 0xC0C0C0};

struct EngineSettings {
    ColorRef textColor = 0x000000;
    int32_t backStyle = kBackTransparent;
    bool shadowText = false;
    bool useShadowColor = false;
    ColorRef shadowColor = 0xC0C0C0;
    // Number and direction of the shadow copies: n > 0 down and right, n < 0 down and left.
    int32_t shadowDepth = 1;
    bool useAltColorTable = false;
    ColorTable altTextColors{};
    bool honorLeadingSpaces = false;
    bool shrinkFrames = true;
    bool stretchBackdrop = false;
    // Whether a bundle's display options are applied when it is read.
    bool useBundleOptions = true;
    Margins margins;
    Margins printMargins;
    BevelWidths linkBevel;
    // The gap above and below an inserted frame; 360 twips of the screen unless set.
    int32_t imageInset = 0;
    InteractiveMode interactiveMode = InteractiveMode::Normal;
    // 20..500 percent; takes effect when the fonts are built again.
    int32_t fontScale = 100;
    std::array<LinkStyle, kLinkTypeCount> linkStyles{};

    // The style of a link type; out-of-range types have none.
    const LinkStyle* StyleOf(int32_t linkType) const {
        return linkType >= 0 && linkType < kLinkTypeCount ? &linkStyles[static_cast<size_t>(linkType)]
                                                          : nullptr;
    }
    bool IsActiveType(int32_t linkType) const {
        const LinkStyle* style = StyleOf(linkType);
        return style && style->active;
    }
};

} // namespace hypertext
