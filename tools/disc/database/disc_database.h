#pragma once
// The disc's lesson database: the content's schema and rows written by the database writer,
// encrypted with the program's database password setting, so that the program opens it as it
// opens the shipped one. The same rows give the same file.

#include "tools/disc/content/disc_content.h"

#include "platform/base/result.h"

#include <string>

namespace disc {

[[nodiscard]] base::Result<void> WriteDiscDatabase(const std::string& path, const DiscContent& content,
                                                   std::string& diagnostic);

} // namespace disc
