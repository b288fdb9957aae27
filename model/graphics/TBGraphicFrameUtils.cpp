#include "TBGraphicFrameUtils.h"

#include "TBAbortableCmdSequenceContext.h"
#include "TBBMPWriter.h"
#include "TBGraphicUtils.h"
#include "TBPageItemUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "links/ILink.h"
#include "links/ILinkFacade.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <dmtx.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace {

// The encoder owns its image; destroying one destroys both.
class EncoderHolder {
public:
    EncoderHolder() : fEncoder(dmtxEncodeCreate()) {}
    ~EncoderHolder()
    {
        if (fEncoder) dmtxEncodeDestroy(&fEncoder);
    }
    EncoderHolder(const EncoderHolder&) = delete;
    EncoderHolder& operator=(const EncoderHolder&) = delete;
    DmtxEncode* get() const { return fEncoder; }

private:
    DmtxEncode* fEncoder = nullptr;
};

bool Fail(std::string& error, const char* text)
{
    error = text;
    return false;
}

// White where the encoder's image is lit, black where it is dark. The encoder's image is
// read column for row, so the bitmap holds the symbol turned a quarter; readers find a
// Data Matrix symbol in any orientation.
bool WriteSymbol(DmtxImage* image, const IDFile& file)
{
    const int width = dmtxImageGetProp(image, DmtxPropWidth);
    const int height = dmtxImageGetProp(image, DmtxPropHeight);
    const int bytesPerPixel = dmtxImageGetProp(image, DmtxPropBytesPerPixel);
    TBBMPWriter bitmap(width, height);
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            for (int k = 0; k < bytesPerPixel; ++k) {
                int value = 0;
                dmtxImageGetPixelValue(image, j, i, k, &value);
                bitmap.SetPixel(i, j, value != 0 ? 255 : 0);
            }
        }
    }
    return bitmap.Write(file);
}

// A file of its own in the application's data folder: runs side by side, or one left over
// from a run that stopped, never place another run's symbol. Removed when the scope ends.
class TemporarySymbolFile {
public:
    TemporarySymbolFile()
    {
        IDFile folder;
        if (!FileUtils::GetAppRoamingDataFolder(folder)) return;
        std::error_code ignored;
        std::filesystem::create_directories(folder.GetPath(), ignored);
        std::string pattern = (folder.GetPath() / "DataMatrix-XXXXXX.bmp").string();
        const int handle = ::mkstemps(pattern.data(), 4);
        if (handle < 0) return;
        ::close(handle);
        fPath = pattern;
    }
    ~TemporarySymbolFile()
    {
        std::error_code ignored;
        if (!fPath.empty()) std::filesystem::remove(fPath, ignored);
    }
    TemporarySymbolFile(const TemporarySymbolFile&) = delete;
    TemporarySymbolFile& operator=(const TemporarySymbolFile&) = delete;
    bool IsMade() const { return !fPath.empty(); }
    IDFile File() const { return IDFile(fPath); }

private:
    std::filesystem::path fPath;
};

bool EmbedContentLink(const UIDRef& frame, std::string& error)
{
    UIDRef content;
    if (!TBGraphicUtils::GetContentUIDRef(frame, content)) return Fail(error, "failed to get content");
    InterfacePtr<ILink> link(TBGraphicUtils::QueryLink(content));
    if (!link) return Fail(error, "failed to get link data");
    Utils<ILinkFacade> facade;
    if (!facade || !facade->CanEmbedLink(link.get()) || facade->EmbedLink(link.get()) != kSuccess)
        return Fail(error, "can't embed link");
    return true;
}

// The symbol is made before the frame is touched; replacing the content is one sequence,
// rolled back when any step of it fails, so a failure leaves the content the frame had.
bool EncodeAndPlace(std::string& data, const UIDRef& frame, std::string& error)
{
    EncoderHolder encoder;
    if (!encoder.get()) return Fail(error, "dmtxEncodeCreate failed");
    // Every byte counts: a zero byte is data like any other.
    auto* bytes = reinterpret_cast<unsigned char*>(data.data());
    if (dmtxEncodeDataMatrix(encoder.get(), static_cast<int>(data.size()), bytes) != DmtxPass)
        return Fail(error, "dmtxEncodeCreate failed");
    if (!encoder.get()->image) return Fail(error, "dmtxEncodeCreate failed to create an image");
    TemporarySymbolFile file;
    if (!file.IsMade() || !WriteSymbol(encoder.get()->image, file.File()))
        return Fail(error, "failed to import temporary image");

    TBAbortableCmdSequenceContext sequence(kFailure);
    UIDRef content;
    if (TBGraphicUtils::GetContentUIDRef(frame, content) && !TBGraphicUtils::DeleteGraphic(frame))
        return Fail(error, "failed to deleted frame content");
    if (!TBGraphicUtils::ImportGraphic(frame, file.File(), 1, nullptr))
        return Fail(error, "failed to import temporary image");
    if (!EmbedContentLink(frame, error)) return false;
    sequence.SetState(kSuccess);
    return true;
}

}  // namespace

bool16 TBGraphicFrameUtils::GetAspectRatio(IDFile& file, PMReal& ratio) const
{
    return TBGraphicUtils::GetAspectRatio(file, ratio);
}

void TBGraphicFrameUtils::GetOutermostGroup(UIDRef& item) const
{
    TBPageItemUtils::GetOutermostGroup(item);
}

bool16 TBGraphicFrameUtils::ImportDataMatrix(std::string& data, const UIDRef& frame, std::string& error) const
{
    try {
        return EncodeAndPlace(data, frame, error) ? kTrue : kFalse;
    } catch (const std::exception& e) {
        error = e.what();
        return kFalse;
    }
}

REGISTER_IMPLEMENTATION(TBGraphicFrameUtils, kTBGraphicFrameUtilsImpl)
