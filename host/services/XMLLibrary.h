#pragma once

// libxml2 and libxslt, loaded at the first call of either the host's XML services or the XML
// module (XMLLibrary.cpp), once for the process. What the libraries hold in variables is read
// through these, at each use.

#include <libxml/globals.h>
#include <libxslt/documents.h>

#include <string>

namespace XMLLibrary {

// Empty once the libraries are loaded; else which one could not be and why, for the message of
// a call that failed for it.
const std::string& Missing();

// xmlFree: what frees what the libraries hand out (the allocator they were last given).
void Free(void* memory);

// xsltDocDefaultLoader: the loader of the documents a stylesheet reads, as it is now.
xsltDocLoaderFunc DocumentLoader();

// xsltGenericError with xsltGenericErrorContext: where libxslt's messages go, as they are now.
void GenericError(const char* text);

}  // namespace XMLLibrary
