#pragma once

// libxml2 and libxslt are loaded at the XML services' first call (XMLLibrary.cpp); their calls
// are defined there. What the libraries hold in variables is read through these, at each use.

#include <libxml/globals.h>
#include <libxslt/documents.h>

namespace XMLLibrary {

// xmlFree: what frees what the libraries hand out (the allocator they were last given).
void Free(void* memory);

// xsltDocDefaultLoader: the loader of the documents a stylesheet reads, as it is now.
xsltDocLoaderFunc DocumentLoader();

}  // namespace XMLLibrary
