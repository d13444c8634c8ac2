/*
 * Turns a chosen recipe into the bytes of a packed DIB. DrawRecipe settles the colour table when
 * the format has 8 bits, creates a canvas of the format's size and depth, then paints either a
 * button in its look or the picture's commands in file order, so a later command covers an earlier
 * one. The canvas is the one target the helpers share, and it lasts only until its pixels are
 * packed. Failures come back as results, with the diagnostic string passed down beside them.
 */
#include "tools/disc/pictures/picture_drawing.h"

#include "tools/disc/pictures/button_drawing.h"
#include "tools/disc/pictures/canvas.h"
#include "tools/disc/pictures/shapes.h"

#include "platform/base/hresult.h"

#include <algorithm>
#include <type_traits>

namespace disc {
namespace {

// Right and bottom lie one past the last pixel: x 10 with width 5 gives left 10 and right 15,
// which covers columns 10 to 14.
gdi::Rect RectOf(const Area& area) {
    return gdi::Rect{area.x, area.y, area.x + area.width, area.y + area.height};
}

void DrawGradient(Canvas& canvas, const GradientCommand& command) {
    // A gradient without an area of its own covers the whole canvas.
    const Area area = command.area.value_or(Area{0, 0, canvas.Size().cx, canvas.Size().cy});
    const int32_t steps = command.direction == Direction::Down ? area.height : area.width;
    for (int32_t step = 0; step < steps; ++step) {
        // Dividing by steps - 1 lets the last strip reach 256, the pure end colour: five strips
        // get 0, 64, 128, 192 and 256. A single strip takes the first colour, which also avoids a
        // division by zero.
        const int amount = steps > 1 ? step * 256 / (steps - 1) : 0;
        const gdi::ColorRef colour = MixColours(command.from, command.to, amount);
        if (command.direction == Direction::Down)
            canvas.Fill(gdi::Rect{area.x, area.y + step, area.x + area.width, area.y + step + 1}, colour);
        else
            canvas.Fill(gdi::Rect{area.x + step, area.y, area.x + step + 1, area.y + area.height}, colour);
    }
}

void DrawFrame(Canvas& canvas, const FrameCommand& command) {
    const gdi::Rect outer = RectOf(command.area);
    const int32_t t = command.thickness;
    // The top and bottom bands take the full width and the side bands run between them, so the
    // corners belong to the horizontal bands. An area 10 high at y 0 with thickness 2 has sides
    // from y 2 to 8.
    canvas.Fill(gdi::Rect{outer.left, outer.top, outer.right, outer.top + t}, command.colour);
    canvas.Fill(gdi::Rect{outer.left, outer.bottom - t, outer.right, outer.bottom}, command.colour);
    canvas.Fill(gdi::Rect{outer.left, outer.top + t, outer.left + t, outer.bottom - t}, command.colour);
    canvas.Fill(gdi::Rect{outer.right - t, outer.top + t, outer.right, outer.bottom - t}, command.colour);
}

void DrawCloth(Canvas& canvas, const ClothCommand& command) {
    const gdi::Rect area = RectOf(command.area);
    // Threads start on the left edge and none is added to close the right one: width 10 with cell
    // 4 gives columns 0, 4 and 8. The cell must be above zero or the loop would not advance; the
    // recipe parser accepts 2 and up.
    for (int32_t x = area.left; x < area.right; x += command.cell)
        canvas.Fill(gdi::Rect{x, area.top, x + 1, area.bottom}, command.colour);
    for (int32_t y = area.top; y < area.bottom; y += command.cell)
        canvas.Fill(gdi::Rect{area.left, y, area.right, y + 1}, command.colour);
}

void DrawChart(Canvas& canvas, const ChartCommand& command, const StitchChart& chart) {
    const int32_t cell = command.cell;
    // A stitch is a quarter of the cell wide but at least one pixel: cell 12 gives 3, cell 5 gives
    // 1.
    const int32_t width = std::max(1, cell / 4);
    for (size_t row = 0; row < chart.rows.size(); ++row) {
        for (size_t column = 0; column < chart.rows[row].size(); ++column) {
            const char letter = chart.rows[row][column];
            // A dot is an empty cell, so whatever was painted before shows through.
            if (letter == '.')
                continue;
            // The chart has to hold a thread for this letter, as at() supplies no default.
            const gdi::ColorRef thread = chart.threads.at(letter);
            const int32_t x = command.at.x + static_cast<int32_t>(column) * cell;
            const int32_t y = command.at.y + static_cast<int32_t>(row) * cell;
            // Below 4 pixels a cross has no room: at cell 3 both ends of the inset diagonal would
            // fall on x + 1.
            if (command.style == StitchStyle::Block || cell < 4) {
                canvas.Fill(gdi::Rect{x, y, x + cell, y + cell}, thread);
                continue;
            }
            // A cross stitch: two diagonals corner to corner, inside the cell.
            canvas.Line(gdi::Point{x + 1, y + 1}, gdi::Point{x + cell - 2, y + cell - 2}, width, thread);
            // For a cell of 8 at 0, 0 this stroke goes from 6, 1 to 1, 6.
            canvas.Line(gdi::Point{x + cell - 2, y + 1}, gdi::Point{x + 1, y + cell - 2}, width, thread);
        }
    }
}

base::Result<void> DrawCommands(Canvas& canvas, const PictureRecipe& picture, DrawingResources& resources,
                                std::string& diagnostic) {
    // The first failure ends the loop; what was drawn before it stays on the canvas.
    for (const DrawCommand& command : picture.commands) {
        base::Result<void> drawn = std::visit(
            [&](const auto& step) -> base::Result<void> {
                using Step = std::decay_t<decltype(step)>;
                // The branch is picked at compile time from the command's type. A new command type
                // needs its own branch, since one without a branch compiles and draws nothing.
                if constexpr (std::is_same_v<Step, FillCommand>) {
                    canvas.Fill(gdi::Rect{0, 0, canvas.Size().cx, canvas.Size().cy}, step.colour);
                } else if constexpr (std::is_same_v<Step, GradientCommand>) {
                    DrawGradient(canvas, step);
                } else if constexpr (std::is_same_v<Step, RectCommand>) {
                    canvas.Fill(RectOf(step.area), step.colour);
                } else if constexpr (std::is_same_v<Step, FrameCommand>) {
                    DrawFrame(canvas, step);
                } else if constexpr (std::is_same_v<Step, RoundCommand>) {
                    canvas.FillPolygon(RoundedRectangle(step.area, step.radius), step.colour);
                } else if constexpr (std::is_same_v<Step, EllipseCommand>) {
                    canvas.FillPolygon(EllipseOutline(step.area), step.colour);
                } else if constexpr (std::is_same_v<Step, PolygonCommand>) {
                    canvas.FillPolygon(step.points, step.colour);
                } else if constexpr (std::is_same_v<Step, LineCommand>) {
                    canvas.Line(step.from, step.to, step.width, step.colour);
                } else if constexpr (std::is_same_v<Step, TextCommand>) {
                    canvas.Text(step.area, step.text, step.style);
                } else if constexpr (std::is_same_v<Step, ClothCommand>) {
                    DrawCloth(canvas, step);
                } else if constexpr (std::is_same_v<Step, ChartCommand>) {
                    // The chart is fetched only when its command is reached. The pointer is
                    // borrowed from the resources and is not freed here.
                    base::Result<const StitchChart*> chart = resources.Chart(step.file, diagnostic);
                    if (!chart)
                        return base::Failure{chart.Error()};
                    DrawChart(canvas, step, **chart);
                }
                return {};
            },
            command);
        if (!drawn)
            return drawn;
    }
    return {};
}

} // namespace

base::Result<ColourTable> FormatColours(const PictureFormat& format, DrawingResources& resources,
                                        std::string& diagnostic) {
    if (format.palette == "stock")
        return StockColourTable(diagnostic);
    return resources.Palette(format.palette, diagnostic);
}

base::Result<std::vector<uint8_t>> DrawRecipe(const RecipeChoice& choice, DrawingResources& resources,
                                              std::string& diagnostic) {
    const PictureFormat& format = RecipeFormat(choice);
    std::optional<ColourTable> colours;
    // Only 8-bit formats load a table; at 24 bits the canvas gets a null pointer instead.
    if (format.bitsPerPixel == 8) {
        base::Result<ColourTable> table = FormatColours(format, resources, diagnostic);
        if (!table)
            return base::Failure{table.Error()};
        colours = *table;
    }
    base::Result<std::unique_ptr<Canvas>> canvas =
        Canvas::Create(format.size, format.bitsPerPixel, colours ? &*colours : nullptr);
    if (!canvas) {
        diagnostic =
            "no drawing surface of " + std::to_string(format.size.cx) + "x" + std::to_string(format.size.cy);
        return base::Failure{canvas.Error()};
    }
    // A choice carries either a button or a picture, so the other branch can use the picture
    // pointer without a test.
    if (choice.button) {
        DrawButtonLook(**canvas, *choice.button, choice.look);
    } else {
        base::Result<void> drawn = DrawCommands(**canvas, *choice.picture, resources, diagnostic);
        if (!drawn)
            return base::Failure{drawn.Error()};
    }
    return (*canvas)->PackedDib();
}

} // namespace disc
