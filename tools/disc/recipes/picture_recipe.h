#pragma once
// Picture recipes: how the builder draws every picture of the library. A recipe file holds one or
// more pictures and buttons; the library manifest names the file for each object and the
// object's code picks the entry: a picture of that name, else a button whose code plus a frame
// suffix gives it (UP, OV, DO, IN after a two-letter code; U, O, D after a three-letter one).
//
//   picture BACK 640x480                        24 bits a pixel
//   picture PA05 96x72 8 palettes/threads.pal   8 bits on a palette file ("stock": the stock
//     ...drawing commands...                    palette), one command a line, to "end"
//   end
//   button LE 68x40 label "Lessons" face #7A4A2A ink #FFFFFF size 13 icon left
//
// Drawing commands (pixels of the picture; colours #RRGGBB, key or magenta):
//   fill <colour>
//   gradient down|across <from> <to> [<x> <y> <w> <h>]
//   rect <x> <y> <w> <h> <colour>
//   frame <x> <y> <w> <h> <thickness> <colour>
//   round <x> <y> <w> <h> <radius> <colour>
//   ellipse <x> <y> <w> <h> <colour>
//   polygon <colour> <x> <y> <x> <y> <x> <y> ...
//   line <x1> <y1> <x2> <y2> <width> <colour>
//   text <x> <y> <w> <h> "<text>" [face "<face>"] [size <pixels>] [bold] [italic] [ink <colour>]
//        [left|centre|right] [top|middle|bottom] [wrap] [shadow <colour>]
//   chart <chart file> <x> <y> <cell> [cross|block]
//   cloth <x> <y> <w> <h> <cell> <colour>       the weave of the fabric: lines every cell pixels
//
// A button is drawn on the key colour in four looks, one per frame suffix: up, pointer over
// (lighter), down (darker, the label a pixel lower and to the right) and inactive (grey).
// Texts are UTF-8 in the file and drawn as Windows-1252.

#include "platform/base/result.h"
#include "platform/gdi/gdi_types.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace disc {

struct PictureFormat {
    gdi::Size size;
    int bitsPerPixel = 24;
    // 8 bits only: "stock" or a palette file's path in the content folder.
    std::string palette;
};

struct Area {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

enum class Direction { Down, Across };
enum class HorizontalAlign { Left, Centre, Right };
enum class VerticalAlign { Top, Middle, Bottom };
enum class StitchStyle { Cross, Block };

struct TextStyle {
    std::string face = "Arial";
    int32_t size = 16;
    bool bold = false;
    bool italic = false;
    gdi::ColorRef ink = 0;
    HorizontalAlign horizontal = HorizontalAlign::Centre;
    VerticalAlign vertical = VerticalAlign::Middle;
    bool wrap = false;
    std::optional<gdi::ColorRef> shadow;
};

struct FillCommand {
    gdi::ColorRef colour = 0;
};
struct GradientCommand {
    Direction direction = Direction::Down;
    gdi::ColorRef from = 0;
    gdi::ColorRef to = 0;
    std::optional<Area> area;
};
struct RectCommand {
    Area area;
    gdi::ColorRef colour = 0;
};
struct FrameCommand {
    Area area;
    int32_t thickness = 1;
    gdi::ColorRef colour = 0;
};
struct RoundCommand {
    Area area;
    int32_t radius = 0;
    gdi::ColorRef colour = 0;
};
struct EllipseCommand {
    Area area;
    gdi::ColorRef colour = 0;
};
struct PolygonCommand {
    gdi::ColorRef colour = 0;
    std::vector<gdi::Point> points;
};
struct LineCommand {
    gdi::Point from;
    gdi::Point to;
    int32_t width = 1;
    gdi::ColorRef colour = 0;
};
struct TextCommand {
    Area area;
    // Windows-1252.
    std::string text;
    TextStyle style;
};
struct ChartCommand {
    std::string file;
    gdi::Point at;
    int32_t cell = 4;
    StitchStyle style = StitchStyle::Cross;
};
struct ClothCommand {
    Area area;
    int32_t cell = 4;
    gdi::ColorRef colour = 0;
};

using DrawCommand =
    std::variant<FillCommand, GradientCommand, RectCommand, FrameCommand, RoundCommand, EllipseCommand,
                 PolygonCommand, LineCommand, TextCommand, ChartCommand, ClothCommand>;

struct PictureRecipe {
    std::string name;
    PictureFormat format;
    std::vector<DrawCommand> commands;
    size_t line = 0;
};

enum class ButtonIcon { None, Left, Right, Pause, Play, Up, Down };
enum class ButtonLook { Up, Over, Down, Inactive };

struct ButtonRecipe {
    // The code without its frame suffix: two or three characters.
    std::string stem;
    PictureFormat format;
    // Windows-1252.
    std::string label;
    gdi::ColorRef face = 0x00404080;
    gdi::ColorRef ink = 0x00FFFFFF;
    int32_t textSize = 13;
    ButtonIcon icon = ButtonIcon::None;
    size_t line = 0;
};

struct RecipeFile {
    std::vector<PictureRecipe> pictures;
    std::vector<ButtonRecipe> buttons;
};

// Fails with the line and what is wrong; two entries of one name are an error.
[[nodiscard]] base::Result<RecipeFile> ParseRecipeFile(std::string_view text, std::string& diagnostic);

// The entry an object code names: a picture, or a button in one of its looks.
struct RecipeChoice {
    const PictureRecipe* picture = nullptr;
    const ButtonRecipe* button = nullptr;
    ButtonLook look = ButtonLook::Up;
};
std::optional<RecipeChoice> FindRecipe(const RecipeFile& file, std::string_view objectCode);

// The size the chosen entry is drawn at.
gdi::Size RecipeSize(const RecipeChoice& choice);
// The format the chosen entry is drawn in.
const PictureFormat& RecipeFormat(const RecipeChoice& choice);

} // namespace disc
