#pragma once
// ITBVersionData on every document (persistent) and on every modify-version-data command
// (a carrier of the values the command copies into the document's data).

#include "ITBRecord.h"
#include "ITBVersionData.h"
#include "TBVersionContainers.h"
#include "TBVersionFamilies.h"
#include "TBVersionFrameBank.h"
#include "TBVersionSlots.h"
#include "base/WideString.h"
#include "objectmodel/CPMUnknown.h"

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class ICommand;
class ITBPaginationHelper;
class VersionSlotFieldWrites;
class IPMStream;
class IPDFExportPrefs;

class TBVersionData : public CPMUnknown<ITBVersionData> {
public:
    // The stream the writer writes; readers take older ones (see ReadWrite).
    static constexpr int16 kSchema = 54;

    // The change kinds of the modify-version-data command.
    enum eModifyVersionDataKind : int32 {
        kModifyDataSourceName = 1,
        kModifyPreferences = 2,
        kModifyRefreshInternalData = 3,
        kModifyDSVFilter = 4,
        kModifyEnsureVersionsExist = 6,
        kModifyRemoveVersions = 7,
        kModifyVersionVisibleState = 8,
        kModifyBaseVisibleState = 9,
        kModifyOutputPreferences = 10,
        kModifyRemoveAllVersions = 11,
        kModifySetVersions = 12,
        kModifyIgnoredVersions = 13,
        kModifyCustomScript = 14,
        kModifyUserAssetBank = 15,
        kModifyVersionGroups = 16,
        kModifyFrameBasedPreferences = 17,
        kModifyFormattingRuleAssets = 18,
        kModifySortDirection = 19
    };

    explicit TBVersionData(IPMUnknown* boss);
    ~TBVersionData() override;

