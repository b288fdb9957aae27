#pragma once

// libxml2 and libxslt are loaded at the XML module's first call (TBXMLLibrary.cpp); their calls
// are defined there. What the libraries hold in variables is read through these, at each use.

#include <libxml/globals.h>

#include <string>

namespace TBXMLLibrary {

// Empty once the libraries are loaded; else which one could not be and why, for the message of
// a call that failed for it.
const std::string& Missing();

// xmlFree: what frees what the libraries hand out (the allocator they were last given).
void Free(void* memory);

// xsltGenericError with xsltGenericErrorContext: where libxslt's messages go, as they are now.
void GenericError(const char* text);

}  // namespace TBXMLLibrary
