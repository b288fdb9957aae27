#pragma once
// A document's versions model: which data source drives the document's versions, how they
// are made (frame-based or field-based), the list of versions with their layer state, the
// settings of the output, the frames banked for reuse and the state the versions panel keeps
// between clicks. Every version is a document layer of the same name beside the base layer.
//
// The user-interface plug-in calls these operations by their place in the interface: the order
// of the declarations below is part of the contract between the two plug-ins. Add nothing in
// between; operations that a later build brings keep their places here already.
//

#include "TBID.h"
#include "TBRefCountedList.h"
#include "base/IPMStream.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "drawing/IInterfaceColors.h"
#include "objectmodel/IPMUnknown.h"

#include <cctype>
#include <memory>
#include <string>
#include <vector>

class ContainerAction;
class ContainerData;
class IDataBase;
class IDFile;
class ITBDSV;
class ITBDSVFilter;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class ITextModel;
class PlaceHolderContainerData;
class TBContainerData;
class TBVersionedInstance;
class TBUIImageCache;
class UIDList;
class VersionedFieldFamilyMember;
class VersionedInstance;
class VersionRecord;

// One cell of the versions grid: a version and a slot. Compared by lower-case keys of both
// texts, in which only ASCII letters change case.
class VersionSlot {
public:
    VersionSlot() = default;
    VersionSlot(const PMString& version, const PMString& slot) : fVersion(version), fSlot(slot) { MakeKeys(); }
    VersionSlot(const VersionSlot&) = default;
    VersionSlot& operator=(const VersionSlot&) = default;
    virtual ~VersionSlot() = default;

    virtual void Set(const PMString& version, const PMString& slot)
    {
        fVersion = version;
        fSlot = slot;
        MakeKeys();
    }
    virtual void SetVersion(const PMString& version)
    {
        fVersion = version;
        MakeKeys();
    }
    virtual void SetSlot(const PMString& slot)
    {
        fSlot = slot;
        MakeKeys();
    }
    virtual void ReadWrite(IPMStream* stream)
    {
        fVersion.ReadWrite(stream);
        fSlot.ReadWrite(stream);
        if (stream->IsReading()) MakeKeys();
    }

    const PMString& GetVersion() const { return fVersion; }
    const PMString& GetSlot() const { return fSlot; }
    const std::string& GetVersionKey() const { return fVersionKey; }
    const std::string& GetSlotKey() const { return fSlotKey; }

    bool operator==(const VersionSlot& other) const
    {
        return fVersionKey == other.fVersionKey && fSlotKey == other.fSlotKey;
    }
    bool operator!=(const VersionSlot& other) const { return !(*this == other); }
    // The order of the maps keyed by slot: greater version keys first, then greater slot keys.
    bool operator<(const VersionSlot& other) const
    {
        if (fVersionKey != other.fVersionKey) return fVersionKey > other.fVersionKey;
        return fSlotKey > other.fSlotKey;
    }

    static std::string KeyOf(const PMString& text)
    {
        std::string key = text.GetUTF8String();
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return key;
    }

private:
    void MakeKeys()
    {
        fVersionKey = KeyOf(fVersion);
        fSlotKey = KeyOf(fSlot);
    }

    PMString fVersion;
    PMString fSlot;
    std::string fVersionKey;
    std::string fSlotKey;
};

// The key of one banked frame: its name, its pagination position and its slot.
class VersionFrameID {
public:
    VersionFrameID() = default;
    VersionFrameID(const VersionSlot& slot, const PMString& frameName, int32 position)
        : fFrameName(frameName), fPosition(position), fSlot(slot)
    {
    }
    VersionFrameID(const VersionFrameID&) = default;
    VersionFrameID& operator=(const VersionFrameID&) = default;
    virtual ~VersionFrameID() = default;

    virtual void SetVersion(const PMString& version) { fSlot.SetVersion(version); }
    virtual void SetSlot(const PMString& slot) { fSlot.SetSlot(slot); }
    virtual void SetFrameName(const PMString& name) { fFrameName = name; }
    virtual void SetPosition(int32 position) { fPosition = position; }
    virtual void ReadWrite(IPMStream* stream)
    {
        fFrameName.ReadWrite(stream);
        fSlot.ReadWrite(stream);
        stream->XferInt32(fPosition);
    }