    bool16 AutoVersionSelectedSlots(PMString& errorText) override;
    bool16 CanAutoVersionSelectedSlots() override;
    bool16 IsVersioned() const override;
    bool16 GetDataError(PMString* message) const override;
    TBRefCountedList<TBContainerData>& GetContainers() override { return fContainers; }
    bool16 SynchronizeAssetBank(const PMString& name) override;
    void CallbackFromPagination(const UIDList& placedItems, ITBProductGroupWrapper* wrapper) override;
    bool16 ConvertPlaceHolderToReal(const UIDRef& item, PlaceHolderContainerData* placeholder, const PMString& version,
                                    const PMString& slotName) override;
    void SetVersionGroups(const VersionGroupList& groups) override;
    const VersionGroupList& GetVersionGroups() const override { return fVersionGroups; }
    void GetVersionGroupsCopy(VersionGroupList& out) const override;
    int32 ExecuteSetVersionGroupsCmd(const VersionGroupList& groups) override;
    int32 ExecuteSetFrameBasedPreferencesCmd(const PMString& pageField, const PMString& positionField,
                                             const PMString& assetField, const PMString& assetPath, bool16 paginate,
                                             bool16 versionEntireSlot) override;
    const PMString& GetPageField() const override { return fPageField; }
    const PMString& GetAssetField() const override { return fAssetField; }
    const PMString& GetPositionField() const override { return fPositionField; }
    const PMString& GetAssetPath() const override { return fAssetPath; }
    const PMString& GetMasterField() const override { return fMasterField; }
    void SetMasterField(const PMString& field) override;
    void SetPageField(const PMString& field) override;
    void SetAssetField(const PMString& field) override;
    void SetPositionField(const PMString& field) override;
    void SetAssetPath(const PMString& path) override;
    bool16 GetPaginate() const override { return fPaginate; }
    void SetPaginate(bool16 paginate) override;
    bool16 GetVersionEntireSlot() const override { return fVersionEntireSlot; }
    void SetVersionEntireSlot(bool16 entire) override { fVersionEntireSlot = entire; }
    void SetEnablePosition(bool16 enable) override;
    bool16 GetEnablePosition() const override { return fEnablePosition; }
    void SetPositionX(const PMString& field) override;
    void SetPositionY(const PMString& field) override;
    const PMString& GetPositionX() const override { return fPositionXField; }
    const PMString& GetPositionY() const override { return fPositionYField; }
    void SetMorphOption(int32 option) override { fMorphOption = option; }
    int32 GetMorphOption() const override { return fMorphOption; }
    bool16 SetMorphOptionFromString(const PMString& keyword) override;
    bool16 IsCommonLayerEnabled() const override;
    void SetCommonLayerEnabled(bool16 enabled) override { fEnableCommonLayer = enabled; }
    void SetVersioningMethod(int32 method) override { fVersioningMethod = method; }
    int32 GetVersioningMethod() const override { return fVersioningMethod; }
    bool16 IsFrameBased() const override { return fVersioningMethod == kFrameBased ? kTrue : kFalse; }
    bool16 SetVersioningMethodFromString(const PMString& keyword) override;
    void LoadDataIfNeeded() override;
    void RefreshInternalData(bool16 errorsOnly, bool16 refreshErrors) override;
    void AddVersion(const PMString& name) override;
    const PMString& GetDataSourceName() const override { return fDataSourceName; }
    void SetDataSourceName(const PMString& name) override;
    ITBProject* GetDataSourceProject() const override;
    void SetupDataSource() override;
    bool16 ValidatePreferences(ITBVersionData* preferences, PMString& message) override;
    int32 Process_EnsureVersionsExist(const K2Vector<PMString>& names) override;
    int32 Process_VersionVisibleState(const K2Vector<Version>& versions) override;
    int32 Process_BaseVisibleState(bool16 visible) override;
    int32 Process_RemoveVersions(const K2Vector<PMString>& names) override;
    int32 Process_RemoveAllVersions() override;
    int32 Process_SetPreferences(ITBVersionData* preferences) override;
    int32 Process_SetOutputPreferences(ITBVersionData* preferences) override;
    void Process_SetDataSourceName(const PMString& name) override;
    void Process_SetCustomScript(const PMString& script) override;
    void Process_RefreshInternalData() override;
    void Process_UpdateDSVFilter(ITBDSVFilter* filter) override;
    void SynchronizeWithLayers() override;
    const RealAGMColor& GetCommonLayerColour() const override { return fBaseLayerColour; }
    void SetCommonLayerColour(const RealAGMColor& colour) override { fBaseLayerColour = colour; }
    bool16 HasCommonLayerColour() const override { return fBaseLayerColourFound; }
    int32 CreateConfigurationsForAllVersions(const UIDRef& project) override;
    void SetCommonLayerVisible(bool16 visible) override { fBaseVisible = visible; }
    void SetVersionVisible(const PMString& name, bool16 visible) override;
    void AppendVersion(const Version& version) override { fVersions.push_back(version); }
    void Remove(const PMString& name) override;
    void EmptyVersionList() override { fVersions.clear(); }
    bool16 IsCommonLayerVisible() const override { return fBaseVisible; }
    bool16 DeleteObjects(const K2Vector<PMString>& names) override;
    ErrorCode HandleCloseDocumentEvent() override;
    ErrorCode HandleSaveDocumentEvent() override;
    bool16 IsAvailable() const override { return kTrue; }
    void SetAvailable(bool16) override {}
    void GetHeaderFieldNames(K2Vector<PMString>& names) const override;
    const K2Vector<PMString>& GetCommonFieldNames() const override { return fCommonFieldNames; }
    void SetCommonFieldNames(const K2Vector<PMString>& names) override;
    const PMString& GetVersionField() const override { return fVersionFieldName; }
    void SetVersionField(const PMString& field) override;
    const PMString& GetCommonLayerName() const override { return fBaseVersionName; }
    void SetCommonLayerName(const PMString& name) override;
    const PMString& GetPDFPreset() const override { return fPDFPresetName; }
    void SetPDFPreset(const PMString& preset) override;
    const PMString& GetOutputFolder() const override { return fOutputFolder; }
    void SetOutputFolder(const PMString& folder) override;
    const PMString& GetFileNamePattern() const override { return fFileNamePattern; }
    void SetFileNamePattern(const PMString& pattern) override;
    void SetUsePDFPreset(bool16 use) override;
    bool16 GetUsePDFPreset() const override { return fOutputFlag1; }
    bool16 GetOutputOption() const override { return fOutputFlag2; }
    void SetOutputOption(bool16 option) override;
    void ClonePreferences(ITBVersionData* source) override;
    const PMString& GetCustomScript() const override { return fCustomScript; }
    void SetCustomScript(const PMString& script) override;
    int32 CountVersionedRecords() const override { return fRecords.Length(); }
    void CopyUserAssetBank(ITBVersionData* source) override;
    void CopyFormattingRuleAssets(ITBVersionData* source) override;
    int32 CountVersions() const override { return static_cast<int32>(fVersions.size()); }
    int32 CountActive() const override;
    const Version& GetNthActive(int32 n) const override;
    Version* Get(const PMString& name) override;
    K2Vector<Version>& GetVersionList() override { return fVersions; }
    void SetVersionList(const K2Vector<Version>& versions) override { fVersions = versions; }
    void ShowHide(const PMString& name, int16 visible) override;
    bool16 AnyVisible(const K2Vector<PMString>& names) const override;
    bool16 RefreshDocument() override;
    bool16 GetVersionForRecord(ITBRecord* record, PMString& name) const override;
    int32 RedrawAllPanels() override;
    void GetVersionNames(K2Vector<PMString>& names, bool16 withoutErrorLayers) const override;
    bool16 SelectionHasSlotsWithData() override;
    bool16 GetThreadedFrames(const UIDRef& frame, UIDList& frames) override;
    bool16 GetThreadedFrames(ITextModel* story, UIDList& frames) override;
    bool16 DuplicateFrame_V2(const UIDRef& frame, UIDList& copies, UID layer, PMString* errorText) override;
    UIDList GetAllFramesInThread(const UIDRef& frame) override;
    ErrorCode ThreadTextFrames(IDataBase* db, UID first, UID second) override;
    int32 ExportAllVersions(const UIDRef& document, PMString& error) override;
    int32 ExportVersions(const UIDRef& document, const K2Vector<Version>& versions, PMString& error) override;
    bool16 DiffVersionLists(const K2Vector<PMString>& a, const K2Vector<PMString>& b, K2Vector<PMString>& onlyInA,
                            K2Vector<PMString>& onlyInB) const override;
    bool16 ActivateAndShowLayer(const PMString& layerName, bool16 hideOthers) override;
    PMString DescribeContainerAction(ContainerAction* action) override;
    ContainerAction* GetActionByName(ContainerData* container, const PMString& name) override;
    bool16 GetVersions(const UIDRef& item, K2Vector<PMString>& names) const override;
    bool16 AddRemoveVersion(const UIDRef& item, const PMString& name, int16 add) override;
    ErrorCode AutoPerformBestAction(const UIDRef& frame, PMString& errorText, int16 single) override;
    bool16 ClearVersions(const UIDRef& item) override;
    void ShowHide(const UIDRef&) override {}
    void SelectRelated(const UIDRef& frame) override;
    int32 ExecuteApplyVersionToFrame(const UIDRef& frame, const VersionSlot& slot) override;
    void SetSelectedRow(int32 row) override { fPanelValue1 = row; }
    void SetSelectedColumn(int32 column) override { fPanelValue2 = column; }
    int32 GetSelectedRow() const override { return fPanelValue1; }
    int32 GetSelectedColumn() const override { return fPanelValue2; }
    void SetSelectedVersionName(const PMString& name) override { fPanelText = name; }
    PMString GetSelectedVersionName() const override { return fPanelText; }
    bool16 isVersionSelected(const PMString& name) const override;
    bool16 CanPaginateOrMoveToPosition() override;
    bool16 GetSelectedVersionAndSlots(const UIDList& items, K2Vector<PMString>& versions,
                                      K2Vector<PMString>& slots) override;
    void SetFirstVisibleSlot(int32 slot) override { fPanelState = slot; }
    int32 GetFirstVisibleSlot() const override { return fPanelState; }
    bool16 GetRelink(const PMString& version, const PMString& project, PMString& key, const PMString& field) override;
    bool16 CanRelink(const PMString& version, const PMString& project, const PMString& key,
                     const PMString& field) override;
    bool16 CanVersionFrame(const UIDRef& frame, const PMString& version) override;
    void UnionVersionLists(const K2Vector<PMString>& a, const K2Vector<PMString>& b,
                           K2Vector<PMString>& out) const override;
    bool16 GetRequiredVersions(const PMString& project, const PMString& key, const PMString& field,
                               K2Vector<PMString>& out, bool16& allSame) override;
    bool16 GetLegalVersionsForFrame(const UIDRef& frame, K2Vector<PMString>& out, bool16& allSame,
                                    bool16& allAgree) override;
    void GetListOfDeletableVersions(const UIDRef& view, K2Vector<PMString>& out) override;
    void SetSelectedVersions(const PMString& name, bool16 replace, bool16 select) override;
    const K2Vector<PMString>& GetSelectedVersions() const override { return fSelectedVersions; }
    void ClearSelectedVersions() override { fSelectedVersions.clear(); }
    void RemoveSelectedVersion(const PMString& name) override;
    bool16 SelectSlotFrames(const VersionSlot& slot) override;
    void HideAllVersions() override;
    bool16 SelectSplineItems(const UIDList& items) override;
    int32 ApplyVersionToFrame(const UIDRef& frame, const VersionSlot& slot) override;
    int32 ApplyVersionToFrames(const UIDList& frames, const VersionSlot& slot) override;
    bool16 SelectionHasOverrides() override;
    int32 RemoveOverridesFromSelection() override;
    bool16 HandleImagePreviewDeleteAddIcon(ContainerData* container) override;
    const K2Vector<PMString>& GetSlotNames() const override { return fSlotNames; }
    bool16 IsSlotPopulated(const VersionSlot& slot) override;
    int32 GetSlotError2(const PMString& version, const PMString& slotName, int32& memberCount,
                        K2Vector<int32>& positions, bool16& hasCreate, bool16& allCreate, int32& createCount,
                        bool16& hasOverride) override;
    bool16 IsSlotSelected(const PMString& slot) const override;
    const K2Vector<PMString>& GetSelectedSlots() const override { return fSelectedSlots; }
    void SelectSlot(const PMString& slot) override;
    void DeselectSlot(const PMString& slot) override;
    bool16 HasSlotAndVersionSelection() const override;
    int32 CountSelectedSlots() const override { return static_cast<int32>(fSelectedSlots.size()); }
    bool16 ContainsSelectedSlot(const PMString& slot) const override { return IsSlotSelected(slot); }
    void ToggleSlotSelection(const PMString& slot) override;
    void SetSelectedSlots(const K2Vector<PMString>& slots) override;
    void ClearSelectedSlots() override { fSelectedSlots.clear(); }
    bool16 AnySelectedSlotPopulated(const PMString& version) override;
    void GetPopulatedSlots(const PMString& version, K2Vector<PMString>& slots) override;
    bool16 GetSlotInfo(const VersionSlot& slot, TBRefCountedList<ITBRecord>& records,
                       TBRefCountedList<VersionedInstance>& instances) override;
    bool16 GetSlotRecords(const VersionSlot& slot, TBRefCountedList<ITBRecord>& records) override;
    void GetFramesOccupyingSlot(const VersionSlot& slot, UIDList& frames, bool16 withThreads) override;
    void SetSelectedVersionList(const K2Vector<PMString>& versions) override { fSelectedVersions = versions; }
    bool16 GetPartOfSlotName(const PMString& slotName, const PMString& field, PMString& part) override;
    bool16 MoveSlot(const PMString& version, const PMString& fromSlot, const PMString& toSlot,
                    PMString& errorText) override;
    bool16 MoveSlotInAllVersions(const PMString& fromSlot, const PMString& toSlot, PMString& errorText) override;
    bool16 CanMoveSlots() override;
    ErrorCode PaginateSlots(PMString& errorText) override;
    ErrorCode RepositionPopulatedSlots(PMString& errorText) override;
    bool16 CreateTextFrameForSlot(const VersionSlot& slot) override;
    bool16 RegisterInstanceInContainer(TBVersionedInstance* instance) override;
    TBContainerData* FindContainer(const UIDRef& frame) override;
    void GetContainersForSlot(const VersionSlot& slot, K2Vector<ContainerData*>& containers,
                              bool16* hasOverride) override;
    // The same with the model's own containers.
    void GetSlotContainers(const VersionSlot& slot, K2Vector<TBContainerData*>& containers, bool16* hasOverride);
    // Every container handed out through the interface is one of the model's own.
    static TBContainerData* Own(ContainerData* container) { return static_cast<TBContainerData*>(container); }
    bool16 DoContainerAction(ContainerData* container, ContainerAction* action, int16 refresh) override;
    bool16 DoContainerActions(ContainerData* container, int16 refresh) override;
    TBUIImageCache* GetContainerPreview(ContainerData* container) override;
    void MakeContainerSelection(ContainerData* container) override;
    bool16 IsErrorOnAnyInstanceOf(ContainerData* container) override;
    bool16 DuplicateToVersion(const UIDRef& frame, const VersionSlot& slot, UIDRef& copy, PMString& errorText) override;
    bool16 AddFormattingRuleInstances(const UIDRef&, const PMString&, TBVersionedInstance*) override { return kFalse; }
    VersionedFieldFamilyMember* Find(const PMString& key, const PMString& field, bool16 create) override;
    void RefreshErrors() override;
    bool16 _GetKeyForVersionOfRecord(ITBProject* project, ITBRecord* record, const PMString& version,
                                     PMString& key) override;
    void ReflectSelectionToDSV() override {}
    ITBDSV* QueryTempDSV(bool16 build, const K2Vector<PMString>* versions, const K2Vector<PMString>* slots,
                         int32 want) override;
    ITBProductGroupWrapper* QueryWrapper(const VersionSlot& slot) override;
    ITBDSVFilter* GetDSVFilter() const override { return fDSVFilter; }
    void SetDSVFilter(const ITBDSVFilter* filter) override;
    ITBDSVFilter* NewITBDSVFilter() override;
    bool16 Export(const IDFile& file, K2Vector<PMString>& settings, K2Vector<PMString>& groups,
                  K2Vector<PMString>& fields) override;
    bool16 Import(const IDFile& file, K2Vector<PMString>& settings, K2Vector<PMString>& groups,
                  K2Vector<PMString>& fields, PMString* errorMessage) override;
    VersionRecord* FindVersionRecord(ITBRecord* record) override;
    int32 GetVSlotMemberIndex(VersionRecord* record) override;
    const K2Vector<PMString>& GetIgnoredVersions() const override { return fIgnoredVersions; }
    void SetIgnoredVersions(const K2Vector<PMString>& versions) override;
    void IgnoreVersion(const PMString& version) override;
    bool16 IsVersionIgnored(const PMString& version) const override;
    ErrorCode Process_IgnoreThisVersion(const PMString& version) override;
    ErrorCode HandleLibraryDrag(const UIDList& items, ITBProductGroupWrapper* wrapper) override;
    ErrorCode HandleFormattingRuleDrag(const UIDRef& rule, ITBProductGroupWrapper* wrapper) override;
    int32 GetSortDirection() const override { return fSortDirection; }
    void SetSortDirection(int32 direction) override;
    void ChangeSortDirection() override;
    void ResetSortDirection() override { fSortDirection = 0; }
    void RemoveDuplicates(K2Vector<PMString>& names) override;
    void RemoveErrorOnlyLayers() override;
    Version& ForceGet(const PMString& name) override;
    Version& GetNthVersion(int32 index) override;

