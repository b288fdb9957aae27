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
#include "base/PMRect.h"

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

    // Fills spread index, source item, name and pagination position from the page item and,
    // `withContent`, its snippet, the names of its fields, its pagination attributes and a
    // PNG preview. Never throws: a failure ends the capture, keeping what was filled.
    void StoreFrame(const UIDRef& item, bool16 withContent);
    // The source item's "TBVersionSlotTag" label, when it has scripting (undoable).
    void SetSlotTag(const PMString& tag) const;
    // Imports the snippet onto the spread and moves the one item it yields so that its
    // top-left corner lies on `target`: 0 with `placed` set; else a code, `errorText` saying
    // why, and the spread as it was (an import of several items among them: 1).
    int32 Place(const UIDRef& spread, PMPoint* target, UIDRef& placed, PMString* errorText);
    // Moves the item so that its top-left corner lies on `target`; 0, or a code and its text.
    int32 MoveTo(const UIDRef& item, PMPoint* target, PMString& errorText) const;
    // The source item moved onto `spread` (when it lies on another) with its top-left corner
    // on `target`: 0, or the first failing step's code and its text. An item without a
    // hierarchy is left alone (0).
    int32 ExecuteMoveToCmds(UID spread, const PMPoint& target, PMString& errorText) const;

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

    // Stores the item when it is a scriptable direct child of a spread layer, then looks at
    // every child below it the same way: a spread layer stores its own items, none of theirs.
    void StoreFrameIfNeeeded(const UIDRef& item, int16 storeContent);
    // Descriptions (no content) of the items, in list order.
    void StoreUIDList(const UIDList& items);
    // Frames in stacking order, back to front, and numbered 1, 2, 3... in it. The sort is
    // stable under one key: frames whose items are in a document by the host's stacking
    // order, then those whose items are gone, by descending UID.
    void SortByZOrder();
    void SetSlotTag(const PMString& tag) const;
    // Puts `placed` (just placed for `banked`, one of this collection's frames) back in the
    // stacking order among the frames placed for the slot of `version` and `slotName`:
    // behind the first of them that this collection stacks in front of it.
    void ApplyZOrder(const UIDRef& placed, const VersionFrame& banked, ITBVersionData* versions,
                     const PMString& version, const PMString& slotName) const;
    // The same among the given page items of the slot; true when the item was moved.
    bool16 Restack(const UIDRef& placed, const VersionFrame& banked, const UIDList& slotItems) const;
    // The union of the frames' rectangles ((0, 0, 0, 0) without frames); every frame moved;
    // every frame's spread index set.
    PMRect GetBounds() const;
    void Offset(const PMReal& dx, const PMReal& dy);
    void SetSpreadIndex(int32 index);
    // Whether the box round the frames lies inside the spread of the first frame whose item
    // has one (false when none has).
    bool16 FitsOnSpread() const;
    // Every frame's item moved onto `spread`, keeping its offset from `oldOrigin` as its
    // offset from `newOrigin`: 0, or the first failing move's code (the rest stay).
    int32 ExecuteMoveToCmds(UID spread, const PMPoint& newOrigin, const PMPoint& oldOrigin, PMString& errorText) const;
    // A master item (a scriptable direct child of a spread layer) stored as it shows on the
    // document page; `flag` stores its content too.
    void StoreMasterPageFrame(const UIDRef& masterItem, int16 flag, UID page);
    // Master items name "position:index": the frames keep the index alone (none: 1).
    void FixupAssetFromMasterPage();

    int16 fKeep = 0;
    // Built from master items (not stored).
    int16 fMasterPage = 0;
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
    void ClearBaseAssets();
    // A new library asset of that name (in place of any other) holding the items, stored
    // with or without content and sorted by stacking order. `bounds` is not read.
    VersionFrameCollectionPtr StoreLibraryAsset(const PMString& name, const UIDList& items, int16 storeContent,
                                                PMRect* bounds);
    // The base's frames with the override's frames in place of those of the same name and
    // position, the others appended; the base itself is left as it was.
    VersionFrameCollectionPtr GetFramesWithOverrides(const VersionSlot& slot) const;
    bool16 IsEmptyOverride(const VersionFrameID& id) const;
    // Overrides. The items (and their children) stored with content as the slot's override
    // frames, in stacking order, over a copy of its override collection (`replace`: over an
    // empty one): a frame of the same name and position takes the place, spread, point and
    // stacking place of the one it replaces, the others are appended; each stored frame is
    // no longer deleted and is listed in `stored`. The earlier collection is left as it was.
    VersionFrameCollectionPtr StoreOverride2(const UIDList& items, const VersionSlot& slot, int16 replace,
                                             std::vector<VersionFramePtr>& stored);
    // The first override frame of that name and position taken out of the slot's collection
    // (a copy takes its place; the entry stays, even when empty).
    void RemoveOverrideFrame(const VersionSlot& slot, const PMString& frameName, int32 position);
    // The slot's override collection and its empty overrides taken out, each one listed.
    void RemoveAllOverrides(const VersionSlot& slot, std::vector<VersionFrameID>& removed);
    void RemoveEmptyOverride(const VersionFrameID& id);
    // Nothing when an equal identity is noted already.
    void AddEmptyOverride(const VersionFrameID& id);
    // The two slots' overrides, base assets and empty overrides change places; true when
    // any entry moved.
    bool16 ExchangeSlots(const VersionSlot& a, const VersionSlot& b);
    // `exists` 1 when a pair of the lists (slots outer, versions inner) has override frames.
    bool16 PreflightStorageOfNewAssets(const K2Vector<PMString>& versions, const K2Vector<PMString>& slots,
                                       int16& exists) const;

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

// True for an item whose hierarchy parent is a spread layer (not a group or another item).
bool16 IsFrameChildOfSpread(const UIDRef& item);
