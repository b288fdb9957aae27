#pragma once
// Where the images of an image field are found (a folder, a URL, a script, the field
// content, a live URL), which file extensions to try, and how an image is scaled, aligned,
// clipped, offset and rotated when it is placed. A plain value that a field definition holds.
//
// Change tracking: a setter marks the options dirty only when the value differs; each
// marking adds 1 to the revision number, which is never reset.
//
// Copying and the setters are inline: the user interface edits a copy without linking the
// model.

#include "TBURLConnectionSettings.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"

class IPMStream;

class TBPictureOptions {
public:
    enum eImageScale : int32 {
        kScaleNone = 0,
        kScaleProportionally = 1,
        kScaleFill = 2,
        kScaleFixed = 3,
        kScaleFillProportionally = 4,
        kScaleFieldSpecified = 5,
        kScaleFrameSpecified = 6,
        kScaleContentAware = 7,
    };
    enum eImageAlign : int32 {
        kAlignCentre = 0,
        kAlignTopLeft = 1,
        kAlignTopRight = 2,
        kAlignBottomLeft = 3,
        kAlignBottomRight = 4,
        kAlignTopCentre = 5,
        kAlignBottomCentre = 6,
        kAlignCentreLeft = 7,
        kAlignCentreRight = 8,
        kAlignNone = 9,
        kAlignFrameSpecified = 10,
    };
    enum eLocationType : int32 {
        kLocationFolder = 0,
        kLocationURL = 1,
        kLocationCustom = 2,
        kLocationFieldContent = 3,
        kLocationURLLive = 4,
    };
    enum eClipping : int32 {
        kClippingDefault = 0,
        kClippingNone = 1,
        kClippingPhotoshop = 2,
        kClippingPhotoshopInverted = 3,
    };

    // Proportional scaling at 100 %, centred, from a folder, no clipping path, clean.
    TBPictureOptions() = default;
    TBPictureOptions(const TBPictureOptions& other) { *this = other; }
    // Copies through the setters: the target becomes dirty exactly when a value differed.
    TBPictureOptions& operator=(const TBPictureOptions& other)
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
    // Scale percentages are equal within 1e-8; the change tracking is not compared.
    bool16 operator==(const TBPictureOptions& other) const;
    bool16 operator!=(const TBPictureOptions& other) const { return !(*this == other); }

