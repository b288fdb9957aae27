#pragma once
// The catalogue's products laid over two pages: the pages of each product written into the
// "Pages" field of a data source of their own and printed ("TB-200: 1-2"), then each page's
// running head filled with the first product on the page.

#include <filesystem>
#include <iosfwd>

// False (with the reason printed) when a step fails. The products come from the example's
// products file; the page list's file is written into `workspace`.
bool ShowPageNumbersAndFurniture(const std::filesystem::path& example, const std::filesystem::path& workspace,
                                 std::ostream& out);
