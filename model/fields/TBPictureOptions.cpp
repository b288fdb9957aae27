#include "TBPictureOptions.h"

#include "TBStringUtils.h"
#include "base/IPMStream.h"

#include <cmath>

namespace {

constexpr int16 kPictureStreamVersion = 4;

// Scale percentages that differ by less than this are the same.
bool16 SamePercent(const PMReal& a, const PMReal& b)
{
    return std::fabs(ToDouble(a) - ToDouble(b)) < 1e-8;
}

bool16 SamePictureFlag(bool16 a, bool16 b)
{
    return (a != 0) == (b != 0);
}

}  // namespace

TBPictureOptions::TBPictureOptions()
{
    SetDirty(kFalse);
}

TBPictureOptions::TBPictureOptions(const TBPictureOptions& other)
{
    SetDirty(kFalse);
    *this = other;
}

TBPictureOptions& TBPictureOptions::operator=(const TBPictureOptions& other)
{
    if (&other == this) return *this;
    SetLocationType(other.GetLocationType());
    SetImageAlign(other.GetImageAlign());
    SetImageScale(other.GetImageScale());
    SetImagePath(other.GetImagePath());
    SetImageExtensions(other.GetImageExtensions());
    SetImageSubstitute(other.GetImageSubstitute());
    SetImageScalePercent(other.GetImageScalePercent());
    SetInlineYOffset(other.GetInlineYOffset());
    SetInsertAsInline(other.GetInsertAsInline());
    SetImageXOffset(other.GetImageXOffset());
    SetImageYOffset(other.GetImageYOffset());
    SetScaleField(other.GetScaleField());
    SetStoreURLImagesInSingleFolder(other.GetStoreURLImagesInSingleFolder());
    SetClipping(other.GetClipping());
    SetContentColorField(other.GetContentColorField());
    SetUpdatesPreserveScaleAndAlign(other.GetUpdatesPreserveScaleAndAlign());
    SetConnectionSettings(other.GetConnectionSettings());
    SetScaleVField(other.GetScaleVField());
    SetRotationField(other.GetRotationField());
    SetInlineObjectStyle(other.GetInlineObjectStyle());
    return *this;
}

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

void TBPictureOptions::SetImageScalePercent(const PMReal& percent)
{
    if (SamePercent(percent, fImageScalePercent)) return;
    SetDirty(kTrue);
    fImageScalePercent = percent;
}

void TBPictureOptions::SetConnectionSettings(const TBURLConnectionSettings& settings)
{
    if (settings == fConnectionSettings) return;
    SetDirty(kTrue);
    fConnectionSettings = settings;
}

void TBPictureOptions::StoreFlag(bool16& member, bool16 value)
{
    const bool16 normalised = value ? kTrue : kFalse;
    if (SamePictureFlag(normalised, member)) return;
    SetDirty(kTrue);
    member = normalised;
}

K2Vector<PMString> TBPictureOptions::GetExtensions() const
{
    return TBStringUtils::ParseExtensionList(fImageExtensions);
}

void TBPictureOptions::SetDirty(bool16 dirty)
{
    fDirty = dirty;
    if (dirty) ++fRevisionNumber;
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