    // Not on the interface.
    // Layers: false when done, true when making a layer failed.
    bool16 CreateCommonLayer(const UIDRef& document);
    bool16 CreateLayersForAllVersions(const UIDRef& document);
    bool16 CopyThreadedFrames(const UIDRef& frame, UIDList& copies, UID layer);
    // The multi-column text item inside the frame; kInvalidUID without graphic frame data.
    static UID GetTextContentUID(const UIDRef& frame);
    // The document's page items that lie directly on a spread layer, once each.
    void GetUserSelectableItems(const UIDRef& document, UIDList& items) const;
    int32 Process_SetSortDirection(int32 direction);
    // Case-insensitive lookups in name lists.
    static int32 FindVersionInList(const PMString& name, const K2Vector<PMString>& list);
    static void RemoveThisVersion(const PMString& name, K2Vector<PMString>& list);
    static void RemoveTheseVersionsFromHere(const K2Vector<PMString>& these, K2Vector<PMString>& here);

    // PDF output: the file name of the version's PDF (one file inside the output folder),
    // the named preset's settings copied into `prefs` (kept without such a preset; always
    // true), and the document as shown now written as the PDF `fileName` of the output
    // folder: 0, else TBError.
    PMString GetFileName(const UIDRef& document, const Version& version) const;
    bool16 GetExportPrefs(const PMString& presetName, IPDFExportPrefs* prefs) const;
    int32 SavePDF(const PMString& fileName, const UIDRef& document, PMString& error);

