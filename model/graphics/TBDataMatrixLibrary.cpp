// libdmtx's calls, taken from the library when the first Data Matrix symbol is encoded: a run
// that draws none (a file's load among them) neither maps nor relocates it.
//
// Defined here, inside the plug-in. Where the library cannot be loaded no encoder is made, as
// when libdmtx has no memory for one, so the barcode fails with the error it gives then, and the
// first failure says on standard error which library and why.

#include <dmtx.h>

#include <cstdio>

#include "TBLoadedLibrary.h"

namespace {

// The library's ABI name, the same for every 0.7.x release.
constexpr const char* kDataMatrixLibraryName = "libdmtx.so.0";

struct TBDataMatrixLibrary {
    decltype(&dmtxEncodeCreate) fEncodeCreate = nullptr;
    decltype(&dmtxEncodeDataMatrix) fEncodeDataMatrix = nullptr;
    decltype(&dmtxEncodeDestroy) fEncodeDestroy = nullptr;
    decltype(&dmtxEncodeSetProp) fEncodeSetProp = nullptr;
    decltype(&dmtxImageGetPixelValue) fImageGetPixelValue = nullptr;
    decltype(&dmtxImageGetProp) fImageGetProp = nullptr;
    bool fLoaded = false;

    TBDataMatrixLibrary()
    {
        TBLoadedLibrary library(kDataMatrixLibraryName);
        library.Take(fEncodeCreate, "dmtxEncodeCreate");
        library.Take(fEncodeDataMatrix, "dmtxEncodeDataMatrix");
        library.Take(fEncodeDestroy, "dmtxEncodeDestroy");
        library.Take(fEncodeSetProp, "dmtxEncodeSetProp");
        library.Take(fImageGetPixelValue, "dmtxImageGetPixelValue");
        library.Take(fImageGetProp, "dmtxImageGetProp");
        fLoaded = library.Loaded();
        if (!fLoaded) std::fprintf(stderr, "%s: Data Matrix barcodes cannot be made\n", library.Why().c_str());
    }
};

const TBDataMatrixLibrary& DataMatrix()
{
    static const TBDataMatrixLibrary library;
    return library;
}

}  // namespace

#pragma GCC visibility push(hidden)
extern "C" {

DmtxEncode* dmtxEncodeCreate(void)
{
    const TBDataMatrixLibrary& dmtx = DataMatrix();
    return dmtx.fLoaded ? dmtx.fEncodeCreate() : nullptr;
}

DmtxPassFail dmtxEncodeDataMatrix(DmtxEncode* enc, int n, unsigned char* s)
{
    const TBDataMatrixLibrary& dmtx = DataMatrix();
    return dmtx.fLoaded ? dmtx.fEncodeDataMatrix(enc, n, s) : DmtxFail;
}

DmtxPassFail dmtxEncodeDestroy(DmtxEncode** enc)
{
    const TBDataMatrixLibrary& dmtx = DataMatrix();
    return dmtx.fLoaded ? dmtx.fEncodeDestroy(enc) : DmtxFail;
}

DmtxPassFail dmtxEncodeSetProp(DmtxEncode* enc, int prop, int value)
{
    const TBDataMatrixLibrary& dmtx = DataMatrix();
    return dmtx.fLoaded ? dmtx.fEncodeSetProp(enc, prop, value) : DmtxFail;
}

DmtxPassFail dmtxImageGetPixelValue(DmtxImage* img, int x, int y, int channel, int* value)
{
    const TBDataMatrixLibrary& dmtx = DataMatrix();
    return dmtx.fLoaded ? dmtx.fImageGetPixelValue(img, x, y, channel, value) : DmtxFail;
}

int dmtxImageGetProp(DmtxImage* img, int prop)
{
    const TBDataMatrixLibrary& dmtx = DataMatrix();
    return dmtx.fLoaded ? dmtx.fImageGetProp(img, prop) : 0;
}

}  // extern "C"
#pragma GCC visibility pop
