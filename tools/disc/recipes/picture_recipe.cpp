/*
 * Parses recipe text into pictures and buttons, then finds the entry that an object code asks for.
 * ParseRecipeFile takes one statement at a time: at top level it expects a picture or a button,
 * and after 'picture' it collects drawing commands until 'end'. Each command keyword leads through
 * a table to its own parser, which pulls typed operands from a WordReader. FindRecipe works on the
 * finished file and returns pointers into it, which RecipeFormat and RecipeSize then read.
 */
#include "tools/disc/recipes/picture_recipe.h"

#include "tools/dbwriter/text_lines.h"
#include "tools/disc/recipes/recipe_words.h"

#include "platform/base/code_page.h"
#include "platform/base/hresult.h"

#include <set>

namespace disc {
namespace {

// Keeps the later sums small: x + width is at most 8192, far inside int32_t.
constexpr int32_t kCoordinateLimit = 4096;

// The four reads run before one check of Failed, and the values may be dereferenced only after it.
// Positions may be negative, so a shape can start off the canvas, while width and height may be
// zero but not negative.
std::optional<Area> ReadArea(WordReader& reader) {
    std::optional<int32_t> x = reader.Integer("x", -kCoordinateLimit, kCoordinateLimit);
    std::optional<int32_t> y = reader.Integer("y", -kCoordinateLimit, kCoordinateLimit);
    std::optional<int32_t> width = reader.Integer("width", 0, kCoordinateLimit);
    std::optional<int32_t> height = reader.Integer("height", 0, kCoordinateLimit);
    if (reader.Failed())
        return std::nullopt;
    return Area{*x, *y, *width, *height};
}

std::optional<gdi::Point> ReadPoint(WordReader& reader) {
    std::optional<int32_t> x = reader.Integer("x", -kCoordinateLimit, kCoordinateLimit);
    std::optional<int32_t> y = reader.Integer("y", -kCoordinateLimit, kCoordinateLimit);
    if (reader.Failed())
        return std::nullopt;
    return gdi::Point{*x, *y};
}

// The command parsers share this pattern: read the operands in order, ask Finish once, and touch
// the optionals only when it agrees. An empty return leaves the reason with the reader for
// ParseRecipeFile to report.
std::optional<DrawCommand> ParseFill(WordReader& reader) {
    std::optional<gdi::ColorRef> colour = reader.Colour("colour");
    if (!reader.Finish())
        return std::nullopt;
    return FillCommand{*colour};
}

std::optional<DrawCommand> ParseGradient(WordReader& reader) {
    GradientCommand command;
    std::optional<std::string> direction = reader.Keyword();
    // An empty direction equals neither word, so a missing keyword ends in the same failure as a
    // wrong one.
    if (direction == "down")
        command.direction = Direction::Down;
    else if (direction == "across")
        command.direction = Direction::Across;
    else
        reader.Fail("a gradient runs 'down' or 'across'");
    std::optional<gdi::ColorRef> from = reader.Colour("first colour");
    std::optional<gdi::ColorRef> to = reader.Colour("last colour");
    // The area is optional and is read only when words remain. 'gradient down #000000 #FFFFFF'
    // leaves it empty, which DrawGradient takes as the whole canvas; four more numbers confine it.
    if (!reader.Failed() && !reader.AtEnd())
        command.area = ReadArea(reader);
    if (!reader.Finish())
        return std::nullopt;
    command.from = *from;
    command.to = *to;
    return command;
}

std::optional<DrawCommand> ParseRect(WordReader& reader) {
    std::optional<Area> area = ReadArea(reader);
    std::optional<gdi::ColorRef> colour = reader.Colour("colour");
    if (!reader.Finish())
        return std::nullopt;
    return RectCommand{*area, *colour};
}

std::optional<DrawCommand> ParseFrame(WordReader& reader) {
    std::optional<Area> area = ReadArea(reader);
    std::optional<int32_t> thickness = reader.Integer("thickness", 1, 256);
    std::optional<gdi::ColorRef> colour = reader.Colour("colour");
    if (!reader.Finish())
        return std::nullopt;
    return FrameCommand{*area, *thickness, *colour};
}

std::optional<DrawCommand> ParseRound(WordReader& reader) {
    std::optional<Area> area = ReadArea(reader);
    // Only a coarse limit: RoundedRectangle cuts the radius down to fit the area when it draws.
    std::optional<int32_t> radius = reader.Integer("radius", 0, 2048);
    std::optional<gdi::ColorRef> colour = reader.Colour("colour");
    if (!reader.Finish())
        return std::nullopt;
    return RoundCommand{*area, *radius, *colour};
}

std::optional<DrawCommand> ParseEllipse(WordReader& reader) {
    std::optional<Area> area = ReadArea(reader);
    std::optional<gdi::ColorRef> colour = reader.Colour("colour");
    if (!reader.Finish())
        return std::nullopt;
    return EllipseCommand{*area, *colour};
}

std::optional<DrawCommand> ParsePolygon(WordReader& reader) {
    PolygonCommand command;
    // The colour comes before the points because their number is open and they run to the end of
    // the line.
    std::optional<gdi::ColorRef> colour = reader.Colour("colour");
    // Each turn either reads two numbers or marks the reader as failed, so the loop ends. An odd
    // number of coordinates fails on the missing y.
    while (!reader.Failed() && !reader.AtEnd()) {
        if (std::optional<gdi::Point> point = ReadPoint(reader))
            command.points.push_back(*point);
    }
    // Counted only when the reading went well, so a bad number is not reported as too few points.
    if (!reader.Failed() && command.points.size() < 3)
        reader.Fail("a polygon needs at least three points");
    if (!reader.Finish())
        return std::nullopt;
    command.colour = *colour;
    return command;
}

std::optional<DrawCommand> ParseLine(WordReader& reader) {
    std::optional<gdi::Point> from = ReadPoint(reader);
    std::optional<gdi::Point> to = ReadPoint(reader);
    std::optional<int32_t> width = reader.Integer("width", 1, 64);
    std::optional<gdi::ColorRef> colour = reader.Colour("colour");
    if (!reader.Finish())
        return std::nullopt;
    return LineCommand{*from, *to, *width, *colour};
}

// After the area and the quoted text, options may come in any order. When two set the same thing,
// the later one wins: 'left right' aligns right.
std::optional<DrawCommand> ParseText(WordReader& reader) {
    TextCommand command;
    std::optional<Area> area = ReadArea(reader);
    std::optional<std::string> text = reader.Quoted("text");
    while (!reader.Failed() && !reader.AtEnd()) {
        std::optional<std::string> option = reader.Keyword();
        if (!option) {
            reader.Fail("a text option is a word: face, size, bold, italic, ink, left, centre, right, top, "
                        "middle, bottom, wrap or shadow");
        } else if (*option == "face") {
            // Assigned only when the read succeeded; without this option the style keeps its
            // default face.
            if (std::optional<std::string> face = reader.Quoted("face"))
                command.style.face = *face;
        } else if (*option == "size") {
            if (std::optional<int32_t> size = reader.Integer("size", 4, 400))
                command.style.size = *size;
        } else if (*option == "bold") {
            command.style.bold = true;
        } else if (*option == "italic") {
            command.style.italic = true;
        } else if (*option == "ink") {
            if (std::optional<gdi::ColorRef> ink = reader.Colour("ink"))
                command.style.ink = *ink;
        } else if (*option == "shadow") {
            // The field takes the optional as it comes. A failed read leaves it empty, and the
            // check of Failed then ends the loop.
            command.style.shadow = reader.Colour("shadow");
        } else if (*option == "left") {
            command.style.horizontal = HorizontalAlign::Left;
        } else if (*option == "centre") {
            command.style.horizontal = HorizontalAlign::Centre;
        } else if (*option == "right") {
            command.style.horizontal = HorizontalAlign::Right;
        } else if (*option == "top") {
            command.style.vertical = VerticalAlign::Top;
        } else if (*option == "middle") {
            command.style.vertical = VerticalAlign::Middle;
        } else if (*option == "bottom") {
            command.style.vertical = VerticalAlign::Bottom;
        } else if (*option == "wrap") {
            command.style.wrap = true;
        } else {
            reader.Fail("unknown text option '" + *option + "'");
        }
    }
    if (!reader.Finish())
        return std::nullopt;
    command.area = *area;
    // Canvas::Text takes Windows-1252, so the UTF-8 text is converted here, before any drawing: an
    // e with an acute accent shrinks from two bytes to one.
    command.text = base::Windows1252FromUtf8(*text);
    return command;
}

std::optional<DrawCommand> ParseChart(WordReader& reader) {
    ChartCommand command;
    // Only the path is kept. The chart itself is loaded when the command is drawn, so a missing
    // file does not show up while parsing.
    std::optional<std::string> file = reader.Path("chart file");
    std::optional<gdi::Point> at = ReadPoint(reader);
    std::optional<int32_t> cell = reader.Integer("cell", 1, 256);
    // The style word may be left out, and the command's default then stands.
    if (!reader.Failed() && !reader.AtEnd()) {
        std::optional<std::string> style = reader.Keyword();
        if (style == "cross")
            command.style = StitchStyle::Cross;
        else if (style == "block")
            command.style = StitchStyle::Block;
        else
            reader.Fail("a chart is drawn 'cross' or 'block'");
    }
    if (!reader.Finish())
        return std::nullopt;
    command.file = *file;
    command.at = *at;
    command.cell = *cell;
    return command;
}

std::optional<DrawCommand> ParseCloth(WordReader& reader) {
    std::optional<Area> area = ReadArea(reader);
    // At least 2, so that cloth shows between the lines; with 1 they would fill the area solid.
    std::optional<int32_t> cell = reader.Integer("cell", 2, 256);
    std::optional<gdi::ColorRef> colour = reader.Colour("colour");
    if (!reader.Finish())
        return std::nullopt;
    return ClothCommand{*area, *cell, *colour};
}

// Ties a command's first word to the function that reads the rest of its statement.
struct CommandRow {
    std::string_view keyword;
    std::optional<DrawCommand> (*parse)(WordReader& reader);
};

// A new command needs a row here to be recognised and a branch in DrawCommands to be painted.
constexpr CommandRow kCommands[] = {
    {"fill", ParseFill},   {"gradient", ParseGradient}, {"rect", ParseRect},       {"frame", ParseFrame},
    {"round", ParseRound}, {"ellipse", ParseEllipse},   {"polygon", ParsePolygon}, {"line", ParseLine},
    {"text", ParseText},   {"chart", ParseChart},       {"cloth", ParseCloth},
};

// "<WxH>", then "24" or "8 <palette>"; without either, 24 bits.
std::optional<PictureFormat> ReadFormat(WordReader& reader) {
    PictureFormat format;
    std::optional<gdi::Size> size = reader.PictureSize("size");
    if (!size)
        return std::nullopt;
    format.size = *size;
    // Peeked rather than read, because the next word may belong to the caller: in a button's
    // '64x32 label', the word 'label' must stay for the option loop.
    std::optional<std::string> depth = reader.PeekKeyword();
    if (depth == "24") {
        reader.Keyword();
    } else if (depth == "8") {
        reader.Keyword();
        format.bitsPerPixel = 8;
        // 'stock' is read as a path like any file name and is told apart only when the colours are
        // loaded.
        std::optional<std::string> palette = reader.Path("palette ('stock' or a palette file)");
        if (!palette)
            return std::nullopt;
        format.palette = *palette;
    }
    return format;
}

std::optional<ButtonRecipe> ParseButton(WordReader& reader) {
    ButtonRecipe button;
    std::optional<std::string> stem = reader.Keyword();
    // The length matters to FindRecipe, which adds two characters to a two-character stem and one
    // to a three-character stem, so a full code has four.
    if (!stem || stem->size() < 2 || stem->size() > 3) {
        reader.Fail("a button's code has two or three characters");
        return std::nullopt;
    }
    button.stem = *stem;
    std::optional<PictureFormat> format = ReadFormat(reader);
    if (!format)
        return std::nullopt;
    button.format = *format;
    // Options come in any order and a repeated one replaces the earlier value.
    while (!reader.Failed() && !reader.AtEnd()) {
        std::optional<std::string> option = reader.Keyword();
        if (!option) {
            reader.Fail("a button option is a word: label, face, ink, size or icon");
        } else if (*option == "label") {
            if (std::optional<std::string> label = reader.Quoted("label"))
                button.label = base::Windows1252FromUtf8(*label);
        } else if (*option == "face") {
            if (std::optional<gdi::ColorRef> face = reader.Colour("face"))
                button.face = *face;
        } else if (*option == "ink") {
            if (std::optional<gdi::ColorRef> ink = reader.Colour("ink"))
                button.ink = *ink;
        } else if (*option == "size") {
            if (std::optional<int32_t> size = reader.Integer("size", 4, 200))
                button.textSize = *size;
        } else if (*option == "icon") {
            std::optional<std::string> icon = reader.Keyword();
            constexpr std::pair<std::string_view, ButtonIcon> kIcons[] = {
                {"left", ButtonIcon::Left}, {"right", ButtonIcon::Right}, {"pause", ButtonIcon::Pause},
                {"play", ButtonIcon::Play}, {"up", ButtonIcon::Up},       {"down", ButtonIcon::Down},
            };
            // The list is searched by name; a missing icon word matches none of them and fails
            // like an unknown one.
            bool known = false;
            for (const auto& [name, kind] : kIcons) {
                if (icon == name) {
                    button.icon = kind;
                    known = true;
                }
            }
            if (!known)
                reader.Fail("an icon is left, right, pause, play, up or down");
        } else {
            reader.Fail("unknown button option '" + *option + "'");
        }
    }
    if (!reader.Finish())
        return std::nullopt;
    // Checked after all options are in, because either one alone is enough and they may come in
    // any order.
    if (button.label.empty() && button.icon == ButtonIcon::None) {
        reader.Fail("a button needs a label or an icon");
        return std::nullopt;
    }
    return button;
}

} // namespace

// The optional 'open' is the parser's whole state: empty at top level, holding the unfinished
// picture between 'picture' and 'end'. Buttons fit on one line and never open anything.
base::Result<RecipeFile> ParseRecipeFile(std::string_view text, std::string& diagnostic) {
    RecipeFile file;
    std::optional<PictureRecipe> open;
    // Pictures and buttons share this one set, so a picture and a button stem cannot have the same
    // name.
    std::set<std::string> names;
    base::Result<void> parsed = ForEachStatement(
        text, diagnostic, [&](size_t lineNumber, const std::vector<Word>& words, std::string& failure) {
            // Returning false tells ForEachStatement that the statement was refused, with the
            // reason left in failure.
            auto fail = [&](const std::string& why) {
                failure = why;
                return false;
            };
            const Word& first = words[0];
            // The reader writes its reason here and not straight into failure, so the keyword can
            // be put in front, as in 'rect: ' followed by the reason.
            std::string why;
            WordReader reader(words, 1, why);
            if (open) {
                // A quoted word is never taken as a keyword, here or in the tests below.
                if (first.text == "end" && !first.quoted) {
                    if (words.size() != 1)
                        return fail("'end' stands alone");
                    file.pictures.push_back(std::move(*open));
                    // Moving the picture out leaves the optional engaged, so without the reset the
                    // parser would still think it was inside a picture.
                    open.reset();
                    return true;
                }
                for (const CommandRow& row : kCommands) {
                    if (!first.quoted && first.text == row.keyword) {
                        std::optional<DrawCommand> command = row.parse(reader);
                        if (!command)
                            return fail(std::string(row.keyword) + ": " + why);
                        open->commands.push_back(std::move(*command));
                        return true;
                    }
                }
                return fail("unknown drawing command '" + first.text + "'");
            }
            if (first.text == "picture" && !first.quoted) {
                PictureRecipe picture;
                // Kept so that a missing 'end' can be reported at the line where the picture
                // began.
                picture.line = lineNumber;
                std::optional<std::string> name = reader.Keyword();
                if (!name || name->empty() || name->size() > 4)
                    return fail("picture: a picture's name has one to four characters");
                std::optional<PictureFormat> format = ReadFormat(reader);
                if (!format || !reader.Finish())
                    return fail("picture " + *name + ": " + why);
                picture.name = *name;
                picture.format = *format;
                // insert reports whether the name was new, which makes the test and the entry one
                // step.
                if (!names.insert(picture.name).second)
                    return fail("a second entry named " + picture.name);
                // The picture opens only after its name, format and uniqueness have been accepted.
                open = std::move(picture);
                return true;
            }
            if (first.text == "button" && !first.quoted) {
                std::optional<ButtonRecipe> button = ParseButton(reader);
                if (!button)
                    return fail("button: " + why);
                button->line = lineNumber;
                if (!names.insert(button->stem).second)
                    return fail("a second entry named " + button->stem);
                file.buttons.push_back(std::move(*button));
                return true;
            }
            return fail("expected 'picture' or 'button', found '" + first.text + "'");
        });
    if (!parsed)
        return base::Failure{parsed.Error()};
    // The text ran out inside a picture. No statement is left to carry the error, so it is built
    // here.
    if (open) {
        diagnostic = dbwriter::AtLine(open->line, "picture " + open->name + " has no 'end'");
        return base::Failure{base::E_INVALIDARG};
    }
    return file;
}

// The result points into the file's vectors, so the file must outlive it and its vectors must not
// change meanwhile.
std::optional<RecipeChoice> FindRecipe(const RecipeFile& file, std::string_view objectCode) {
    // Pictures are tried first, so an exact picture name wins over a button code spelled the same.
    for (const PictureRecipe& picture : file.pictures) {
        if (picture.name == objectCode)
            return RecipeChoice{&picture, nullptr, ButtonLook::Up};
    }
    struct Suffix {
        size_t stemLength;
        std::string_view suffix;
        ButtonLook look;
    };
    // Stem 'AB' with code 'ABOV' gives Over, and stem 'ABC' with 'ABCD' gives Down. Stems of three
    // characters have no suffix for the inactive look.
    constexpr Suffix kSuffixes[] = {
        {2, "UP", ButtonLook::Up},       {2, "OV", ButtonLook::Over}, {2, "DO", ButtonLook::Down},
        {2, "IN", ButtonLook::Inactive}, {3, "U", ButtonLook::Up},    {3, "O", ButtonLook::Over},
        {3, "D", ButtonLook::Down},
    };
    for (const ButtonRecipe& button : file.buttons) {
        for (const Suffix& suffix : kSuffixes) {
            // The lengths are compared before the text, which keeps substr from starting past the
            // end of a short code, where it would throw.
            if (button.stem.size() == suffix.stemLength &&
                objectCode.size() == suffix.stemLength + suffix.suffix.size() &&
                objectCode.substr(0, suffix.stemLength) == button.stem &&
                objectCode.substr(suffix.stemLength) == suffix.suffix)
                return RecipeChoice{nullptr, &button, suffix.look};
        }
    }
    return std::nullopt;
}

// Needs a choice with one of its two pointers set, as FindRecipe returns it. The reference is to
// the recipe's own format and lives as long as the recipe file.
const PictureFormat& RecipeFormat(const RecipeChoice& choice) {
    return choice.picture ? choice.picture->format : choice.button->format;
}

gdi::Size RecipeSize(const RecipeChoice& choice) {
    return RecipeFormat(choice).size;
}

} // namespace disc