    // A group entry of the settings file's list: parameters each followed by the separator.
    // GetParameter empties `value`, then copies the n-th (from 1) when there is one.
    static bool16 GetParameter(const PMString& entry, PMString& value, int32 n);
    static void AddParameter(PMString& entry, const PMString& value);
    // Slots. The slot name of a record (throws TBError: a missing field, a page or position
    // that is not a number); the entry of the record's slot and version (nil for a record
    // outside the filter); the entries of the data in refresh order.
    void ComputeAndValidateSlotForRecordWithThrow(ITBRecord* record, PMString& slotName) const;
    VersionSlotRecords* FindOrCreateSlotEntry(VersionRecord* versionRecord);
    VersionSlotRecords* FindOrCreateSlotEntry(VersionRecord* versionRecord, const std::string& entryKey);
    void SortUniqueSlotNames();
    // Slot names in order: those that give a page and a position by page, then position, the
    // others after them by their text without letter case (a strict order on any list);
    // equal ones keep their order. SlotSortProc: whether `a` sorts before `b`.
    void SortSlots(K2Vector<PMString>& names);
    bool16 SlotSortProc(const PMString& a, const PMString& b);
    // The items of a slot name a field may name (frame-based: page 0, position 1; field-based:
    // each place of the field among the common fields).
    std::vector<int32> SlotFieldPlaces(const PMString& field) const;
    VersionSlotRecords* FindVersionSlotRecords(const VersionSlot& slot) const;
    const TBRefCountedList<VersionSlotRecords>& GetSlotEntries() const { return fSlotRecords; }
    // The in-filter version records whose slot equals the record's, in refresh order.
    void GetVRecordsInFamily(VersionRecord* record, std::vector<VersionRecord*>& out) const;
    const TBRefCountedList<VersionRecord>& GetAllVersionRecords() const { return fAllVersionRecords; }
    // Links to the open data source of that name; false (and nothing linked) when it cannot.
    bool16 CreateLiveLinkToDataSource(const PMString& name, bool16 throwOnError);
    ITBProject* GetLinkedProject() const { return fLinkedProject; }
    // Families: the record of a key among the version records, the member of a record and
    // field (made when none), a new family of the key's record (nil when it cannot be made:
    // the reason is shown once per refresh and kept as the data error).
    ITBRecord* FindRecordByKey(const PMString& key) const;
    VersionedFieldFamilyMember* FindFamilyMember(ITBRecord* record, const PMString& field);
    VersionedFieldFamilyMember* NewVersionedFieldFamily(const PMString& key, const PMString& field, int32 memberIndex);
    bool16 DetermineOptimumVersionForFamilyMember(VersionedFieldFamily& family, VersionedFieldFamilyMember& member,
                                                  PMString& version);
    const TBRefCountedList<VersionedFieldFamily>& GetFieldFamilies() const { return fFieldFamilies; }
    // Containers. A frame's top-level item (a direct child of a spread layer, or the item
    // itself), the one of a story's first frame (null without frames), whether an item lies
    // directly on a spread layer; a slot-tagged frame registered as a container; the list
    // emptied, every member's instances emptied; the containers given their actions.
    static UIDRef GetTopLevelItem(const UIDRef& item);
    UIDRef GetTopLevelFrameOfStory(ITextModel* story);
    static bool16 IsFrameChildOfSpread(const UIDRef& item);
    void RegisterScriptLabelContainer(const UIDRef& frame);
    void AppendContainer(TBContainerData* container);
    void ClearContainers();
    void ClearAllInstances();
    void RemoveContainer(TBContainerData* container);
    // The bank's formatting-rule assets brought in line with the document's rules (one
    // command when any changed): 0; failures throw TBError, nothing kept, placement errors
    // also in `errorText`.
    int32 SynchronizeFormattingRules(PMString& errorText);
    void AssingActionsToAllContainers();
    // Every container's instance layers given a version entry; a new entry for a layer that
    // only carries instances (not shown, active, an error layer).
    void AddErrorLayers();
    void AddErrorVersion(const PMString& name);
    // Placeholders (frame-based versioning, with the pagination module): made from the bank
    // for every slot and version whose banked frames should come back; found by identity.
    void CreatePlaceHolderData();
    void RepositionPlaceHoldersBasedOnGrouping();
    bool16 AssembleGroupLayer(PlaceHolderContainerData& placeholder);
    // The asset copied as the slot's base asset onto its page's spread, its top-left corner
    // on the slot's master location, else the product's given position, else (0, 0): 0 (also
    // for a slot naming no page and position), 1 no such page, 2 its spread not found.
    // Throws TBError for given position fields that cannot be read.
    int32 StoreLibraryAssetToBase(ITBProductGroupWrapper* wrapper, const VersionSlot& slot,
                                  VersionFrameCollectionPtr asset);
    // Master assets. An item's slot position (1 to 65536; furniture has none); the items of
    // the master chain of the page numbered so standing at the position, with the master
    // page each was found on and the document page (lists appended to, frames reset); the
    // same for every page of that page's spread (the count of frames found); a slot's master frames (false
    // when its name gives no page and position); the slot's place on its page as its master
    // frames show there; the slot's master frames banked as its base asset (empty: none);
    // every slot's, under a cancellable bar (false when cancelled).
    bool16 GetPositionIndex(const UIDRef& item, int32& position) const;
    int32 GetFramesOnTheMasterPage(int32 pageNumber, int32 position, UIDList& frames, K2Vector<UID>& masterPages,
                                   K2Vector<UID>& pages);
    int32 GetFramesOnTheMasterSpread(int32 pageNumber, int32 position, UIDList& frames, K2Vector<UID>& masterPages,
                                     K2Vector<UID>& pages);
    // The master frames at `position` behind one document page (appended to frames).
    void AppendFramesOnTheMasterOfPage(UID page, int32 position, UIDList& frames, K2Vector<UID>& masterPages,
                                       K2Vector<UID>& pages);
    bool16 GetMasterPageFrames(const VersionSlot& slot, UIDList& frames, K2Vector<UID>& pages);
    bool16 GetSlotPositionPasteboardBoundsForPageOrSpread(const VersionSlot& slot, PMRect& rect, UID& spread);
    VersionFrameCollectionPtr StoreMasterPageAsset(const VersionSlot& slot);
    bool16 CreateMasterPageTemplateAssets();
    // The page a page number names, as GetPageUID gives it, from the index of a run over
    // every slot when one is built (the pages do not change while it lasts).
    UID GetPageUIDOfRun(int32 pageNumber);
    // The point the product's position fields give on the slot's page, when positions are
    // enabled; the fields' values in points (empty: 0). Failures throw TBError.
    bool16 GetGivenPosition_throw(const VersionSlot& slot, ITBProductGroupWrapper* wrapper, PMPoint& point);
    bool16 GetXYPosition_throw(ITBProductGroupWrapper* wrapper, PMReal& x, PMReal& y) const;
    // The slot's master items that its base asset holds, overridden onto their pages.
    void OverrideMasterPageSlotItems(const VersionSlot& slot);
    void CreatePlaceHolderContainersForAsset(const VersionSlot& slot, VersionFrameCollectionPtr collection,
                                             ITBProductGroupWrapper* wrapper);
    void CreatePlaceHolderFrameFromBankedFrame(VersionFrameCollectionPtr collection, const VersionSlot& slot,
                                               VersionFramePtr frame, ITBProductGroupWrapper* wrapper);
    void RemovePlaceHolderFrame(const VersionFrameReinstatorPtr& reinstator);
    bool16 EvaluateFrameReinstatorForHere(const VersionFrameID& id, VersionFrameReinstatorPtr& out);
    PlaceHolderContainerData* FindPlaceHolder(const VersionFrameID& id) const;
    bool16 DoesPlaceHolderExistHere(const VersionFrameID& id) const;
    void CollectActivePlaceholders(const PMString& name, int32 position, const PMString& slotName,
                                   std::vector<PlaceHolderContainerData*>& out) const;
    bool16 DoesContainerExistHere(const VersionFrameID& id) const;
    // The wrapper of a slot that has records (one reference), else nil.
    ITBProductGroupWrapper* QuerySlotWrapper(const VersionSlot& slot);
    // Slots and pages. A slot name's page and position (-1 and false when either part is
    // missing or not a number); the position in the page list of the page that the section
    // numbering gives that number (-1: none); that page, else the page at that position from
    // 1; the master of that name applied to the page at a position from 1 by the pagination
    // module (false without it); every populated page given the master its first slot's first
    // record names in the master field.
    bool16 GetPageAndPositionIndexForSlot(const PMString& slotName, int32& page, int32& position, PMString* pageText,
                                          PMString* positionText);
    int32 ConvertPageIndexToActualPageIndex(int32 pageNumber);
    UID GetPageUID(int32 pageNumber);
    bool16 ApplyMasterToPage(int32 pagePosition, const PMString& masterName);
    bool16 ApplyMasters();
    // The pagination module's helper while a refresh runs; nil otherwise or without the module.
    static ITBPaginationHelper* GetPaginationHelper();
    // Installs the helper of a run (nil: none) for GetPaginationHelper.
    static void SetPaginationHelper(ITBPaginationHelper* helper);

