#include "TBPictureImport.h"

#include "ITBImageFieldImport.h"
#include "ITBImageURLCaching.h"
#include "TBBMPWriter.h"
#include "TBGraphicUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/UID.h"
#include "links/ILink.h"
#include "links/ILinkFacade.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/TaskProgressBar.h"

#include <dmtx.h>

#include <cstring>
#include <exception>
#include <memory>

namespace {

constexpr const char* kDataMatrixFileName = "DataMatrix.BMP";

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

// One download session for one field's URL; failures are offered to the user only when
// `offerErrors` is set.
void FetchURLImage(ITBImageURLCaching* cache, ITBProject* project, ITBRecord* record, ITBField* field,
                   const PMString* content, bool16 offerErrors)
{
    cache->BeginSession();
    const PMString url = cache->GetURLFromField(project, record, field, content);
    cache->AddURL(project, url, field, nullptr);
    cache->DownloadImages(cache->ShouldDownloadURLBasedImageContent(project));
    cache->EndSession(kFalse, offerErrors);
}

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

bool TemporaryFile(IDFile& file)
{
    IDFile folder;
    if (!FileUtils::GetAppRoamingDataFolder(folder)) return false;
    std::error_code ignored;
    std::filesystem::create_directories(folder.GetPath(), ignored);
    file = IDFile(folder.GetPath() / kDataMatrixFileName);
    return true;
}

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

bool EncodeAndPlace(std::string& data, const UIDRef& frame, std::string& error)
{
    UIDRef content;
    if (TBGraphicUtils::GetContentUIDRef(frame, content) && !TBGraphicUtils::DeleteGraphic(frame))
        return Fail(error, "failed to deleted frame content");

    EncoderHolder encoder;
    if (!encoder.get()) return Fail(error, "dmtxEncodeCreate failed");
    const size_t length = std::strlen(data.c_str());
    auto* bytes = reinterpret_cast<unsigned char*>(data.data());
    if (dmtxEncodeDataMatrix(encoder.get(), static_cast<int>(length), bytes) != DmtxPass)
        return Fail(error, "dmtxEncodeCreate failed");
    if (!encoder.get()->image) return Fail(error, "dmtxEncodeCreate failed to create an image");

    IDFile file;
    if (!TemporaryFile(file) || !WriteSymbol(encoder.get()->image, file) ||
        !TBGraphicUtils::ImportGraphic(frame, file, 1, nullptr))
        return Fail(error, "failed to import temporary image");
    return EmbedContentLink(frame, error);
}

}  // namespace

bool16 TBPictureImport::DownloadURLBasedImage(ITBProject* project, ITBRecord* record, ITBField* field,
                                              PMString* content)
{
    if (!project || !record || !field) return kFalse;
    Utils<ITBImageURLCaching> cache;
    if (!cache || cache->HasURLBasedContent(field) != 1) return kFalse;
    FetchURLImage(cache.get(), project, record, field, content, kFalse);
    return kTrue;
}

bool16 TBPictureImport::ImportPicture(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field,
                                      int16 showProgress)
{
    Utils<ITBImageURLCaching> cache;
    if (cache && cache->HasURLBasedContent(field) == 1) {
        std::unique_ptr<TaskProgressBar> progress;
        if (showProgress) progress = std::make_unique<TaskProgressBar>(PMString("0x53500kTBDownloadingImageKey"), 1);
        FetchURLImage(cache.get(), project, record, field, nullptr, kTrue);
    }
    Utils<ITBImageFieldImport> importer;
    if (!importer) return kFalse;
    return importer->ImportPicture(frame, project, record, field, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
}

bool16 TBPictureImport::ImportDataMatrix(std::string& data, const UIDRef& frame, std::string& error)
{
    try {
        return EncodeAndPlace(data, frame, error) ? kTrue : kFalse;
    } catch (const std::exception& e) {
        error = e.what();
        return kFalse;
    }
}
