// Master-page items as slot assets: a slot's master frames banked as its base asset, a
// library asset placed where the slot's master or position fields say, and a slot's master
// items pushed onto their pages when a frame of the slot comes back.

#include "TBVersionData.h"

#include "TBError.h"

void TBVersionData::OverrideMasterPageSlotItems(const VersionSlot& slot)
{
    if (!fAssetBank.FindBaseAsset(slot)) return;
    throw TBError(kTBUnexpectedErr,
                  PMString("ITBVersionData::OverrideMasterPageSlotItems is not available yet",
                           PMString::kDontTranslateDuringCall),
                  kTrue);
}