    const PMString& GetFrameName() const { return fFrameName; }
    int32 GetPosition() const { return fPosition; }
    const VersionSlot& GetSlot() const { return fSlot; }

    bool operator==(const VersionFrameID& other) const
    {
        return fFrameName == other.fFrameName && fPosition == other.fPosition && fSlot == other.fSlot;
    }

private:
    PMString fFrameName;
    int32 fPosition = 1;
    VersionSlot fSlot;
};

// A version group: a name, a value and a version, in that order on the stream.
class VersionGroup {
public:
    VersionGroup() = default;
    VersionGroup(const PMString& name, const PMString& value, const PMString& version)
        : fName(name), fValue(value), fVersion(version)
    {
    }
    VersionGroup(const VersionGroup&) = default;
    VersionGroup& operator=(const VersionGroup&) = default;
    virtual ~VersionGroup() = default;

    virtual void ReadWrite(IPMStream* stream)
    {
        fName.ReadWrite(stream);
        fValue.ReadWrite(stream);
        fVersion.ReadWrite(stream);
    }

    PMString fName;
    PMString fValue;
    PMString fVersion;
};

using VersionGroupList = std::vector<std::shared_ptr<VersionGroup>>;

class ITBVersionData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBVERSIONDATA;

    enum eVersioningMethod : int32 { kFrameBased = 0, kFieldBased = 1 };
    enum eMorphOption : int32 { kMorphCopy = 0, kMorphAdaptToPosition = 1, kMorphCreateNew = 2 };
    // What QueryTempDSV takes of the slots.
    enum eSlotWant : int32 { kSlotWantAll = 0, kSlotWantPopulated = 1, kSlotWantEmpty = 2 };

    // One entry of the version list.
    struct Version {
        Version() = default;
        Version(const PMString& name, bool16 visible, bool16 active, bool16 errorLayer)
            : fName(name), fVisible(visible), fActive(active), fErrorLayer(errorLayer)
        {
        }

        PMString fName;
        bool16 fVisible = kFalse;
        RealAGMColor fColour;
        bool16 fActive = kFalse;
        bool16 fLayerExists = kFalse;
        // Stands for a layer that holds only content in error, not for a version of the data.
        bool16 fErrorLayer = kFalse;
    };

    // Frame-based slots chosen in the versions panel: every action the containers of the
    // selected versions' selected slots (all slots when none is selected) propose, as one undo
    // step; false, the run undone, when an action failed. Whether any such action exists
    // (no fallback to all slots).
    virtual bool16 AutoVersionSelectedSlots(PMString& errorText) = 0;
    virtual bool16 CanAutoVersionSelectedSlots() = 0;

    // Both the data source name and the version field are set.
    virtual bool16 IsVersioned() const = 0;
    // True when the last refresh of the internal data failed; `message` (when given) says why.
    virtual bool16 GetDataError(PMString* message) const = 0;
    virtual TBRefCountedList<TBContainerData>& GetContainers() = 0;
    virtual bool16 SynchronizeAssetBank(const PMString& name) = 0;
    virtual void CallbackFromPagination(const UIDList& placedItems, ITBProductGroupWrapper* wrapper) = 0;
    virtual bool16 ConvertPlaceHolderToReal(const UIDRef& item, PlaceHolderContainerData* placeholder,
                                            const PMString& version, const PMString& slotName) = 0;

    // Version groups are shared, not copied, by SetVersionGroups.
    virtual void SetVersionGroups(const VersionGroupList& groups) = 0;
    virtual const VersionGroupList& GetVersionGroups() const = 0;
    virtual void GetVersionGroupsCopy(VersionGroupList& out) const = 0;
    // Undoable changes: 0, or 2 when the command could not be made.
    virtual int32 ExecuteSetVersionGroupsCmd(const VersionGroupList& groups) = 0;
    virtual int32 ExecuteSetFrameBasedPreferencesCmd(const PMString& pageField, const PMString& positionField,
                                                     const PMString& assetField, const PMString& assetPath,
                                                     bool16 paginate, bool16 versionEntireSlot) = 0;

    // Frame-based settings.
    virtual const PMString& GetPageField() const = 0;
    virtual const PMString& GetAssetField() const = 0;
    virtual const PMString& GetPositionField() const = 0;
    virtual const PMString& GetAssetPath() const = 0;
    virtual const PMString& GetMasterField() const = 0;
    virtual void SetMasterField(const PMString& field) = 0;
    virtual void SetPageField(const PMString& field) = 0;
    virtual void SetAssetField(const PMString& field) = 0;
    virtual void SetPositionField(const PMString& field) = 0;
    virtual void SetAssetPath(const PMString& path) = 0;
    virtual bool16 GetPaginate() const = 0;
    virtual void SetPaginate(bool16 paginate) = 0;
    virtual bool16 GetVersionEntireSlot() const = 0;
    virtual void SetVersionEntireSlot(bool16 entire) = 0;
    virtual void SetEnablePosition(bool16 enable) = 0;
    virtual bool16 GetEnablePosition() const = 0;
    virtual void SetPositionX(const PMString& field) = 0;
    virtual void SetPositionY(const PMString& field) = 0;
    virtual const PMString& GetPositionX() const = 0;
    virtual const PMString& GetPositionY() const = 0;

    virtual void SetMorphOption(int32 option) = 0;
    virtual int32 GetMorphOption() const = 0;
    // "Copy", "AdaptToPosition", "CreateNew", "DEFAULT" or empty (any case, blanks around
    // ignored): true and the option set; false and unchanged for any other word.
    virtual bool16 SetMorphOptionFromString(const PMString& keyword) = 0;
    // Field-based versioning always uses the common layer.
    virtual bool16 IsCommonLayerEnabled() const = 0;
    virtual void SetCommonLayerEnabled(bool16 enabled) = 0;
    virtual void SetVersioningMethod(int32 method) = 0;
    virtual int32 GetVersioningMethod() const = 0;
    virtual bool16 IsFrameBased() const = 0;
    // "FrameBased", "FieldBased", "DEFAULT" or empty (frame-based); as SetMorphOptionFromString.
    virtual bool16 SetVersioningMethodFromString(const PMString& keyword) = 0;

    // The internal data (records, slots, families, containers) is built from the data source
    // on the first need after the document is read.
    virtual void LoadDataIfNeeded() = 0;
    virtual void RefreshInternalData(bool16 errorsOnly, bool16 refreshErrors) = 0;
    // Appends a version of that name: not visible, active, holding content in error only.
    virtual void AddVersion(const PMString& name) = 0;
    virtual const PMString& GetDataSourceName() const = 0;
    virtual void SetDataSourceName(const PMString& name) = 0;
    // The data source opened for the versions, or nil (borrowed).
    virtual ITBProject* GetDataSourceProject() const = 0;
    virtual void SetupDataSource() = 0;
    // Whether `preferences` may be applied; otherwise false with `message` for the user.
    virtual bool16 ValidatePreferences(ITBVersionData* preferences, PMString& message) = 0;

    // Undoable changes through the modify-version-data command: 0, or 2 when it could not be
    // made.
    virtual int32 Process_EnsureVersionsExist(const K2Vector<PMString>& names) = 0;
    // Shows and hides the layers of the versions as their entries say, as one undo step.
    virtual int32 Process_VersionVisibleState(const K2Vector<Version>& versions) = 0;
    virtual int32 Process_BaseVisibleState(bool16 visible) = 0;
    virtual int32 Process_RemoveVersions(const K2Vector<PMString>& names) = 0;
    virtual int32 Process_RemoveAllVersions() = 0;
    virtual int32 Process_SetPreferences(ITBVersionData* preferences) = 0;
    virtual int32 Process_SetOutputPreferences(ITBVersionData* preferences) = 0;
    virtual void Process_SetDataSourceName(const PMString& name) = 0;
    virtual void Process_SetCustomScript(const PMString& script) = 0;
    // Refreshes at once and tells the document's observers; no undo step.
    virtual void Process_RefreshInternalData() = 0;
    virtual void Process_UpdateDSVFilter(ITBDSVFilter* filter) = 0;

    // Reads the visibility and colour of the base layer and of every version's layer.
    virtual void SynchronizeWithLayers() = 0;
    virtual const RealAGMColor& GetCommonLayerColour() const = 0;
    virtual void SetCommonLayerColour(const RealAGMColor& colour) = 0;
    virtual bool16 HasCommonLayerColour() const = 0;
    virtual int32 CreateConfigurationsForAllVersions(const UIDRef& project) = 0;
    virtual void SetCommonLayerVisible(bool16 visible) = 0;
    virtual void SetVersionVisible(const PMString& name, bool16 visible) = 0;
    virtual void AppendVersion(const Version& version) = 0;
    virtual void Remove(const PMString& name) = 0;
    virtual void EmptyVersionList() = 0;
    virtual bool16 IsCommonLayerVisible() const = 0;
    // Takes the names out of the version labels of all top-level page items.
    virtual bool16 DeleteObjects(const K2Vector<PMString>& names) = 0;

    // Run the data source's script event "PreCloseVersionedDocument" with the document: 0 when
    // it ran, 2 when a step before it failed.
    virtual ErrorCode HandleCloseDocumentEvent() = 0;
    virtual ErrorCode HandleSaveDocumentEvent() = 0;

    virtual bool16 IsAvailable() const = 0;
    virtual void SetAvailable(bool16 available) = 0;
    virtual void GetHeaderFieldNames(K2Vector<PMString>& names) const = 0;
    virtual const K2Vector<PMString>& GetCommonFieldNames() const = 0;
    virtual void SetCommonFieldNames(const K2Vector<PMString>& names) = 0;
    virtual const PMString& GetVersionField() const = 0;
    virtual void SetVersionField(const PMString& field) = 0;
    // The base version's name, which is also its layer's.
    virtual const PMString& GetCommonLayerName() const = 0;
    virtual void SetCommonLayerName(const PMString& name) = 0;

    // Output settings.
    virtual const PMString& GetPDFPreset() const = 0;
    virtual void SetPDFPreset(const PMString& preset) = 0;
    virtual const PMString& GetOutputFolder() const = 0;
    virtual void SetOutputFolder(const PMString& folder) = 0;
    virtual const PMString& GetFileNamePattern() const = 0;
    virtual void SetFileNamePattern(const PMString& pattern) = 0;
    virtual void SetUsePDFPreset(bool16 use) = 0;
    virtual bool16 GetUsePDFPreset() const = 0;
    virtual bool16 GetOutputOption() const = 0;
    virtual void SetOutputOption(bool16 option) = 0;
    // Copies the settings a user chooses (not the data source, frame-based fields, groups,
    // filter, bank or sort direction).
    virtual void ClonePreferences(ITBVersionData* source) = 0;
    virtual const PMString& GetCustomScript() const = 0;
    virtual void SetCustomScript(const PMString& script) = 0;
    virtual int32 CountVersionedRecords() const = 0;
    virtual void CopyUserAssetBank(ITBVersionData* source) = 0;
    virtual void CopyFormattingRuleAssets(ITBVersionData* source) = 0;

    // The version list; names are compared without letter case.
    virtual int32 CountVersions() const = 0;
    virtual int32 CountActive() const = 0;
    // The n-th active version; an empty entry past the last.
    virtual const Version& GetNthActive(int32 n) const = 0;
    // The entry of that name, or nil.
    virtual Version* Get(const PMString& name) = 0;
    virtual K2Vector<Version>& GetVersionList() = 0;
    virtual void SetVersionList(const K2Vector<Version>& versions) = 0;
    virtual void ShowHide(const PMString& name, int16 visible) = 0;
    // Whether an item with these versions is shown: an empty list or the base version
    // answers the base layer; a version answers its entry; other names count as shown.
    virtual bool16 AnyVisible(const K2Vector<PMString>& names) const = 0;
    virtual bool16 RefreshDocument() = 0;
    virtual bool16 GetVersionForRecord(ITBRecord* record, PMString& name) const = 0;
    // Asks the panels to redraw: 0, or 2 without an application subject.
    virtual int32 RedrawAllPanels() = 0;
    virtual void GetVersionNames(K2Vector<PMString>& names, bool16 withoutErrorLayers) const = 0;
    virtual bool16 SelectionHasSlotsWithData() = 0;

    // Text threads: the graphic frames a story runs through, in thread order, each once.
    virtual bool16 GetThreadedFrames(const UIDRef& frame, UIDList& frames) = 0;
    virtual bool16 GetThreadedFrames(ITextModel* story, UIDList& frames) = 0;
    // Copies the frame, or its whole thread, onto the spread layer `layer`.
    virtual bool16 DuplicateFrame_V2(const UIDRef& frame, UIDList& copies, UID layer, PMString* errorText) = 0;
    virtual UIDList GetAllFramesInThread(const UIDRef& frame) = 0;

    virtual int32 ExportAllVersions(const UIDRef& document, PMString& error) = 0;
    virtual int32 ExportVersions(const UIDRef& document, const K2Vector<Version>& versions, PMString& error) = 0;
    // True when both lists hold the same names; what each holds alone is appended.
    virtual bool16 DiffVersionLists(const K2Vector<PMString>& a, const K2Vector<PMString>& b,
                                    K2Vector<PMString>& onlyInA, K2Vector<PMString>& onlyInB) const = 0;
    virtual bool16 ActivateAndShowLayer(const PMString& layerName, bool16 hideOthers) = 0;
    virtual PMString DescribeContainerAction(ContainerAction* action) = 0;
    virtual ContainerAction* GetActionByName(ContainerData* container, const PMString& name) = 0;

    // An item's version is the name of its layer (always true, one name).
    virtual bool16 GetVersions(const UIDRef& item, K2Vector<PMString>& names) const = 0;
    // The item's version label: `add` 1 adds the name once, 0 removes that entry. False when
    // nothing changed or the item has no script label.
    virtual bool16 AddRemoveVersion(const UIDRef& item, const PMString& name, int16 add) = 0;
    virtual ErrorCode AutoPerformBestAction(const UIDRef& frame, PMString& errorText, int16 single) = 0;
    virtual bool16 ClearVersions(const UIDRef& item) = 0;
    virtual void ShowHide(const UIDRef& item) = 0;
    virtual void SelectRelated(const UIDRef& frame) = 0;
    virtual int32 ExecuteApplyVersionToFrame(const UIDRef& frame, const VersionSlot& slot) = 0;

    // State the versions panel keeps between clicks.
    virtual void SetSelectedRow(int32 row) = 0;
    virtual void SetSelectedColumn(int32 column) = 0;
    virtual int32 GetSelectedRow() const = 0;
    virtual int32 GetSelectedColumn() const = 0;
    virtual void SetSelectedVersionName(const PMString& name) = 0;
    virtual PMString GetSelectedVersionName() const = 0;
    virtual bool16 isVersionSelected(const PMString& name) const = 0;
    virtual bool16 CanPaginateOrMoveToPosition() = 0;
    virtual bool16 GetSelectedVersionAndSlots(const UIDList& items, K2Vector<PMString>& versions,
                                              K2Vector<PMString>& slots) = 0;
    virtual void SetFirstVisibleSlot(int32 slot) = 0;
    virtual int32 GetFirstVisibleSlot() const = 0;

    // The key of the member of (key, field)'s versioned family that belongs to `version`: true
    // with `key` replaced, else false and `key` as it was.
    virtual bool16 GetRelink(const PMString& version, const PMString& project, PMString& key,
                             const PMString& field) = 0;
    virtual void SetSelectedVersions(const PMString& name, bool16 replace, bool16 select) = 0;
    virtual const K2Vector<PMString>& GetSelectedVersions() const = 0;
    virtual void ClearSelectedVersions() = 0;
    virtual void RemoveSelectedVersion(const PMString& name) = 0;
    virtual bool16 SelectSlotFrames(const VersionSlot& slot) = 0;
    virtual void HideAllVersions() = 0;
    virtual bool16 SelectSplineItems(const UIDList& items) = 0;
    virtual int32 ApplyVersionToFrame(const UIDRef& frame, const VersionSlot& slot) = 0;
    virtual int32 ApplyVersionToFrames(const UIDList& frames, const VersionSlot& slot) = 0;
    virtual bool16 SelectionHasOverrides() = 0;
    virtual int32 RemoveOverridesFromSelection() = 0;
    virtual bool16 HandleImagePreviewDeleteAddIcon(ContainerData* container) = 0;

    // Slots.
    virtual const K2Vector<PMString>& GetSlotNames() const = 0;
    virtual bool16 IsSlotPopulated(const VersionSlot& slot) = 0;
    virtual int32 GetSlotError2(const PMString& version, const PMString& slotName, int32& memberCount,
                                K2Vector<int32>& positions, bool16& hasCreate, bool16& allCreate, int32& createCount,
                                bool16& hasOverride) = 0;
    virtual bool16 IsSlotSelected(const PMString& slot) const = 0;
    virtual const K2Vector<PMString>& GetSelectedSlots() const = 0;
    virtual void SelectSlot(const PMString& slot) = 0;
    virtual void DeselectSlot(const PMString& slot) = 0;
    virtual bool16 HasSlotAndVersionSelection() const = 0;
    virtual int32 CountSelectedSlots() const = 0;
    virtual bool16 ContainsSelectedSlot(const PMString& slot) const = 0;
    virtual void ToggleSlotSelection(const PMString& slot) = 0;
    virtual void SetSelectedSlots(const K2Vector<PMString>& slots) = 0;
    virtual void ClearSelectedSlots() = 0;
    virtual bool16 AnySelectedSlotPopulated(const PMString& version) = 0;
    virtual void GetPopulatedSlots(const PMString& version, K2Vector<PMString>& slots) = 0;
    virtual bool16 GetSlotInfo(const VersionSlot& slot, TBRefCountedList<ITBRecord>& records,
                               TBRefCountedList<VersionedInstance>& instances) = 0;
    virtual bool16 GetSlotRecords(const VersionSlot& slot, TBRefCountedList<ITBRecord>& records) = 0;
    virtual void GetFramesOccupyingSlot(const VersionSlot& slot, UIDList& frames, bool16 withThreads) = 0;
    virtual void SetSelectedVersionList(const K2Vector<PMString>& versions) = 0;
    virtual bool16 GetPartOfSlotName(const PMString& slotName, const PMString& field, PMString& part) = 0;
    // Slot moves exchange two slots' frames and their records' position values, one undo
    // step; moving in all versions is one step too, undone whole when one version fails.
    virtual bool16 MoveSlot(const PMString& version, const PMString& fromSlot, const PMString& toSlot,
                            PMString& errorText) = 0;
    virtual bool16 MoveSlotInAllVersions(const PMString& fromSlot, const PMString& toSlot, PMString& errorText) = 0;
    virtual bool16 CanMoveSlots() = 0;
    // The selected versions' selected slots (every version and slot when none is selected),
    // each run one undo step, undone whole when it fails: 0 done, 1 no pagination options, an
    // unsupported pagination type or a failed move, 2 cancelled, else the pagination
    // module's code; `errorText` holds its message. Pagination takes the slots no frame
    // occupies, repositioning the ones a frame occupies.
    virtual ErrorCode PaginateSlots(PMString& errorText) = 0;
    virtual ErrorCode RepositionPopulatedSlots(PMString& errorText) = 0;
    virtual bool16 CreateTextFrameForSlot(const VersionSlot& slot) = 0;

    // Containers: the placed or placeholder frames of every slot and version.
    virtual bool16 RegisterInstanceInContainer(TBVersionedInstance* instance) = 0;
    virtual ContainerData* FindContainer(const UIDRef& frame) = 0;
    virtual void GetContainersForSlot(const VersionSlot& slot, K2Vector<ContainerData*>& containers,
                                      bool16* hasOverride) = 0;
    virtual bool16 DoContainerAction(ContainerData* container, ContainerAction* action, int16 refresh) = 0;
    virtual bool16 DoContainerActions(ContainerData* container, int16 refresh) = 0;
    virtual TBUIImageCache* GetContainerPreview(ContainerData* container) = 0;
    virtual void MakeContainerSelection(ContainerData* container) = 0;
    virtual bool16 IsErrorOnAnyInstanceOf(ContainerData* container) = 0;
    // Copies the frame (or its thread) onto the slot's version's layer, made when missing, and
    // applies the version to the copies: true with `copy` the first copy. Raises TBError on
    // failure; what it did is then undone.
    virtual bool16 DuplicateToVersion(const UIDRef& frame, const VersionSlot& slot, UIDRef& copy,
                                      PMString& errorText) = 0;
    virtual bool16 AddFormattingRuleInstances(const UIDRef& frame, const PMString& version,
                                              TBVersionedInstance* instance) = 0;
    virtual VersionedFieldFamilyMember* Find(const PMString& key, const PMString& field, bool16 create) = 0;
    virtual void RefreshErrors() = 0;
    virtual bool16 _GetKeyForVersionOfRecord(ITBProject* project, ITBRecord* record, const PMString& version,
                                             PMString& key) = 0;
    virtual void ReflectSelectionToDSV() = 0;
    // A new view of the versions' records (caller releases), or nil.
    virtual ITBDSV* QueryTempDSV(bool16 build, const K2Vector<PMString>* versions, const K2Vector<PMString>* slots,
                                 int32 want) = 0;
    // A new wrapper of the slot's records (caller releases), or nil.
    virtual ITBProductGroupWrapper* QueryWrapper(const VersionSlot& slot) = 0;
    virtual ITBDSVFilter* GetDSVFilter() const = 0;
    virtual void SetDSVFilter(const ITBDSVFilter* filter) = 0;
    // A new filter object; the caller owns it.
    virtual ITBDSVFilter* NewITBDSVFilter() = 0;

    // The version settings file.
    virtual bool16 Export(const IDFile& file, K2Vector<PMString>& settings, K2Vector<PMString>& groups,
                          K2Vector<PMString>& fields) = 0;
    virtual bool16 Import(const IDFile& file, K2Vector<PMString>& settings, K2Vector<PMString>& groups,
                          K2Vector<PMString>& fields, PMString* errorMessage) = 0;
    virtual VersionRecord* FindVersionRecord(ITBRecord* record) = 0;
    virtual int32 GetVSlotMemberIndex(VersionRecord* record) = 0;

    // Versions of the data that are not made versions of the document (exact names).
    virtual const K2Vector<PMString>& GetIgnoredVersions() const = 0;
    virtual void SetIgnoredVersions(const K2Vector<PMString>& versions) = 0;
    virtual void IgnoreVersion(const PMString& version) = 0;
    virtual bool16 IsVersionIgnored(const PMString& version) const = 0;
    // Ignores the version from now on, as one undo step: 0, or 2 when the command was missing.
    virtual ErrorCode Process_IgnoreThisVersion(const PMString& version) = 0;
    // Items dropped from an object library or a formatting rule dropped into a versioned document.
    virtual ErrorCode HandleLibraryDrag(const UIDList& items, ITBProductGroupWrapper* wrapper) = 0;
    virtual ErrorCode HandleFormattingRuleDrag(const UIDRef& rule, ITBProductGroupWrapper* wrapper) = 0;

    // The versions panel's sort direction: 0 as the data gives them, 1 ascending, 2 descending.
    virtual int32 GetSortDirection() const = 0;
    virtual void SetSortDirection(int32 direction) = 0;
    virtual void ChangeSortDirection() = 0;
    virtual void ResetSortDirection() = 0;
    virtual void RemoveDuplicates(K2Vector<PMString>& names) = 0;
    virtual void RemoveErrorOnlyLayers() = 0;
    // The entry of that name, appended (not visible, not active) when there is none.
    virtual Version& ForceGet(const PMString& name) = 0;
    // The entry at an index from 0 to CountVersions() - 1.
    virtual Version& GetNthVersion(int32 index) = 0;

    // The versions of the view's data source all of whose records are deleted, appended in
    // the order first met (the common layer's version left out while it is in use).
    virtual void GetListOfDeletableVersions(const UIDRef& view, K2Vector<PMString>& out) = 0;
    // Appends, in a's order, each entry of a that b holds (exact names).
    virtual void UnionVersionLists(const K2Vector<PMString>& a, const K2Vector<PMString>& b,
                                   K2Vector<PMString>& out) const = 0;
    // The versions the versioned family of (key, field) has records in that are not deleted,
    // and whether they all hold the same content: false when the field belongs to no family.
    virtual bool16 GetRequiredVersions(const PMString& project, const PMString& key, const PMString& field,
                                       K2Vector<PMString>& out, bool16& allSame) = 0;
    // The versions in which every versioned field placed in the frame exists: false when the
    // frame holds none. `allAgree` is false when two fields exist in different versions.
    virtual bool16 GetLegalVersionsForFrame(const UIDRef& frame, K2Vector<PMString>& out, bool16& allSame,
                                            bool16& allAgree) = 0;
    // Whether (key, field) has a member for the version (GetRelink without changing anything).
    virtual bool16 CanRelink(const PMString& version, const PMString& project, const PMString& key,
                             const PMString& field) = 0;
    // Whether every field placed in the frame can be relinked to the version (true without fields).
    virtual bool16 CanVersionFrame(const UIDRef& frame, const PMString& version) = 0;
    // Threads the text frame `second` after the text frame `first` (graphic frames of `db`),
    // as one undo step: the text `second`'s story held goes to the end of `first`'s story
    // first. 0 when done; otherwise 1 (no text frame or story) or the failing command's
    // error, also left as the global error code, and nothing changed.
    virtual ErrorCode ThreadTextFrames(IDataBase* db, UID first, UID second) = 0;
};