    // Slot moves and slot pagination. A move writes the position field of the records it
    // moves through `writes`, which takes them back unless the whole operation succeeds (the
    // data source is not part of the document's undo).
    bool16 MoveSlotRecording(const VersionSlot& from, const VersionSlot& to, PMString& errorText,
                             VersionSlotFieldWrites& writes);
    bool16 MoveSlot_FrameBased(const VersionSlot& from, const VersionSlot& to, PMString& errorText,
                               VersionSlotFieldWrites& writes);
    bool16 MorphFormattingRule(const UIDRef& frame, WideString& ruleName);
    ErrorCode PaginateSlots(const K2Vector<PMString>& versions, const K2Vector<PMString>& slots, PMString& errorText);
    ErrorCode RepositionPopulatedSlots(const K2Vector<PMString>& versions, const K2Vector<PMString>& slots,
                                       PMString& errorText);
    void AutoVersionSelectedSlots(const K2Vector<PMString>& versions, bool16& failed);
    bool16 CanAutoVersionSelectedSlots(const K2Vector<PMString>& versions);
    // The versions the panel's operations work on: the selected ones, else every version.
    K2Vector<PMString> VersionsToWorkOn() const;
    // Related selection: one data link of a page item, the links of an item's field markers
    // (appended, once per marker), whether two link lists hold records that agree on every
    // common field.
    struct TBLink {
        PMString fDataSourceName;
        PMString fRecordKey;
        PMString fFieldName;
    };
    void GetTBLinks(const UIDRef& item, K2Vector<TBLink>& links);
    bool16 SomeLinksMatch(const K2Vector<TBLink>& links1, const K2Vector<TBLink>& links2);

