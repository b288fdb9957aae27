#pragma once
// Frames kept outside the page geometry so that a version can take a frame away and put it
// back later: a banked frame (VersionFrame), the frames that belong together
// (VersionFrameCollection) and the bank that files collections by library asset, formatting
// rule, override slot and base slot (VersionFrameCollectionBank). The document stores the
// overrides and formatting-rule assets; the library assets live in the per-user file
// "Version Asset Bank".

#include "ITBVersionData.h"

#include "base/IDTime.h"
#include "base/PMPoint.h"
#include "base/PMReal.h"

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

class IPMStream;
class ITBPaginationPageItemAttributes;

class VersionFrame {
public:
    // A new banked frame with an empty attributes object (when the pagination module offers one).
    VersionFrame();
    // A frame of that page item, without attributes.
    explicit VersionFrame(const UIDRef& item);
    ~VersionFrame();
    VersionFrame(const VersionFrame&) = delete;
    VersionFrame& operator=(const VersionFrame&) = delete;

    void ReadWrite(IPMStream* stream);
    // Every field copied, both buffers deep; the attributes object is shared.
    std::shared_ptr<VersionFrame> Duplicate() const;

    ITBPaginationPageItemAttributes* GetAttributes() const { return fAttributes; }
    // Takes one reference of its own on `attributes` (may be nil).
    void SetAttributes(ITBPaginationPageItemAttributes* attributes);
    // Names the source item as users see it: its script label, its tagged field, the fields
    // placed in it joined by "-", else its kind and UID ("Graphic Frame [245]").
    void ExtractFrameName();

    bool16 fOverride = kFalse;
    PMPoint fPosition;
    int32 fSpreadIndex = -1;
    PMPoint fSecondPoint;
    PMReal fWidth = 0;
    PMReal fHeight = 0;
    int32 fPaginationPosition = 1;
    PMString fName;
    UIDRef fSourceItem;
    std::vector<uint8> fSnippet;
    std::vector<uint8> fPreview;
    K2Vector<PMString> fFieldNames;
    int32 fStackingIndex = 1;

private:
    ITBPaginationPageItemAttributes* fAttributes = nullptr;
};

using VersionFramePtr = std::shared_ptr<VersionFrame>;

class VersionFrameCollection {
public:
    VersionFrameCollection() = default;

    void ReadWrite(IPMStream* stream);
    // The same name, time and frames (shared).
    std::shared_ptr<VersionFrameCollection> Clone() const;
    // The same name and time and a duplicate of every frame.
    std::shared_ptr<VersionFrameCollection> Duplicate() const;

    int16 fKeep = 0;
    PMString fName;
    std::vector<VersionFramePtr> fFrames;
    IDTime fTime;
};

using VersionFrameCollectionPtr = std::shared_ptr<VersionFrameCollection>;

class VersionFrameCollectionBank {
public:
    using NameMap = std::map<PMString, VersionFrameCollectionPtr>;
    using SlotMap = std::map<VersionSlot, VersionFrameCollectionPtr>;

    // The format of the library-asset file and of the document's formatting-rule section.
    static constexpr int32 kFormat = 6;

    VersionFrameCollectionPtr FindLibraryAssetByName(const PMString& name) const;
    VersionFrameCollectionPtr FindFomattingRuleAssetByName(const PMString& name) const;
    // The library asset of that name, else the formatting-rule asset.
    VersionFrameCollectionPtr FindPlaceHolderAssetByName(const PMString& name) const;
    VersionFrameCollectionPtr FindOverrideAsset(const VersionSlot& slot) const;
    VersionFrameCollectionPtr FindBaseAsset(const VersionSlot& slot) const;
    void ReplaceOrAddOverrideAsset(const VersionSlot& slot, VersionFrameCollectionPtr collection);
    void StoreBaseAsset(const VersionSlot& slot, VersionFrameCollectionPtr collection);
    // The base's frames with the override's frames in place of those of the same name and
    // position, the others appended; the base itself is left as it was.
    VersionFrameCollectionPtr GetFramesWithOverrides(const VersionSlot& slot) const;
    bool16 IsEmptyOverride(const VersionFrameID& id) const;

    // The document's override section and formatting-rule section. A reader fills
    // temporaries and takes them only when the whole section was read.
    void ReadWriteOverrides(IPMStream* stream);
    void ReadWriteFormattingRuleAssets(IPMStream* stream);

    // The library-asset file's record. Reading answers false, the map unchanged, for a file
    // of another format.
    bool16 ReadWriteLibraryAssets(IPMStream* stream);
    // Reads the file once; a missing or foreign file leaves the map as it was.
    void LoadLibraryAssets();
    // Writes the map into the file: 0, or a non-zero code with the map and the file as they
    // were (a file of another format is never written over; `error` says why).
    ErrorCode SaveLibraryAssets(PMString* error = nullptr);
    // Where the library assets are kept: the user's "Version Asset Bank" unless set (tests).
    void SetLibraryAssetFile(const std::filesystem::path& file) { fLibraryFile = file; }
    std::filesystem::path GetLibraryAssetFile() const;

    NameMap fFormattingRuleAssets;
    NameMap fLibraryAssets;
    bool16 fLoaded = kFalse;
    bool16 fDirty = kFalse;
    SlotMap fOverrides;
    SlotMap fBaseAssets;
    std::vector<VersionFrameID> fEmptyOverrides;

private:
    std::filesystem::path fLibraryFile;
};
