// libqrencode's calls, taken from the library when the first QR code is made: a run that
// places none (a file's load among them) neither maps nor relocates it.
//
// Defined here, hidden inside this module. Where the library cannot be loaded no code is made,
// as when the text does not fit one, so the command fails and changes nothing, and the first
// failure says on standard error which library and why.

#include <qrencode.h>

#include <cstdio>

#include "base/LoadedLibrary.h"

namespace {

// The library's ABI name, the same for every 4.x release.
constexpr const char* kQRCodeLibraryName = "libqrencode.so.4";

struct QRCodeLibrary {
    decltype(&QRcode_encodeString8bit) fEncode = nullptr;
    decltype(&QRcode_free) fFree = nullptr;
    bool fLoaded = false;

    QRCodeLibrary()
    {
        LoadedLibrary library(kQRCodeLibraryName);
        library.Take(fEncode, "QRcode_encodeString8bit");
        library.Take(fFree, "QRcode_free");
        fLoaded = library.Loaded();
        if (!fLoaded) std::fprintf(stderr, "%s: QR codes cannot be made\n", library.Why().c_str());
    }
};

const QRCodeLibrary& QRCodes()
{
    static const QRCodeLibrary library;
    return library;
}

}  // namespace

#pragma GCC visibility push(hidden)
extern "C" {

QRcode* QRcode_encodeString8bit(const char* string, int version, QRecLevel level)
{
    const QRCodeLibrary& qr = QRCodes();
    return qr.fLoaded ? qr.fEncode(string, version, level) : nullptr;
}

void QRcode_free(QRcode* qrcode)
{
    const QRCodeLibrary& qr = QRCodes();
    if (qr.fLoaded) qr.fFree(qrcode);
}

}  // extern "C"
#pragma GCC visibility pop