    // Slot locations. The slot's placeholders (appended, exact names); the union of the
    // banked frames of its placeholders on the spread of the first one, with that spread
    // (false: none, or the spread is gone).
    void CollectPlaceholders(const VersionSlot& slot, std::vector<PlaceHolderContainerData*>& out) const;
    bool16 ComputeVersionSlotBounds(const VersionSlot& slot, UID& spread, PMRect& rect) const;
    // Overrides. One modify command of the user asset bank, the change made on its copy of
    // this bank (false, nothing changed, when the command cannot be made or fails); a
    // container's override frame removed from the bank (a placed one deleted too) and the
    // model rebuilt (false for a container that is no override); an identity noted as
    // deleted or no longer; the reinstator of the placeholder of an identity (empty: none);
    // the placed container of an identity (nil: none); whether a slot has override or deleted
    // placeholders; the placeholder of an identity placed again (false after the alert of a
    // failure).
    // A page item deleted by one command: false (the host's error reset) when it failed.
    static bool16 DeletePageItem(const UIDRef& item);
    bool16 ModifyUserAssetBank(const std::function<void(VersionFrameCollectionBank&)>& change);
    bool16 ExecuteRemoveOverrideCmd(TBContainerData* container);
    bool16 ExecuteAddEmptyOverrideCmd(const VersionFrameID& id);
    bool16 ExecuteRemoveEmptyOverrideCmd(const VersionFrameID& id);
    bool16 IsEmptyOverride(const VersionFrameID& id) const;
    VersionFrameReinstatorPtr GetReinstator(const VersionFrameID& id) const;
    TBContainerData* FindContainerByID(const VersionFrameID& id) const;
    bool16 SlotHasOverrides(const VersionSlot& slot);
    bool16 ReinstateAfterIcon(const VersionFrameID& id);

