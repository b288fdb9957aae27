#pragma once
// The PDF library's count of a file's pages, in a library of its own that TBPDFPages loads when
// a page count is first asked for: the PDF library and the TLS library it brings are not loaded
// at start-up by every run that reads no PDF file. A C call, so that it is found by its name.

// The pages the file's page tree holds; -1 when the file cannot be read as a PDF.
extern "C" long long TBPDFPageCountOf(const char* path);
