#pragma once
// What a PDF library reads of a PDF file. Kept apart from the host's headers: the library's
// headers are read in a language mode of their own where a compiler needs one.

#include <string>

namespace TBPDFPages {
// The pages the file's page tree holds; -1 when the file cannot be read as a PDF.
long long CountPages(const std::string& path);
}  // namespace TBPDFPages