    // Library drops: frames moved by an offset, onto the slot's master location (its spread
    // index too), onto the place of a placed container of the same identity that is none of
    // the dropped items (true when any moved).
    void OffsetFrames(const std::vector<VersionFramePtr>& frames, const PMReal& dx, const PMReal& dy);
    void RepositionDraggedAssetToMasterPosition(const std::vector<VersionFramePtr>& frames, const VersionSlot& slot);
    bool16 RepositionFramesBasedOnExistFramePositions(const std::vector<VersionFramePtr>& frames,
                                                      const VersionSlot& slot, const UIDList& dropped);

    VersionFrameCollectionBank& GetAssetBank() { return fAssetBank; }
    const VersionFrameCollectionBank& GetAssetBank() const { return fAssetBank; }

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    ErrorCode RunScriptEvent(const char* eventName);
    void ReadLeastForm(IPMStream* stream, int16 schema);
    // Writes the frames' versions of a first-form document into their version labels.
    void ApplyPendingLabels();
    void EmptyInternalData();
    void FullRefresh();
    void SortVersions();
    void IndexVersionRecord(VersionRecord* versionRecord);
    void ReportFamilyError(const PMString& message);
    void DropTempDSV();
    UIDRef GetDocumentRef() const;
    // The command's boss ready to be filled: item list = this data, the kind set. Nil (and
    // nothing changes) when the command or one of its interfaces is missing.
    ICommand* NewModifyCommand(int32 kind, ITBVersionData** payload) const;
    int32 Issue(int32 kind, const std::function<void(ITBVersionData*)>& fill);
    void SortSelectedSlots();
    // Marks the data changed and stores, only when the value differs.
    template <class T>
    void SetIfDifferent(T& field, const T& value);