    int32 GetImageScale() const { return fImageScale; }
    void SetImageScale(int32 scale) { Store(fImageScale, scale); }
    int32 GetImageAlign() const { return fImageAlign; }
    void SetImageAlign(int32 align) { Store(fImageAlign, align); }
    int32 GetLocationType() const { return fLocationType; }
    void SetLocationType(int32 type) { Store(fLocationType, type); }
    const PMReal& GetImageScalePercent() const { return fImageScalePercent; }
    void SetImageScalePercent(const PMReal& percent)
    {
        if (SamePercent(percent, fImageScalePercent)) return;
        SetDirty(kTrue);
        fImageScalePercent = percent;
    }
    const PMString& GetImagePath() const { return fImagePath; }
    void SetImagePath(const PMString& path) { Store(fImagePath, path); }
    const PMString& GetImageSubstitute() const { return fImageSubstitute; }
    void SetImageSubstitute(const PMString& substitute) { Store(fImageSubstitute, substitute); }
    const PMString& GetImageExtensions() const { return fImageExtensions; }
    void SetImageExtensions(const PMString& extensions) { Store(fImageExtensions, extensions); }
    bool16 GetInsertAsInline() const { return fInsertAsInline; }
    bool16 InsertAsInline() const { return fInsertAsInline; }
    void SetInsertAsInline(bool16 asInline) { StoreFlag(fInsertAsInline, asInline); }
    const PMString& GetInlineYOffset() const { return fInlineYOffset; }
    void SetInlineYOffset(const PMString& offset) { Store(fInlineYOffset, offset); }
    const PMString& GetImageXOffset() const { return fImageXOffset; }
    void SetImageXOffset(const PMString& offset) { Store(fImageXOffset, offset); }
    const PMString& GetImageYOffset() const { return fImageYOffset; }
    void SetImageYOffset(const PMString& offset) { Store(fImageYOffset, offset); }
    const PMString& GetScaleField() const { return fScaleField; }
    void SetScaleField(const PMString& field) { Store(fScaleField, field); }
    bool16 GetStoreURLImagesInSingleFolder() const { return fStoreURLImagesInSingleFolder; }
    void SetStoreURLImagesInSingleFolder(bool16 single) { StoreFlag(fStoreURLImagesInSingleFolder, single); }
    int32 GetClipping() const { return fClipping; }
    void SetClipping(int32 clipping) { Store(fClipping, clipping); }
    const PMString& GetContentColorField() const { return fContentColorField; }
    void SetContentColorField(const PMString& field) { Store(fContentColorField, field); }
    bool16 GetUpdatesPreserveScaleAndAlign() const { return fUpdatesPreserveScaleAndAlign; }
    void SetUpdatesPreserveScaleAndAlign(bool16 preserve) { StoreFlag(fUpdatesPreserveScaleAndAlign, preserve); }
    const PMString& GetScaleVField() const { return fScaleVField; }
    void SetScaleVField(const PMString& field) { Store(fScaleVField, field); }
    const PMString& GetRotationField() const { return fRotationField; }
    void SetRotationField(const PMString& field) { Store(fRotationField, field); }
    const TBURLConnectionSettings& GetConnectionSettings() const { return fConnectionSettings; }
    void SetConnectionSettings(const TBURLConnectionSettings& settings)
    {
        if (settings == fConnectionSettings) return;
        SetDirty(kTrue);
        fConnectionSettings = settings;
    }
    const PMString& GetInlineObjectStyle() const { return fInlineObjectStyle; }
    void SetInlineObjectStyle(const PMString& style) { Store(fInlineObjectStyle, style); }

    // The extensions to try: the bare name first, then each ";"-separated item, each
    // followed by its dotted form when it has no leading dot; no entry twice.
    K2Vector<PMString> GetExtensions() const;

    bool16 GetDirty() const { return fDirty; }
    void SetDirty(bool16 dirty)
    {
        fDirty = dirty;
        if (dirty) ++fRevisionNumber;
    }
    int32 GetRevisionNumber() const { return fRevisionNumber; }

    // Scale, alignment, path, substitute, extensions, percentage and location type only;
    // the field definition's XML form carries the rest.
    void ReadWrite(IPMStream* stream);

private:
    template <class T>
    void Store(T& member, const T& value)
    {
        if (value == member) return;
        SetDirty(kTrue);
        member = value;
    }
    void StoreFlag(bool16& member, bool16 value)
    {
        const bool16 normalised = value ? kTrue : kFalse;
        if ((normalised != 0) == (member != 0)) return;
        SetDirty(kTrue);
        member = normalised;
    }
    // Scale percentages that differ by less than this are the same.
    static bool SamePercent(const PMReal& a, const PMReal& b)
    {
        const double d = ToDouble(a) - ToDouble(b);
        return d < 1e-8 && d > -1e-8;
    }

    bool16 fDirty = kFalse;
    int32 fRevisionNumber = 0;
    int32 fImageScale = kScaleProportionally;
    int32 fImageAlign = kAlignCentre;
    int32 fLocationType = kLocationFolder;
    PMReal fImageScalePercent = 100.0;
    PMString fImagePath;
    PMString fImageSubstitute;
    PMString fImageExtensions;
    bool16 fInsertAsInline = kFalse;
    PMString fInlineYOffset;
    PMString fImageXOffset;
    PMString fImageYOffset;
    PMString fScaleField;
    bool16 fStoreURLImagesInSingleFolder = kFalse;
    int32 fClipping = kClippingNone;
    PMString fContentColorField;
    bool16 fUpdatesPreserveScaleAndAlign = kTrue;
    PMString fScaleVField;
    PMString fRotationField;
    TBURLConnectionSettings fConnectionSettings;
    PMString fInlineObjectStyle;
};
