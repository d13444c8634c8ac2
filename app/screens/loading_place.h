#pragma once
// Where the glossary's loading picture stands while a reference is followed: centred on the
// point of the click that led there, kept inside the right and bottom edges of the text and not
// left of or above the form's origin. Everything in the form's units (twips).

namespace app {

struct LoadingPlace {
    double left = 0;
    double top = 0;
    friend bool operator==(const LoadingPlace&, const LoadingPlace&) = default;
};

struct PlaceRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// `text` is the text control's place, `picture` the loading picture's (only its size counts),
// mouseDownX and mouseDownY the pressed point relative to the text's top left corner. Each
// coordinate is rounded to a whole number, halves to even.
LoadingPlace ShowLoadingPlace(const PlaceRect& text, const PlaceRect& picture, double mouseDownX,
                              double mouseDownY);

} // namespace app
