#pragma once
// The plain message box of the application: the text, an OK button and the application's title.
// The form host implements it with a real dialog; tests record what was shown.
//
// Interface thread only. Show returns once the user has dismissed the box.

#include <string_view>

namespace app {

class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void Show(std::string_view text) = 0;
};

} // namespace app
