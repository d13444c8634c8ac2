/*
 * Decides whether a planned object suits the place that shows it. Require finds the object by
 * group and code, then tests its kind and last its size, and stops at the first failure, so one
 * call adds at most one problem. The two background checks look at the colour the recipe paints
 * behind a picture and hold it against the transparency of the control. They need an object that
 * has already been found, so a caller runs them after Require has answered one.
 */
#include "tools/disc/check/object_uses.h"

#include "tools/disc/recipes/recipe_words.h"

#include <cstdio>
#include <variant>

namespace disc {
namespace {

std::string SizeText(gdi::Size size) {
    return std::to_string(size.cx) + "x" + std::to_string(size.cy);
}

// Width and height must both hold: under AtMost 100x50, a picture of 90x60 fails by its height
// alone.
bool Fits(gdi::Size size, const SizeLimit& limit) {
    switch (limit.rule) {
    case SizeRule::Any:
        return true;
    case SizeRule::Exactly:
        return size == limit.size;
    case SizeRule::AtMost:
        return size.cx <= limit.size.cx && size.cy <= limit.size.cy;
    case SizeRule::AtLeast:
        return size.cx >= limit.size.cx && size.cy >= limit.size.cy;
    }
    return true;
}

// Any has no wording because Fits accepts every size under it, so no size message is built.
const char* RuleText(SizeRule rule) {
    switch (rule) {
    case SizeRule::Exactly:
        return "exactly";
    case SizeRule::AtMost:
        return "at most";
    case SizeRule::AtLeast:
        return "at least";
    case SizeRule::Any:
        break;
    }
    return "";
}

std::string ColourText(gdi::ColorRef colour) {
    // Exactly room for the #, six hex digits and the closing zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", base::RedOf(colour), base::GreenOf(colour),
                  base::BlueOf(colour));
    return text;
}

bool IsArtKey(gdi::ColorRef colour) {
    return colour == kButtonKey || colour == kMagentaKey;
}

// The transparent colour the picture's fills paint, if any: buttons always stand on the key.
std::optional<gdi::ColorRef> BackgroundKey(const RecipeChoice& choice) {
    if (choice.button)
        return kButtonKey;
    if (!choice.picture)
        return std::nullopt;
    // The first fill in a key colour decides, in drawing order. Fills in other colours are
    // skipped, so a picture with only those answers nothing and passes both background checks.
    for (const DrawCommand& command : choice.picture->commands) {
        if (const auto* fill = std::get_if<FillCommand>(&command); fill && IsArtKey(fill->colour))
            return fill->colour;
    }
    return std::nullopt;
}

} // namespace

void CheckBackgroundKey(const PlannedObject& object, gdi::ColorRef controlKey, const std::string& why,
                        Problems& problems) {
    if (object.kind != ObjectKind::Picture)
        return;
    // A picture filled with magenta passes for a control keyed on magenta and is reported for one
    // keyed on the button key.
    const std::optional<gdi::ColorRef> background = BackgroundKey(object.recipe);
    if (!background || *background == controlKey)
        return;
    problems.Add(object.Label(), "is drawn on " + ColourText(*background) + ", but " + why +
                                     " is transparent in " + ColourText(controlKey) +
                                     " only, so its background shows");
}

void CheckOpaqueBackground(const PlannedObject& object, const std::string& why, Problems& problems) {
    if (object.kind != ObjectKind::Picture)
        return;
    if (const std::optional<gdi::ColorRef> background = BackgroundKey(object.recipe))
        problems.Add(object.Label(), "is drawn on " + ColourText(*background) + ", but " + why +
                                         " is opaque, so its background shows");
}

gdi::Size PictureSize(const PlannedObject& object) {
    // Other kinds get a default size that says nothing about them, so the kind has to be tested
    // before the size is used, as Require does.
    return object.kind == ObjectKind::Picture ? RecipeSize(object.recipe) : gdi::Size{};
}

const PlannedObject* Require(const LibraryPlan& plan, std::string_view group, std::string_view code,
                             Expected expected, const std::string& why, Problems& problems, SizeLimit limit) {
    const std::string label = std::string(group) + "/" + std::string(code);
    const PlannedObject* object = plan.Find(group, code);
    if (!object) {
        // The group is looked up only after the miss, to tell a missing object from a missing
        // group.
        problems.Add(label, plan.FindGroup(group) ? "missing from its group (" + why + ")"
                                                  : "missing: the library has no group " +
                                                        std::string(group) + " (" + why + ")");
        return nullptr;
    }
    // A picture object may also be stored as a packed DIB of another type; only a text cannot
    // stand for a picture, nor a picture for a text.
    if (expected == Expected::Picture &&
        (object->kind == ObjectKind::Text || object->kind == ObjectKind::Palette)) {
        problems.Add(label, "is not a picture (" + why + ")");
        return nullptr;
    }
    if (expected == Expected::Text && object->kind != ObjectKind::Text) {
        problems.Add(label, "is not a text (" + why + ")");
        return nullptr;
    }
    // The limit applies to ObjectKind::Picture alone, the one kind PictureSize measures; a packed
    // DIB of another type is accepted whatever the limit.
    if (expected == Expected::Picture && object->kind == ObjectKind::Picture) {
        const gdi::Size size = PictureSize(*object);
        if (!Fits(size, limit)) {
            // With a limit of exactly 640x480, a picture of 600x480 gives "is 600x480, ... takes
            // exactly 640x480".
            problems.Add(label, "is " + SizeText(size) + ", " + why + " takes " + RuleText(limit.rule) + " " +
                                    SizeText(limit.size));
            return nullptr;
        }
    }
    return object;
}

} // namespace disc
