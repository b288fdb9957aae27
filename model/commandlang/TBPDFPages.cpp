#include "TBPDFPages.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <exception>

// Read by the library so that every way of storing the count (object streams,
// linearisation, compressed cross-references, an empty user password) is understood.
long long TBPDFPages::CountPages(const std::string& path)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.c_str(), "");
        QPDFObjectHandle pages = pdf.getRoot().getKey("/Pages");
        QPDFObjectHandle count = pages.isDictionary() ? pages.getKey("/Count") : QPDFObjectHandle::newNull();
        if (count.isInteger()) return count.getIntValue();
        return -1;
    } catch (const std::exception&) {
        return -1;
    }
}
