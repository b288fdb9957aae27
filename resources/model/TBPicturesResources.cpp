// URL access and picture import: the HTTP client, the image URL cache and the image field
// import on the utility boss, the file spider's class, and the texts of URL image downloads.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddPicturesResources(PlugInResources& r)
{
    r.fAddIns.push_back(
        {kUtilsBoss,
         {{IID_ITBURLACCESS, kTBURLAccessImpl},
          {IID_ITBIMAGEURLCACHING, kTBImageURLCachingImpl},
          {IID_ITBIMAGEFIELDIMPORT, kTBImageFieldImportImpl}}});
    r.fClasses.push_back({kTBFileSpiderBoss, kInvalidClass, {{IID_ITBFILESPIDER, kTBFileSpiderImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBDownloadingImageKey", "Downloading image"},
                        {"0x53500kTBNoImagesDownloadedKey", "No images were downloaded."},
                        {"0x53500kTBSuccessfullyDownloadedKey", "~1 images were downloaded."},
                        {"0x53500kTBSomeErrorsOccurredDuringDownloadKey", "~1 images could not be downloaded."},
                        {"0x53500kTBDownloadingImagesKey", "Downloading images"},
                        {"0x53500kTBDownloadingImageMetaDataKey", "Checking images on the server"},
                        {"0x53500kTBDownloadErrorsLogFileTitleKey", "Image download errors"},
                        {"0x53500kTBFileSpiderDialogScanningText", "Scanning folders"},
                        {"0x53500kTBImportGraphicKey", "Import Graphic"},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddPicturesResources)
