// The core's fixed texts as the window shows them, in the window's language:
// the interpolation types' and the laws' selector texts, the quantities' names,
// the undo steps' names, the file errors' fixed headlines and the format
// table's export entries and filters. The core keeps
// its English texts (its files and orvane-table's output never change with
// the language); a text the catalogue does not know is shown as it is, so a
// composed message (a file name, a number inside) stays English.
#pragma once

#include <QString>
#include <string_view>

namespace orvane {

QString CoreText(std::string_view text);

}  // namespace orvane
