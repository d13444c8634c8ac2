#include "app/screens/loading_place.h"

#include <cmath>

namespace app {

namespace {

double WholeHalvesToEven(double value) {
    return std::nearbyint(value);
}

// One axis: centred on the point, not below 0, not past the far edge of the text.
double Clamped(double textStart, double textLength, double pictureLength, double pressed) {
    const double centred = WholeHalvesToEven(textStart + pressed - pictureLength / 2);
    if (centred < 0)
        return 0;
    const double farthest = textStart + textLength - pictureLength;
    if (centred > farthest)
        return WholeHalvesToEven(farthest);
    return centred;
}

} // namespace

LoadingPlace ShowLoadingPlace(const PlaceRect& text, const PlaceRect& picture, double mouseDownX,
                              double mouseDownY) {
    return LoadingPlace{Clamped(text.left, text.width, picture.width, mouseDownX),
                        Clamped(text.top, text.height, picture.height, mouseDownY)};
}

} // namespace app
