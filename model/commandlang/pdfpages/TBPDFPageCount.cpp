#include "TBPDFPageCount.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <exception>

// Read by the library so that every way of storing the pages (object streams,
// linearisation, compressed cross-references, an empty user password) is understood. The
// pages are counted as the library walks the page tree: the tree's stated /Count is written
// by whoever made the file and need not agree with the pages it holds.
extern "C" __attribute__((visibility("default"))) long long TBPDFPageCountOf(const char* path)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path, "");
        if (!pdf.getRoot().getKey("/Pages").isDictionary()) return -1;
        return static_cast<long long>(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const std::exception&) {
        return -1;
    }
}
