#include "TBPictureOptions.h"

#include "TBStringUtils.h"
#include "base/IPMStream.h"

#include <cmath>

namespace {

constexpr int16 kPictureStreamVersion = 4;

bool16 SamePictureFlag(bool16 a, bool16 b)
{
    return (a != 0) == (b != 0);
}

}  // namespace

bool16 TBPictureOptions::operator==(const TBPictureOptions& other) const
{
    return fLocationType == other.fLocationType && fImageAlign == other.fImageAlign &&
           fImageScale == other.fImageScale && fImagePath == other.fImagePath &&
           fImageExtensions == other.fImageExtensions && fImageSubstitute == other.fImageSubstitute &&
           SamePercent(fImageScalePercent, other.fImageScalePercent) && fInlineYOffset == other.fInlineYOffset &&
           SamePictureFlag(fInsertAsInline, other.fInsertAsInline) && fScaleField == other.fScaleField &&
           fImageXOffset == other.fImageXOffset && fImageYOffset == other.fImageYOffset &&
           SamePictureFlag(fStoreURLImagesInSingleFolder, other.fStoreURLImagesInSingleFolder) &&
           fClipping == other.fClipping && fContentColorField == other.fContentColorField &&
           SamePictureFlag(fUpdatesPreserveScaleAndAlign, other.fUpdatesPreserveScaleAndAlign) &&
           fConnectionSettings == other.fConnectionSettings && fScaleVField == other.fScaleVField &&
           fRotationField == other.fRotationField && fInlineObjectStyle == other.fInlineObjectStyle;
}

K2Vector<PMString> TBPictureOptions::GetExtensions() const
{
    return TBStringUtils::ParseExtensionList(fImageExtensions);
}

void TBPictureOptions::ReadWrite(IPMStream* stream)
{
    if (!stream) return;
    int16 version = kPictureStreamVersion;
    stream->XferInt16(version);
    stream->XferInt32(fImageScale);
    stream->XferInt32(fImageAlign);
    if (version > 1) {
        fImagePath.ReadWrite(stream);
        fImageSubstitute.ReadWrite(stream);
        fImageExtensions.ReadWrite(stream);
    }
    if (version > 2) {
        double percent = ToDouble(fImageScalePercent);
        stream->XferReal(percent);
        fImageScalePercent = percent;
    }
    if (version >= 4) stream->XferInt32(fLocationType);
}
