#pragma once
// Gumbo, the HTML parser, is loaded at the first HTML fragment parsed (TBGumboLibrary.cpp); its
// calls are defined there.

#include <gumbo.h>

namespace TBGumboLibrary {

// kGumboDefaultOptions, the library's own; all zero when the library cannot be loaded (no parse
// is then made with them).
const GumboOptions& DefaultOptions();

}  // namespace TBGumboLibrary
