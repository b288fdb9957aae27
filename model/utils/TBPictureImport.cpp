#include "TBPictureImport.h"

#include "ITBGraphicFrameUtils.h"
#include "ITBImageFieldImport.h"
#include "ITBImageURLCaching.h"

#include "base/UID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/TaskProgressBar.h"

#include <memory>

namespace {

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
    Utils<ITBGraphicFrameUtils> graphics;
    if (!graphics) {
        error = "the graphics services are missing";
        return kFalse;
    }
    return graphics->ImportDataMatrix(data, frame, error);
}
