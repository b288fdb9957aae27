// Picture import: the image URL cache and the image field import on the utility boss, and
// the texts of URL image downloads.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddPicturesResources(PlugInResources& r)
{
    r.fAddIns.push_back(
        {kUtilsBoss,
         {{IID_ITBIMAGEURLCACHING, kTBImageURLCachingImpl}, {IID_ITBIMAGEFIELDIMPORT, kTBImageFieldImportImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBDownloadingImageKey", "Downloading image"},
                        {"0x53500kTBNoImagesDownloadedKey", "No images were downloaded."},
                        {"0x53500kTBSuccessfullyDownloadedKey", "~1 images were downloaded."},
                        {"0x53500kTBSomeErrorsOccurredDuringDownloadKey", "~1 images could not be downloaded."},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddPicturesResources)
