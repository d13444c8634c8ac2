#pragma once
// A message box that records the texts shown, in order, instead of showing them.

#include "app/message_box.h"

#include <string>
#include <string_view>
#include <vector>

namespace dbfixture {

class RecordingMessageBox : public app::MessageBox {
public:
    void Show(std::string_view text) override { shown.emplace_back(text); }
    std::vector<std::string> shown;
};

} // namespace dbfixture