    int32 fMorphOption = kMorphCreateNew;
    int32 fVersioningMethod = kFieldBased;
    int32 fPanelState = 0;
    bool16 fHasError = kFalse;
    PMString fErrorMessage;
    bool16 fDataLoaded = kFalse;
    PMString fDataSourceName;
    K2Vector<Version> fVersions;
    bool16 fBaseVisible = kTrue;
    K2Vector<PMString> fCommonFieldNames;
    std::vector<std::string> fCommonFieldNamesUTF8;
    PMString fVersionFieldName;
    bool16 fOutputFlag1 = kTrue;
    PMString fFileNamePattern;
    PMString fPDFPresetName;
    bool16 fOutputFlag2 = kFalse;
    PMString fOutputFolder;
    int32 fReserved = 0;
    RealAGMColor fBaseLayerColour;
    bool16 fBaseLayerColourFound = kFalse;
    PMString fBaseVersionName;
    int32 fPanelValue1 = 0;
    int32 fPanelValue2 = 0;
    PMString fPanelText;
    K2Vector<PMString> fSelectedVersions;
    TBRefCountedList<ITBRecord> fRecords;
    TBRefCountedList<TBContainerData> fContainers;
    TBRefCountedList<VersionRecord> fAllVersionRecords;
    TBRefCountedList<VersionRecord> fVersionRecords;
    K2Vector<PMString> fSlotNames;
    K2Vector<PMString> fSelectedSlots;
    ITBDSVFilter* fDSVFilter = nullptr;
    K2Vector<PMString> fIgnoredVersions;
    PMString fCustomScript;
    PMString fLastRelinkKey;
    VersionFrameCollectionBank fAssetBank;
    bool16 fEnableCommonLayer = kFalse;
    PMString fAssetPath;
    PMString fPageField;
    PMString fAssetField;
    PMString fPositionField;
    VersionGroupList fVersionGroups;
    bool16 fPaginate = kTrue;
    bool16 fVersionEntireSlot = kFalse;
    bool16 fEnablePosition = kFalse;
    PMString fPositionXField;
    PMString fPositionYField;
    PMString fMasterField;
    int32 fSortDirection = 0;
    // The internal data's slot entries and the indexes the refresh keeps beside its lists.
    TBRefCountedList<VersionSlotRecords> fSlotRecords;
    TBRefCountedList<VersionSlotRecords> fDroppedSlotEntries;
    std::unordered_map<std::string, VersionSlotRecords*> fSlotEntryIndex;
    std::unordered_set<std::string> fSlotNameSet;
    bool fSlotNamesSorted = true;
    std::unordered_map<const ITBRecord*, VersionRecord*> fVersionRecordOf;
    std::unordered_map<std::string, std::vector<VersionRecord*>> fSlotFamilies;
    std::unordered_map<std::string, int32> fMembersSoFar;
    ITBProject* fLinkedProject = nullptr;
    ITBDSV* fTempDSV = nullptr;
    TBRefCountedList<VersionedFieldFamily> fFieldFamilies;
    std::unordered_map<std::string, VersionedFieldFamilyMember*> fMemberOf;
    std::unordered_map<std::string, ITBRecord*> fRecordByKey;
    std::unordered_map<const ITBRecord*, std::vector<VersionedFieldFamilyMember*>> fMembersOfRecord;
    // The real containers by their frame's UID (one document: one database).
    std::unordered_map<uint32, TBContainerData*> fContainerOf;
    bool fFamilyErrorReported = false;
    bool fRefreshing = false;
    bool fRefusedDuringRefresh = false;
    // A first-form document's frames and their versions, until they are labels.
    std::map<UID, std::vector<PMString>> fPendingLabels;
    // Page numbers to pages while CreateMasterPageTemplateAssets runs (nil otherwise).
    const std::unordered_map<int32, UID>* fRunPageIndex = nullptr;
};
