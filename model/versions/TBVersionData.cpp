/*
 * Holds a document's versioning settings and the working data derived from them, and turns
 * requested changes into commands. The settings travel through ReadWrite and their setters mark
 * the object dirty; the version list, records, slots and containers are derived and are emptied by
 * EmptyInternalData. LoadDataIfNeeded loads that derived data on first need. The Process_ and
 * Execute methods mostly put the new values into a payload object carried by a command and process
 * it, rather than writing the members here. Versions meet the page in two ways: as document layers
 * of the same name, and as a comma-separated script label on top-level page items. Labels read
 * from the oldest stored form wait in fPendingLabels, so methods that change labels call
 * ApplyPendingLabels first.
 */
#include "TBVersionData.h"

#include "ITBCommands.h"
#include "ITBDSVFilter.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBLayoutUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBGraphicUtils.h"
#include "TBID.h"
#include "TBStringUtils.h"
#include "TBVersionFamilies.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "database/IDataBase.h"
#include "drawing/StringUtils.h"
#include "layout/IDocument.h"
#include "layout/IDocumentLayer.h"
#include "layout/IFrameList.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ISpreadLayer.h"
#include "layout/ISpreadList.h"
#include "layout/LayerCommandUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"
#include "scripting/ISetScriptLabelCmdData.h"
#include "scripting/ScriptingIDs.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/ITextUtils.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <unordered_set>

REGISTER_PERSISTENT_IMPLEMENTATION(TBVersionData, kTBVersionDataImpl)

namespace {

// The answer when something needed to start the work is missing, such as the command, the layer
// list, the layer, the project or the subject; nothing has been changed at that point.
constexpr ErrorCode kStepMissing = 2;
// The page item's script label that holds its version label.
constexpr const char* kVersionLabelKey = "TBVersionData";

// For text that must stay exactly as written, such as label keys, keywords and script event names:
// a lookup in the string tables could change it and the comparison would then fail.
PMString Fixed(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// The open project of that name (one reference), or nil.
ITBProject* QueryProject(const PMString& name)
{
    if (name.IsEmpty()) return nullptr;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    return manager ? manager->QueryProjectByName(name, 0) : nullptr;
}

// The document layer of that name in the list, or nil (one reference).
IDocumentLayer* QueryLayer(IDataBase* db, ILayerList* layers, const PMString& name)
{
    for (int32 i = 0; i < layers->GetLayerCount(); ++i) {
        InterfacePtr<IDocumentLayer> layer(db, layers->GetNthLayerUID(i), IID_IDOCUMENTLAYER);
        // The reference passes to the caller, who has to hold it in an InterfacePtr. The name is
        // compared with plain equality here, not through MatchesVersion as the version list does.
        if (layer && layer->GetName() == name) return layer.forget();
    }
    return nullptr;
}

// An item without a script label interface gives the same empty text as an unlabelled one, so
// callers see no entries in both cases.
PMString GetLabel(const UIDRef& item)
{
    InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL);
    return label ? label->GetTag(Fixed(kVersionLabelKey)) : PMString();
}

// The whole entries of a label ("DE,FR," holds DE and FR).
std::vector<PMString> EntriesOf(const PMString& label)
{
    std::vector<PMString> entries;
    const std::string text = label.GetUTF8String();
    size_t start = 0;
    // With "DE,FR," the first comma at 2 gives DE and start 3, the next at 5 gives FR and start 6,
    // which is the size, so the closing comma adds no empty entry. "DE,FR" without it gives the
    // same two. An empty text gives none.
    while (start < text.size()) {
        const size_t comma = text.find(',', start);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        entries.emplace_back(text.substr(start, end - start).c_str(), PMString::kDontTranslateDuringCall);
        start = end + 1;
    }
    return entries;
}

// The counterpart of EntriesOf: a comma closes every entry, the last one too, so DE and FR become
// "DE,FR,". An empty list gives the empty text, which is how a label with its last version taken
// out ends up.
PMString LabelOf(const std::vector<PMString>& entries)
{
    std::string text;
    for (const PMString& entry : entries) text += entry.GetUTF8String() + ",";
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// The first name must have gone through Lowered already; the callers do that once before their
// loop instead of once per entry.
bool16 MatchesVersion(const PMString& lowered, const PMString& name)
{
    return TBStringUtils::CompareFieldName_FirstIsLowerCase(lowered, name);
}

PMString Lowered(const PMString& name)
{
    // ToLower changes the string in place, hence the copy.
    PMString lowered(name);
    lowered.ToLower();
    return lowered;
}

}  // namespace

TBVersionData::TBVersionData(IPMUnknown* boss)
    : CPMUnknown<ITBVersionData>(boss),
      fFileNamePattern(Fixed("[DOCUMENT]-[VERSION]")),
      fBaseVersionName("0x53500kTBVersionsCommonTextKey")
{
    // The name starts as a string table key. It is translated once, here, and then marked as not
    // translatable, because from now on it is plain data: a layer name that is compared, stored
    // and edited by the user.
    fBaseVersionName.Translate();
    fBaseVersionName.SetTranslatable(kFalse);
    // The object comes with a reference that the destructor gives back. Creation can fail, so
    // SetDSVFilter and ReadWrite both allow for a null filter.
    fDSVFilter = static_cast<ITBDSVFilter*>(::CreateObject(kTBDSVFilterBoss, IID_ITBDSVFILTER));
}

TBVersionData::~TBVersionData()
{
    if (fDSVFilter) fDSVFilter->Release();
    EmptyInternalData();
    DropTempDSV();
    if (fLinkedProject) fLinkedProject->Release();
}

// ---- Settings

namespace {

}  // namespace

template <class T>
void TBVersionData::SetIfDifferent(T& field, const T& value)
{
    // An equal value leaves the object undirtied, so setting a preference to what it already is
    // does not count as a change to the document.
    if (field == value) return;
    // PreDirty has to come before the write: it lets the database keep the earlier state for undo,
    // and a value written first would already have replaced it.
    PreDirty();
    field = value;
}

bool16 TBVersionData::IsVersioned() const
{
    return !fDataSourceName.IsEmpty() && !fVersionFieldName.IsEmpty() ? kTrue : kFalse;
}

bool16 TBVersionData::GetDataError(PMString* message) const
{
    if (message) *message = fErrorMessage;
    return fHasError;
}

void TBVersionData::SetVersionGroups(const VersionGroupList& groups)
{
    PreDirty();
    // Copies the list of shared pointers, not the groups: the caller and this object hold the same
    // groups afterwards. A change made through one of those pointers shows up here without
    // PreDirty.
    fVersionGroups = groups;
}

void TBVersionData::GetVersionGroupsCopy(VersionGroupList& out) const
{
    // Makes new groups, so the receiver can edit them without touching the stored ones. The groups
    // are appended; what `out` held before stays.
    for (const auto& group : fVersionGroups) out.push_back(std::make_shared<VersionGroup>(*group));
}

void TBVersionData::SetMasterField(const PMString& field)
{
    SetIfDifferent(fMasterField, field);
}

void TBVersionData::SetPageField(const PMString& field)
{
    PreDirty();
    fPageField = field;
}

void TBVersionData::SetAssetField(const PMString& field)
{
    PreDirty();
    fAssetField = field;
}

void TBVersionData::SetPositionField(const PMString& field)
{
    PreDirty();
    fPositionField = field;
}

void TBVersionData::SetAssetPath(const PMString& path)
{
    PreDirty();
    fAssetPath = path;
}

void TBVersionData::SetPaginate(bool16 paginate)
{
    PreDirty();
    fPaginate = paginate;
}

void TBVersionData::SetEnablePosition(bool16 enable)
{
    SetIfDifferent(fEnablePosition, enable);
}
void TBVersionData::SetPositionX(const PMString& field)
{
    SetIfDifferent(fPositionXField, field);
}
void TBVersionData::SetPositionY(const PMString& field)
{
    SetIfDifferent(fPositionYField, field);
}
void TBVersionData::SetDataSourceName(const PMString& name)
{
    SetIfDifferent(fDataSourceName, name);
}
void TBVersionData::SetVersionField(const PMString& field)
{
    SetIfDifferent(fVersionFieldName, field);
}
void TBVersionData::SetCommonLayerName(const PMString& name)
{
    SetIfDifferent(fBaseVersionName, name);
}
void TBVersionData::SetPDFPreset(const PMString& preset)
{
    SetIfDifferent(fPDFPresetName, preset);
}
void TBVersionData::SetOutputFolder(const PMString& folder)
{
    SetIfDifferent(fOutputFolder, folder);
}
void TBVersionData::SetFileNamePattern(const PMString& pattern)
{
    SetIfDifferent(fFileNamePattern, pattern);
}
void TBVersionData::SetUsePDFPreset(bool16 use)
{
    SetIfDifferent(fOutputFlag1, use);
}
void TBVersionData::SetOutputOption(bool16 option)
{
    SetIfDifferent(fOutputFlag2, option);
}
void TBVersionData::SetCustomScript(const PMString& script)
{
    SetIfDifferent(fCustomScript, script);
}

bool16 TBVersionData::IsCommonLayerEnabled() const
{
    // The stored switch counts only outside field-based versioning. Under field-based versioning
    // the answer is true even with the switch off.
    return fVersioningMethod == kFieldBased ? kTrue : fEnableCommonLayer;
}

namespace {

// The keyword's value in the table, or -1; the empty text counts as "DEFAULT".
int32 KeywordValue(const PMString& keyword, std::initializer_list<std::pair<const char*, int32>> table)
{
    PMString word(keyword);
    word.StripWhiteSpace();
    // An empty or blank keyword is looked up like the word DEFAULT, so the table has to list that
    // word for it to be accepted. The comparison below ignores case: "copy" finds Copy.
    if (word.IsEmpty()) word = Fixed("DEFAULT");
    for (const auto& [text, value] : table)
        if (word.Compare(kFalse, Fixed(text)) == 0) return value;
    return -1;
}

}  // namespace

bool16 TBVersionData::SetMorphOptionFromString(const PMString& keyword)
{
    // The empty text and "CreateNew" both give 2, "Copy" gives 0. An unknown word gives -1, and
    // then the option keeps its value and the answer is false.
    const int32 value = KeywordValue(keyword, {{"DEFAULT", 2}, {"Copy", 0}, {"AdaptToPosition", 1}, {"CreateNew", 2}});
    if (value < 0) return kFalse;
    fMorphOption = value;
    return kTrue;
}

bool16 TBVersionData::SetVersioningMethodFromString(const PMString& keyword)
{
    const int32 value = KeywordValue(keyword, {{"DEFAULT", 0}, {"FrameBased", 0}, {"FieldBased", 1}});
    if (value < 0) return kFalse;
    fVersioningMethod = value;
    return kTrue;
}

void TBVersionData::GetHeaderFieldNames(K2Vector<PMString>& names) const
{
    names.clear();
    // Frame-based versioning answers two names, page then position, and either can be empty when
    // not set; otherwise the configured common fields are the answer.
    if (IsFrameBased()) {
        names.push_back(fPageField);
        names.push_back(fPositionField);
    } else {
        names = fCommonFieldNames;
    }
}

void TBVersionData::SetCommonFieldNames(const K2Vector<PMString>& names)
{
    PreDirty();
    fCommonFieldNames = names;
    // A UTF-8 copy of the names in the same order, so entry i of one list belongs to entry i of
    // the other. ReadWrite rebuilds it in the same way; whatever changes fCommonFieldNames has to
    // keep the two in step.
    fCommonFieldNamesUTF8.clear();
    for (const PMString& name : fCommonFieldNames) fCommonFieldNamesUTF8.push_back(name.GetUTF8String());
}

void TBVersionData::ClonePreferences(ITBVersionData* source)
{
    // Not everything is cloned: the data source name, the page, position and asset fields, the
    // asset path, the pagination and entire-slot switches, the version groups, the filter, the
    // asset bank and the sort direction stay as they are here. Most of these have commands of
    // their own. A new preference needs a line below, or Process_SetPreferences will not carry it.
    if (!source || source == this) return;
    SetCommonFieldNames(source->GetCommonFieldNames());
    SetVersionField(source->GetVersionField());
    SetUsePDFPreset(source->GetUsePDFPreset());
    SetPDFPreset(source->GetPDFPreset());
    SetOutputOption(source->GetOutputOption());
    SetOutputFolder(source->GetOutputFolder());
    SetFileNamePattern(source->GetFileNamePattern());
    SetVersioningMethod(source->GetVersioningMethod());
    SetCommonLayerName(source->GetCommonLayerName());
    SetIgnoredVersions(source->GetIgnoredVersions());
    SetCustomScript(source->GetCustomScript());
    SetMorphOption(source->GetMorphOption());
    SetCommonLayerEnabled(source->IsCommonLayerEnabled());
    SetEnablePosition(source->GetEnablePosition());
    SetPositionX(source->GetPositionX());
    SetPositionY(source->GetPositionY());
    SetMasterField(source->GetMasterField());
}

void TBVersionData::CopyUserAssetBank(ITBVersionData* source)
{
    auto* from = dynamic_cast<TBVersionData*>(source);
    // The bank is a member of this class and not reached through the interface, so another
    // implementation of it, null or this object itself leaves everything unchanged. The formatting
    // rule assets are left to CopyFormattingRuleAssets.
    if (!from || from == this) return;
    PreDirty();
    // The collections are shared, the maps and the list copied.
    fAssetBank.fEmptyOverrides = from->fAssetBank.fEmptyOverrides;
    fAssetBank.fOverrides = from->fAssetBank.fOverrides;
    fAssetBank.fBaseAssets = from->fAssetBank.fBaseAssets;
}

void TBVersionData::CopyFormattingRuleAssets(ITBVersionData* source)
{
    auto* from = dynamic_cast<TBVersionData*>(source);
    if (!from || from == this) return;
    PreDirty();
    fAssetBank.fFormattingRuleAssets = from->fAssetBank.fFormattingRuleAssets;
}

void TBVersionData::SetDSVFilter(const ITBDSVFilter* filter)
{
    if (!filter || !fDSVFilter) return;
    PreDirty();
    // The content is copied into the filter object already held, so the caller keeps its own
    // filter and pointers to this one stay good.
    fDSVFilter->Clone(filter);
}

ITBDSVFilter* TBVersionData::NewITBDSVFilter()
{
    // The caller gets the new object's reference and has to release or keep it, as ReadWrite does
    // when it fills in a missing filter.
    return static_cast<ITBDSVFilter*>(::CreateObject(kTBDSVFilterBoss, IID_ITBDSVFILTER));
}

void TBVersionData::SetIgnoredVersions(const K2Vector<PMString>& versions)
{
    PreDirty();
    fIgnoredVersions = versions;
}

void TBVersionData::IgnoreVersion(const PMString& version)
{
    // Keeps the list free of repeats and the object undirtied when there is nothing to add.
    // IsVersionIgnored compares with plain equality, unlike Get, which lowers the name first.
    if (IsVersionIgnored(version)) return;
    PreDirty();
    fIgnoredVersions.push_back(version);
}

bool16 TBVersionData::IsVersionIgnored(const PMString& version) const
{
    return std::find(fIgnoredVersions.begin(), fIgnoredVersions.end(), version) != fIgnoredVersions.end() ? kTrue
                                                                                                          : kFalse;
}

void TBVersionData::SetSortDirection(int32 direction)
{
    if (direction == fSortDirection) return;
    PreDirty();
    fSortDirection = direction;
    // Only a rebuild gives back the natural order once a sort has changed the list.
    if (direction == 0) RefreshInternalData(kFalse, kTrue);
    // For direction 1 or 2 this reorders the loaded list in place, without reading the data again.
    // For 0 it returns at once, which leaves the order the rebuild just gave.
    SortVersions();
}

void TBVersionData::SortVersions()
{
    if (fSortDirection == 0) return;
    const bool ascending = fSortDirection == 1;
    // Case is ignored, and a stable sort keeps names that differ only in case in the order they
    // had. With direction 2, the list b, A, C becomes C, b, A.
    std::stable_sort(fVersions.begin(), fVersions.end(), [ascending](const Version& a, const Version& b) {
        const int32 order = a.fName.Compare(kFalse, b.fName);
        return ascending ? order < 0 : order > 0;
    });
}

void TBVersionData::ChangeSortDirection()
{
    // Steps through the three states: natural order 0, ascending 1, descending 2, and back to 0.
    // It goes through the command, not straight to SetSortDirection.
    Process_SetSortDirection(fSortDirection == 0 ? 1 : fSortDirection == 1 ? 2 : 0);
}

void TBVersionData::RemoveDuplicates(K2Vector<PMString>& names)
{
    K2Vector<PMString> kept;
    // The first spelling met is the one kept, and the order of the kept names does not change.
    // Names count as equal the way FindVersionInList finds them.
    for (const PMString& name : names)
        if (FindVersionInList(name, kept) < 0) kept.push_back(name);
    names = kept;
}

void TBVersionData::RemoveErrorOnlyLayers()
{
    // Runs from the end because an erase moves the later entries down: going forward, the entry
    // behind an erased one would be skipped.
    for (int32 i = CountVersions() - 1; i >= 0; --i)
        if (fVersions[i].fErrorLayer) fVersions.erase(fVersions.begin() + i);
}

// ---- The version list

void TBVersionData::AddVersion(const PMString& name)
{
    // There is no lookup first, so a name already in the list gets a second entry; ForceGet is the
    // method that avoids that. The flags differ from those ForceGet gives a new entry, so the two
    // cannot be swapped.
    fVersions.push_back(Version(name, kFalse, kTrue, kTrue));
}

ITBVersionData::Version* TBVersionData::Get(const PMString& name)
{
    // The pointer answered leads into fVersions and holds only until the list grows or shrinks:
    // ForceGet with a new name, Remove or a refresh can leave it dangling. Null means the name is
    // not listed.
    const PMString lowered = Lowered(name);
    for (Version& version : fVersions)
        if (MatchesVersion(lowered, version.fName)) return &version;
    return nullptr;
}

ITBVersionData::Version& TBVersionData::ForceGet(const PMString& name)
{
    if (Version* found = Get(name)) return *found;
    // Adding can move the whole list in memory, so references taken from Get, ForceGet or
    // GetNthVersion before this call must not be used after it.
    fVersions.push_back(Version(name, kFalse, kFalse, kFalse));
    return fVersions.back();
}

// An index past the list answers an empty entry instead of memory past its end; what a caller
// writes into it is not kept.
ITBVersionData::Version& TBVersionData::GetNthVersion(int32 index)
{
    static Version scratch;
    if (index >= 0 && index < CountVersions()) return fVersions[index];
    // Reset on each bad index, so that what one caller wrote into the shared entry does not reach
    // the next.
    scratch = Version();
    return scratch;
}

void TBVersionData::Remove(const PMString& name)
{
    const PMString lowered = Lowered(name);
    for (auto at = fVersions.begin(); at != fVersions.end(); ++at) {
        if (MatchesVersion(lowered, at->fName)) {
            // The erase invalidates the iterator, so the loop must end here; only the first match
            // goes.
            fVersions.erase(at);
            return;
        }
    }
}

int32 TBVersionData::CountActive() const
{
    return static_cast<int32>(
        std::count_if(fVersions.begin(), fVersions.end(), [](const Version& v) { return v.fActive != kFalse; }));
}

const ITBVersionData::Version& TBVersionData::GetNthActive(int32 n) const
{
    static const Version kNone;
    // The count goes down only on active entries, because the right side of && is not evaluated
    // for the others. With flags active, inactive, active and n 1, the first takes n to 0, the
    // second is passed over and the third is answered. An n past the active entries gives the
    // empty entry.
    for (const Version& version : fVersions)
        if (version.fActive && n-- == 0) return version;
    return kNone;
}

void TBVersionData::ShowHide(const PMString& name, int16 visible)
{
    // A name not in the list gets an entry here, whereas SetVersionVisible leaves the list alone
    // when it does not know the name.
    ForceGet(name).fVisible = visible ? kTrue : kFalse;
}

void TBVersionData::SetVersionVisible(const PMString& name, bool16 visible)
{
    Version* found = Get(name);
    // Both sides are reduced to true or false first, since a bool16 is an integer and two true
    // values need not be equal as numbers.
    if (found && (found->fVisible != kFalse) != (visible != kFalse)) found->fVisible = visible ? kTrue : kFalse;
}

// The base version answers its layer, a version its entry; a name that is neither (an
// ordinary layer) is shown whatever the versions say, so its items are never hidden for it.
bool16 TBVersionData::AnyVisible(const K2Vector<PMString>& names) const
{
    // An item with no version names is treated as belonging to the base version, so it is shown or
    // hidden with it.
    if (names.empty()) return fBaseVisible;
    for (const PMString& name : names) {
        if (name.Compare(kFalse, fBaseVersionName) == 0) {
            if (fBaseVisible) return kTrue;
            // The base name is settled by fBaseVisible alone. Going on to the lookup below could
            // find no entry for it and count it as an ordinary, shown layer.
            continue;
        }
        // Get finds without changing anything.
        const Version* found = const_cast<TBVersionData*>(this)->Get(name);
        if (!found || found->fVisible) return kTrue;
    }
    return kFalse;
}

bool16 TBVersionData::GetVersionForRecord(ITBRecord* record, PMString& name) const
{
    if (!record) return kFalse;
    // `name` is written only when the record has the version field; on a false answer it still
    // holds what the caller put in.
    ITBField* field = record->GetFieldByName(fVersionFieldName);
    if (!field) return kFalse;
    name = field->GetFormattedContent();
    return kTrue;
}

void TBVersionData::GetVersionNames(K2Vector<PMString>& names, bool16 withoutErrorLayers) const
{
    // The names are added to the list as given, so a caller who wants only these has to pass an
    // empty one.
    for (const Version& version : fVersions)
        if (!withoutErrorLayers || !version.fErrorLayer) names.push_back(version.fName);
}

bool16 TBVersionData::DiffVersionLists(const K2Vector<PMString>& a, const K2Vector<PMString>& b,
                                       K2Vector<PMString>& onlyInA, K2Vector<PMString>& onlyInB) const
{
    // Both output lists may arrive filled, so their sizes are noted to tell whether this call
    // added anything. With a holding DE and FR, and b holding FR and IT, DE goes to the first, IT
    // to the second and the answer is false; true means neither list has a name the other lacks,
    // whatever their order.
    const size_t inA = onlyInA.size(), inB = onlyInB.size();
    for (const PMString& name : a)
        if (std::find(b.begin(), b.end(), name) == b.end()) onlyInA.push_back(name);
    for (const PMString& name : b)
        if (std::find(a.begin(), a.end(), name) == a.end()) onlyInB.push_back(name);
    return onlyInA.size() == inA && onlyInB.size() == inB ? kTrue : kFalse;
}

int32 TBVersionData::FindVersionInList(const PMString& name, const K2Vector<PMString>& list)
{
    // Answers the index of the first match, or -1, which RemoveThisVersion takes as nothing to do
    // and RemoveDuplicates as a name not seen yet.
    const PMString lowered = Lowered(name);
    for (size_t i = 0; i < list.size(); ++i)
        if (MatchesVersion(lowered, list[i])) return static_cast<int32>(i);
    return -1;
}

void TBVersionData::RemoveThisVersion(const PMString& name, K2Vector<PMString>& list)
{
    const int32 at = FindVersionInList(name, list);
    if (at >= 0) list.erase(list.begin() + at);
}

void TBVersionData::RemoveTheseVersionsFromHere(const K2Vector<PMString>& these, K2Vector<PMString>& here)
{
    for (const PMString& name : these) RemoveThisVersion(name, here);
}

// ---- Selections of the versions panel

bool16 TBVersionData::isVersionSelected(const PMString& name) const
{
    return std::find(fSelectedVersions.begin(), fSelectedVersions.end(), name) != fSelectedVersions.end() ? kTrue
                                                                                                          : kFalse;
}

void TBVersionData::SetSelectedVersions(const PMString& name, bool16 replace, bool16 select)
{
    // The two flags give four outcomes: replace and select leave this name alone selected, replace
    // without select clears the selection, select without replace adds the name once, and neither
    // takes it out.
    if (replace) fSelectedVersions.clear();
    if (select && !isVersionSelected(name)) fSelectedVersions.push_back(name);
    if (!replace && !select) RemoveSelectedVersion(name);
}

void TBVersionData::RemoveSelectedVersion(const PMString& name)
{
    const auto at = std::find(fSelectedVersions.begin(), fSelectedVersions.end(), name);
    if (at != fSelectedVersions.end()) fSelectedVersions.erase(at);
}

bool16 TBVersionData::IsSlotSelected(const PMString& slot) const
{
    return std::find(fSelectedSlots.begin(), fSelectedSlots.end(), slot) != fSelectedSlots.end() ? kTrue : kFalse;
}

void TBVersionData::SortSelectedSlots()
{
    // SelectSlot, DeselectSlot, ToggleSlotSelection and SetSelectedSlots all end here, which keeps
    // the selection in slot order rather than in the order of clicks. Code that changes
    // fSelectedSlots directly has to call this as well.
    SortSlots(fSelectedSlots);
}

void TBVersionData::SelectSlot(const PMString& slot)
{
    if (!IsSlotSelected(slot)) fSelectedSlots.push_back(slot);
    SortSelectedSlots();
}

void TBVersionData::DeselectSlot(const PMString& slot)
{
    const auto at = std::find(fSelectedSlots.begin(), fSelectedSlots.end(), slot);
    if (at != fSelectedSlots.end()) fSelectedSlots.erase(at);
    SortSelectedSlots();
}

bool16 TBVersionData::HasSlotAndVersionSelection() const
{
    return !fSelectedSlots.empty() && !fSelectedVersions.empty() ? kTrue : kFalse;
}

void TBVersionData::ToggleSlotSelection(const PMString& slot)
{
    if (IsSlotSelected(slot))
        DeselectSlot(slot);
    else
        SelectSlot(slot);
    SortSelectedSlots();
}

void TBVersionData::SetSelectedSlots(const K2Vector<PMString>& slots)
{
    fSelectedSlots = slots;
    SortSelectedSlots();
}

// ---- The internal data

void TBVersionData::EmptyInternalData()
{
    // Clears what a refresh derives and leaves the settings and the panel's selections alone. The
    // lists and the lookup tables built over them go together: a table left filled would answer
    // with entries of data that is gone. fDataLoaded is not touched, so the caller decides whether
    // the empty state counts as loaded.
    fHasError = kFalse;
    fErrorMessage = PMString();
    fVersionRecords.EmptyList();
    fAllVersionRecords.EmptyList();
    fSlotNames.clear();
    fVersions.clear();
    fRecords.EmptyList();
    ClearContainers();
    fSlotRecords.EmptyList();
    fDroppedSlotEntries.EmptyList();
    fSlotEntryIndex.clear();
    fSlotNameSet.clear();
    // An empty list of names is in order by definition, so the flag starts out true.
    fSlotNamesSorted = true;
    fVersionRecordOf.clear();
    fSlotFamilies.clear();
    fMembersSoFar.clear();
    fMemberOf.clear();
    fMembersOfRecord.clear();
    fFieldFamilies.EmptyList();
    fRecordByKey.clear();
    fFamilyErrorReported = false;
}

void TBVersionData::LoadDataIfNeeded()
{
    // Stands before the early return so that waiting labels are written even when the data is
    // loaded already.
    ApplyPendingLabels();
    if (fDataLoaded) return;
    if (IsVersioned())
        RefreshInternalData(kFalse, kTrue);
    else
        EmptyInternalData();
    // Set whatever the refresh came to, so a data source that cannot be read is not tried again on
    // every call. Reading the object from the stream sets it back.
    fDataLoaded = kTrue;
}

void TBVersionData::SetupDataSource()
{
    RefreshInternalData(kFalse, kTrue);
}

// The workspace keeps an open project alive, so handing it out without a reference is safe
// for as long as the caller does not close it.
ITBProject* TBVersionData::GetDataSourceProject() const
{
    InterfacePtr<ITBProject> project(QueryProject(fDataSourceName));
    return project.get();
}

bool16 TBVersionData::ValidatePreferences(ITBVersionData* preferences, PMString& message)
{
    // Null preferences and field-based ones pass without a check. What follows looks the fields up
    // in the project this object is set to, not in one named by `preferences`.
    if (!preferences || !preferences->IsFrameBased()) return kTrue;
    InterfacePtr<ITBFieldDefinitionList> definitions(GetDataSourceProject(), IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) {
        message = Fixed("Datasource not found or failed to load");
        return kFalse;
    }
    K2Vector<PMString> names{preferences->GetVersionField(), preferences->GetPageField(),
                             preferences->GetPositionField(), preferences->GetAssetField(),
                             preferences->GetMasterField()};
    if (preferences->GetEnablePosition()) {
        names.push_back(preferences->GetPositionX());
        names.push_back(preferences->GetPositionY());
    }
    for (const PMString& name : names) {
        // An empty name is a field the user has not set, which is allowed. The first name without
        // a definition ends the check, so the message names one field at a time.
        if (name.IsEmpty() || definitions->GetByName(name)) continue;
        message = PMString("0x53500kTBFieldNotFoundTextKey");
        // The text is translated before the field name is put in: the key itself has no place for
        // the name, only the translated text has.
        message.Translate();
        StringUtils::ReplaceStringParameters(&message, name);
        return kFalse;
    }
    if (preferences->IsCommonLayerEnabled() && preferences->GetCommonLayerName().IsEmpty()) {
        message = Fixed("Base Version name cannot be empty");
        return kFalse;
    }
    return kTrue;
}

// ---- The modify-version-data command

UIDRef TBVersionData::GetDocumentRef() const
{
    // The root of a document's database is the document itself, so no interface is needed to find
    // it. Without a database the answer is the null reference, and queries on it give nil.
    IDataBase* db = ::GetDataBase(this);
    return db ? UIDRef(db, db->GetRootUID()) : UIDRef::gNull;
}

ICommand* TBVersionData::NewModifyCommand(int32 kind, ITBVersionData** payload) const
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBModifyVersionDataCmdBoss));
    if (!command) return nullptr;
    // The command's item list names this object as the target, the integer says which kind of
    // change it is, and the version data interface on the command carries the new values.
    command->SetItemList(UIDList(::GetUIDRef(this)));
    InterfacePtr<IIntData> kindData(command, IID_IINTDATA);
    InterfacePtr<ITBVersionData> carried(command, IID_ITBVERSIONDATA);
    if (!kindData || !carried) return nullptr;
    kindData->Set(kind);
    // A borrowed pointer: the local reference ends with this method and the command keeps the
    // object alive. The caller may use the payload only while holding the command.
    if (payload) *payload = carried.get();
    return command.forget();
}

int32 TBVersionData::Issue(int32 kind, const std::function<void(ITBVersionData*)>& fill)
{
    ITBVersionData* payload = nullptr;
    InterfacePtr<ICommand> command(NewModifyCommand(kind, &payload));
    if (!command) return kStepMissing;
    // Runs before this method returns, which is why the callers' lambdas can capture their
    // arguments by reference.
    if (fill) fill(payload);
    Utils<ITBCommands> commands;
    if (commands)
        commands->ProcessCommand(command);
    else
        CmdUtils::ProcessCommand(command);
    // Success says that the command was made and handed on. What processing it came to is not part
    // of this answer; a caller who needs that has to look at the global error state.
    return kSuccess;
}

int32 TBVersionData::ExecuteSetVersionGroupsCmd(const VersionGroupList& groups)
{
    return Issue(kModifyVersionGroups, [&groups](ITBVersionData* payload) { payload->SetVersionGroups(groups); });
}

int32 TBVersionData::ExecuteSetFrameBasedPreferencesCmd(const PMString& pageField, const PMString& positionField,
                                                        const PMString& assetField, const PMString& assetPath,
                                                        bool16 paginate, bool16 versionEntireSlot)
{
    return Issue(kModifyFrameBasedPreferences, [&](ITBVersionData* payload) {
        payload->SetPageField(pageField);
        payload->SetPositionField(positionField);
        payload->SetAssetField(assetField);
        payload->SetAssetPath(assetPath);
        payload->SetPaginate(paginate);
        payload->SetVersionEntireSlot(versionEntireSlot);
    });
}

int32 TBVersionData::Process_EnsureVersionsExist(const K2Vector<PMString>& names)
{
    // The names travel as entries of the payload's version list. Process_RemoveVersions fills it
    // in the same way, so the kind alone decides whether they are added or taken out.
    return Issue(kModifyEnsureVersionsExist, [&names](ITBVersionData* payload) {
        for (const PMString& name : names) payload->AppendVersion(Version(name, kFalse, kFalse, kFalse));
    });
}

int32 TBVersionData::Process_RemoveVersions(const K2Vector<PMString>& names)
{
    return Issue(kModifyRemoveVersions, [&names](ITBVersionData* payload) {
        for (const PMString& name : names) payload->AppendVersion(Version(name, kFalse, kFalse, kFalse));
    });
}

int32 TBVersionData::Process_RemoveAllVersions()
{
    return Issue(kModifyRemoveAllVersions, nullptr);
}

int32 TBVersionData::Process_SetPreferences(ITBVersionData* preferences)
{
    return Issue(kModifyPreferences,
                 [preferences](ITBVersionData* payload) { payload->ClonePreferences(preferences); });
}

int32 TBVersionData::Process_SetOutputPreferences(ITBVersionData* preferences)
{
    return Issue(kModifyOutputPreferences,
                 [preferences](ITBVersionData* payload) { payload->ClonePreferences(preferences); });
}

void TBVersionData::Process_SetDataSourceName(const PMString& name)
{
    // No command for an unchanged name, so no empty undo step and no needless reaction to a data
    // source that is the same as before.
    if (name == fDataSourceName) return;
    Issue(kModifyDataSourceName, [&name](ITBVersionData* payload) { payload->SetDataSourceName(name); });
}

void TBVersionData::Process_SetCustomScript(const PMString& script)
{
    if (script == fCustomScript) return;
    Issue(kModifyCustomScript, [&script](ITBVersionData* payload) { payload->SetCustomScript(script); });
}

void TBVersionData::Process_UpdateDSVFilter(ITBDSVFilter* filter)
{
    ITBVersionData* payload = nullptr;
    InterfacePtr<ICommand> command(NewModifyCommand(kModifyDSVFilter, &payload));
    // The filter is an interface of the command itself, beside the version data payload, which is
    // why this method does not go through Issue.
    InterfacePtr<ITBDSVFilter> carried(command, IID_ITBDSVFILTER);
    if (!command || !carried || !filter) return;
    // Copied into the command, so the caller's filter can change or go away afterwards without
    // effect on it.
    carried->Clone(filter);
    Utils<ITBCommands>()->ProcessCommand(command);
}

void TBVersionData::Process_RefreshInternalData()
{
    // This command is never processed here. The refresh runs directly, outside the undo history,
    // and the command only goes along with the notice so that observers can read from it which
    // kind of change took place.
    InterfacePtr<ICommand> command(NewModifyCommand(kModifyRefreshInternalData, nullptr));
    if (!command) return;
    RefreshInternalData(kFalse, kTrue);
    const UIDRef document = GetDocumentRef();
    InterfacePtr<ISubject> subject(document, IID_ISUBJECT);
    // Sent after the refresh, so observers who read the version data on this notice find the new
    // state.
    if (subject) subject->ModelChange(MessageID{kTBModifyVersionDataCmdBoss.Get()}, IID_ITBVERSIONDATA, command.get());
}

ErrorCode TBVersionData::Process_IgnoreThisVersion(const PMString& version)
{
    const K2Vector<PMString> ignored = fIgnoredVersions;
    return Issue(kModifyIgnoredVersions, [&](ITBVersionData* payload) {
        // The payload's own list does not hold what is ignored here, so it first gets the whole
        // current list and then the new name; the name alone would stand for a list of one.
        payload->SetIgnoredVersions(ignored);
        payload->IgnoreVersion(version);
    });
}

int32 TBVersionData::Process_SetSortDirection(int32 direction)
{
    if (direction == fSortDirection) return kSuccess;
    return Issue(kModifySortDirection, [direction](ITBVersionData* payload) { payload->SetSortDirection(direction); });
}

// ---- Versions as layers

bool16 TBVersionData::GetVersions(const UIDRef& item, K2Vector<PMString>& names) const
{
    names.clear();
    Utils<ITBLayoutUtils> layout;
    // Answers exactly one name, that of the layer the item lies on, and an empty one when the
    // layout utility is not available. The script label is not consulted.
    names.push_back(layout ? layout->GetLayerName(item) : PMString());
    return kTrue;
}

bool16 TBVersionData::AddRemoveVersion(const UIDRef& item, const PMString& name, int16 add)
{
    // Waiting labels must be written before an edit: applied later, they would add back a version
    // that has just been taken out.
    ApplyPendingLabels();
    InterfacePtr<IScript> script(item, IID_ISCRIPT);
    if (!script || name.IsEmpty()) return kFalse;
    std::vector<PMString> entries = EntriesOf(GetLabel(item));
    const auto at = std::find(entries.begin(), entries.end(), name);
    if (add) {
        // False also means there was nothing to do: the name is there already, or below, is not
        // there to remove. No label is written then. Adding FR to "DE," writes "DE,FR,".
        if (at != entries.end()) return kFalse;
        entries.push_back(name);
    } else {
        if (at == entries.end()) return kFalse;
        entries.erase(at);
    }
    Utils<ITBUtils> utils;
    return utils && utils->SetScriptLabel(script, Fixed(kVersionLabelKey), LabelOf(entries)) == kSuccess ? kTrue
                                                                                                         : kFalse;
}

bool16 TBVersionData::ClearVersions(const UIDRef& item)
{
    ApplyPendingLabels();
    InterfacePtr<IScript> script(item, IID_ISCRIPT);
    if (!script) return kFalse;
    Utils<ITBUtils> utils;
    return utils && utils->SetScriptLabel(script, Fixed(kVersionLabelKey), PMString()) == kSuccess ? kTrue : kFalse;
}

void TBVersionData::GetUserSelectableItems(const UIDRef& document, UIDList& items) const
{
    IDataBase* db = document.GetDataBase();
    items = UIDList(db);
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    if (!spreads) return;
    // Goes from spread to spread layer to the children of that layer, so only top-level items are
    // listed, not those nested in frames or groups. The set keeps an item from being listed twice
    // while the list keeps the order of the walk.
    std::unordered_set<uint32> seen;
    for (int32 s = 0; s < spreads->GetSpreadCount(); ++s) {
        InterfacePtr<IHierarchy> spread(db, spreads->GetNthSpreadUID(s), IID_IHIERARCHY);
        if (!spread) continue;
        for (int32 l = 0; l < spread->GetChildCount(); ++l) {
            const UID layerUID = spread->GetChildUID(l);
            InterfacePtr<ISpreadLayer> layer(db, layerUID, IID_ISPREADLAYER);
            InterfacePtr<IHierarchy> layerHierarchy(db, layerUID, IID_IHIERARCHY);
            // A spread's child that is not a spread layer is passed over together with what is
            // under it.
            if (!layer || !layerHierarchy) continue;
            for (int32 c = 0; c < layerHierarchy->GetChildCount(); ++c) {
                const UID item = layerHierarchy->GetChildUID(c);
                if (seen.insert(item.Get()).second) items.Append(item);
            }
        }
    }
}

// Items whose labels become the same text are written by one command, so that taking a name
// out of a whole document costs one command per distinct label, not one per item.
bool16 TBVersionData::DeleteObjects(const K2Vector<PMString>& names)
{
    ApplyPendingLabels();
    if (names.empty()) return kTrue;
    IDataBase* db = ::GetDataBase(this);
    UIDList items(db);
    GetUserSelectableItems(GetDocumentRef(), items);
    // Keyed by the text the label will have; no page item is removed, only names within labels.
    // Taking FR out of "DE,FR," and of "FR,DE," gives "DE," for both, so one command writes the
    // two.
    std::map<std::string, UIDList> relabelled;
    for (int32 i = 0; i < items.Length(); ++i) {
        const UIDRef item = items.GetRef(i);
        std::vector<PMString> entries = EntriesOf(GetLabel(item));
        const size_t before = entries.size();
        for (const PMString& name : names) {
            const auto at = std::find(entries.begin(), entries.end(), name);
            if (at != entries.end()) entries.erase(at);
        }
        // None of the names was in this label, so the item gets no command.
        if (entries.size() == before) continue;
        auto [group, added] = relabelled.try_emplace(LabelOf(entries).GetUTF8String(), UIDList(db));
        group->second.Append(item.GetUID());
    }
    for (const auto& [label, group] : relabelled) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetScriptLabelCmdBoss, group));
        InterfacePtr<ISetScriptLabelCmdData> data(command, IID_ISETSCRIPTLABELCMDDATA);
        if (!command || !data) continue;
        data->Set(Fixed(kVersionLabelKey), PMString(label.c_str(), PMString::kDontTranslateDuringCall));
        Utils<ITBCommands>()->ProcessCommand(command);
    }
    return kTrue;
}

bool16 TBVersionData::RefreshDocument()
{
    UIDList items(::GetDataBase(this));
    GetUserSelectableItems(GetDocumentRef(), items);
    for (int32 i = 0; i < items.Length(); ++i) ShowHide(items.GetRef(i));
    return kTrue;
}

bool16 TBVersionData::CreateCommonLayer(const UIDRef& document)
{
    Utils<ITBLayoutUtils> layout;
    if (!layout) return kTrue;
    // The answer is true for failure: false means the layer exists or has just been made, true
    // that it could not be. CreateLayersForAllVersions answers in the same sense.
    if (layout->DoesLayerExist(document, fBaseVersionName)) return kFalse;
    return layout->CreateNewLayer(document, fBaseVersionName, nullptr) ? kFalse : kTrue;
}

bool16 TBVersionData::CreateLayersForAllVersions(const UIDRef& document)
{
    Utils<ITBLayoutUtils> layout;
    if (!layout) return kTrue;
    for (int32 i = 0; i < CountActive(); ++i) {
        const PMString name = GetNthActive(i).fName;
        if (layout->DoesLayerExist(document, name)) continue;
        // Stops at the first layer that cannot be made; those made before it stay.
        if (!layout->CreateNewLayer(document, name, nullptr)) return kTrue;
    }
    return kFalse;
}

void TBVersionData::SynchronizeWithLayers()
{
    const UIDRef document = GetDocumentRef();
    IDataBase* db = document.GetDataBase();
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    Utils<ITBLayoutUtils> layout;
    if (!layers || !layout) return;
    // Visibility and colour are given their defaults first, so a missing layer does not take over
    // the values of the version read before it. The pair answers whether the layer exists and
    // whether its colour was found: the base version uses the second, the others the first.
    auto read = [&](const PMString& name, bool16& visible, RealAGMColor& colour) {
        InterfacePtr<IDocumentLayer> layer(QueryLayer(db, layers, name));
        visible = layer ? layer->IsVisible() : kFalse;
        colour = RealAGMColor();
        const bool16 found = layout->GetLayerRGB(document, name, colour);
        return std::make_pair(layer != nullptr, found);
    };
    bool16 visible = kFalse;
    RealAGMColor colour;
    fBaseLayerColourFound = read(fBaseVersionName, visible, colour).second;
    fBaseVisible = visible;
    SetCommonLayerColour(colour);
    for (int32 i = 0; i < CountVersions(); ++i) {
        const PMString name = GetNthVersion(i).fName;
        const bool exists = read(name, visible, colour).first;
        Version& entry = ForceGet(name);
        entry.fVisible = visible;
        entry.fColour = colour;
        entry.fLayerExists = exists ? kTrue : kFalse;
    }
}

int32 TBVersionData::Process_VersionVisibleState(const K2Vector<Version>& versions)
{
    const UIDRef document = GetDocumentRef();
    IDataBase* db = document.GetDataBase();
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    if (!layers) return kStepMissing;
    // A throw on the way takes back the layers shown or hidden so far.
    TBAbortableCmdSequenceContext sequence(1);
    sequence.SetName(PMString("0x53500kTBUpdateDocumentMenuNameKey"));
    Utils<ITBCommands> commands;
    for (const Version& version : versions) {
        InterfacePtr<IDocumentLayer> layer(QueryLayer(db, layers, version.fName));
        if (!layer) continue;
        // A layer already in the wanted state gets no command, so a call that changes nothing
        // leaves no layer command behind.
        if ((layer->IsVisible() != kFalse) == (version.fVisible != kFalse)) continue;
        InterfacePtr<ICommand> show(
            LayerCommandUtils::CreateShowLayerCmd(UIDList(::GetUIDRef(layer)), version.fVisible));
        if (show) commands->ProcessCommand(show);
    }
    // Marks the sequence as succeeded. It starts in state 1, so leaving by any other way after its
    // start counts as a failure.
    sequence.SetState(0);
    return kSuccess;
}

int32 TBVersionData::Process_BaseVisibleState(bool16 visible)
{
    const UIDRef document = GetDocumentRef();
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    if (!layers) return kStepMissing;
    InterfacePtr<IDocumentLayer> layer(QueryLayer(document.GetDataBase(), layers, fBaseVersionName));
    // A missing base layer is reported, while Process_VersionVisibleState passes over a missing
    // version layer and goes on with the rest.
    if (!layer) return kStepMissing;
    InterfacePtr<ICommand> show(LayerCommandUtils::CreateShowLayerCmd(UIDList(::GetUIDRef(layer)), visible));
    if (show) Utils<ITBCommands>()->ProcessCommand(show);
    return kSuccess;
}

int32 TBVersionData::RedrawAllPanels()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<ISubject> subject(application, IID_ISUBJECT);
    if (!subject) return kStepMissing;
    // Broadcast on the application's subject, under the plug-in's own ID and with no particular
    // class: an observer attached only to the document does not receive it.
    subject->Change(MessageID{kInvalidClass.Get()}, PMIID{kTBPluginID.Get()}, this);
    return kSuccess;
}

void TBVersionData::HideAllVersions()
{
    Utils<ITBLayoutUtils> layout;
    if (!layout) return;
    K2Vector<PMString> names;
    // kFalse keeps the error layers in the list, so they are hidden along with the real versions.
    GetVersionNames(names, kFalse);
    for (const PMString& name : names) layout->LayerShow(GetDocumentRef(), name, kFalse);
}

bool16 TBVersionData::ActivateAndShowLayer(const PMString& layerName, bool16 hideOthers)
{
    Utils<ITBLayoutUtils> layout;
    if (!layout) return kFalse;
    // Hiding the others, showing and activating are one click for the user: one undo step.
    CmdUtils::SequenceContext sequence;
    // Has to come before the show below: the wanted layer is usually among the versions and would
    // be hidden again if this ran last.
    if (hideOthers) HideAllVersions();
    const UIDRef document = GetDocumentRef();
    if (!layout->DoesLayerExist(document, layerName)) return kFalse;
    layout->LayerShow(document, layerName, kTrue);
    return layout->SetActiveLayer(document, layerName);
}

// ---- Text threads and duplication

bool16 TBVersionData::GetThreadedFrames(const UIDRef& frame, UIDList& frames)
{
    InterfacePtr<IGraphicFrameData> graphic(frame, IID_IGRAPHICFRAMEDATA);
    if (!graphic) return kFalse;
    // The way to the story is graphic frame, its text content, then the text model. A frame
    // without text content gives nil here and the answer false, with `frames` as it was; a single
    // unthreaded text frame answers true with just itself. DuplicateFrame_V2 uses this to tell
    // text from other frames.
    InterfacePtr<IMultiColumnTextFrame> text(frame.GetDataBase(), graphic->GetTextContentUID(),
                                             IID_IMULTICOLUMNTEXTFRAME);
    InterfacePtr<ITextModel> story(text ? text->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
    if (!story) return kFalse;
    return GetThreadedFrames(story, frames);
}

bool16 TBVersionData::GetThreadedFrames(ITextModel* story, UIDList& frames)
{
    InterfacePtr<IFrameList> list(story, IID_IFRAMELIST);
    if (!list) return kFalse;
    IDataBase* db = ::GetDataBase(story);
    frames = UIDList(db);
    for (int32 i = 0; i < list->GetFrameCount(); ++i) {
        InterfacePtr<IHierarchy> at(db, list->GetNthFrameUID(i), IID_IHIERARCHY);
        // The graphic frame that holds the text frame.
        while (at && !InterfacePtr<IGraphicFrameData>(at, IID_IGRAPHICFRAMEDATA)) at.reset(at->QueryParent());
        if (!at) continue;
        const UID frame = ::GetUID(at);
        // More than one entry of the frame list can lead up to the same graphic frame. It is kept
        // once, at its first place, so the order of the thread holds and no frame is duplicated
        // twice.
        if (frames.Location(frame) < 0) frames.Append(frame);
    }
    return kTrue;
}

UIDList TBVersionData::GetAllFramesInThread(const UIDRef& frame)
{
    UIDList frames(frame.GetDataBase());
    // The answer has at least one frame: one without text stands alone, so callers that work on a
    // whole thread need no special case for graphics.
    if (GetThreadedFrames(frame, frames) && !frames.IsEmpty()) return frames;
    UIDList alone(frame.GetDataBase());
    alone.Append(frame.GetUID());
    return alone;
}

UID TBVersionData::GetTextContentUID(const UIDRef& frame)
{
    InterfacePtr<IGraphicFrameData> graphic(frame, IID_IGRAPHICFRAMEDATA);
    // The invalid UID stands both for an item that is no graphic frame and for a graphic frame
    // without text.
    return graphic ? graphic->GetTextContentUID() : kInvalidUID;
}

ErrorCode TBVersionData::ThreadTextFrames(IDataBase* db, UID first, UID second)
{
    const auto storyOf = [db](UID frame, UID& content) -> UIDRef {
        content = db ? GetTextContentUID(UIDRef(db, frame)) : kInvalidUID;
        if (!content.IsValid()) return UIDRef::gNull;
        InterfacePtr<IMultiColumnTextFrame> text(db, content, IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<ITextModel> story(text ? text->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
        return story ? ::GetUIDRef(story.get()) : UIDRef::gNull;
    };
    // Takes over the reference of the command given, so the creating calls can be passed in
    // directly. A command can answer success and still leave a global error, hence the second
    // check.
    const auto process = [](ICommand* made) -> ErrorCode {
        InterfacePtr<ICommand> command(made);
        if (!command) return kFailure;
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        return result != kSuccess ? result : ErrorUtils::PMGetGlobalErrorCode();
    };
    UID firstContent, secondContent;
    // Each call gives the story and, through the second argument, the text content UID. The story
    // decides whether the frames may be joined; the content UIDs are what the link command works
    // on.
    const UIDRef firstStory = storyOf(first, firstContent);
    const UIDRef secondStory = storyOf(second, secondContent);
    // Frames of one story are threaded already: refused before their text is moved about.
    ErrorCode result =
        firstStory.GetDataBase() && secondStory.GetDataBase() && firstStory != secondStory ? kSuccess : ErrorCode(1);
    if (result == kSuccess) {
        // The move and the link are one step: a link that fails takes the moved text back.
        TBAbortableCmdSequenceContext sequence(1);
        sequence.SetName(PMString("Thread Text Frames", PMString::kDontTranslateDuringCall));
        InterfacePtr<ITextModel> firstText(firstStory, IID_ITEXTMODEL);
        InterfacePtr<ITextModel> secondText(secondStory, IID_ITEXTMODEL);
        // The length of a story counts its closing paragraph end, which stays behind. A second
        // story "abc" has length 4 and 3 characters to move; an empty one has length 1, so nothing
        // is moved and only the link is made.
        const int32 moved = secondText->TotalLength() - 1;
        if (moved > 0) {
            // The second frame's text goes on as a paragraph of its own after the first's.
            Utils<ITextUtils> textUtils;
            InterfacePtr<ITextModelCmds> commands(firstStory, IID_ITEXTMODELCMDS);
            // With "xy" in the first story the length is 3 and the end 2: the paragraph end goes
            // in at 2, and "abc" then moves to 3, giving xy and abc as two paragraphs. An empty
            // first story has end 0 and gets no extra paragraph in front.
            const int32 end = firstText->TotalLength() - 1;
            if (!textUtils || !commands) result = 1;
            if (result == kSuccess && end > 0)
                result = process(commands->InsertCmd(end, boost::make_shared<WideString>(std::u16string_view(u"\r"))));
            // The target position is read again from the length, because the paragraph end just
            // inserted has moved the end of the story by one.
            if (result == kSuccess)
                result = process(
                    textUtils->QueryMoveTextCmd(secondStory, 0, moved, firstStory, firstText->TotalLength() - 1));
        }
        if (result == kSuccess) {
            // The order matters: the first frame's content leads and the second follows it in the
            // thread.
            UIDList linked(db);
            linked.Append(firstContent);
            linked.Append(secondContent);
            result = process(CmdUtils::CreateCommand(kTextLinkCmdBoss, linked));
        }
        if (result == kSuccess) sequence.SetState(0);
    }
    // Set after the sequence has ended, so that callers who look only at the global error state
    // learn of the refusal or failure as well.
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(result);
    return result;
}

bool16 TBVersionData::CopyThreadedFrames(const UIDRef& frame, UIDList& copies, UID layer)
{
    copies = UIDList(frame.GetDataBase());
    UIDList thread(frame.GetDataBase());
    if (!GetThreadedFrames(frame, thread)) return kFalse;
    PMString message;
    // Every frame of the thread copied, or the duplication failed.
    const int16 result = TBGraphicUtils::DuplicateFrames(thread, copies, layer, &message);
    // A partly copied thread counts as a failure, and `copies` can still hold the frames that were
    // made. Taking them back is up to the caller's sequence, as in DuplicateToVersion.
    return result != 0 && copies.Length() == thread.Length() ? kTrue : kFalse;
}

bool16 TBVersionData::DuplicateFrame_V2(const UIDRef& frame, UIDList& copies, UID layer, PMString*)
{
    UIDList thread(frame.GetDataBase());
    // A text frame is copied together with the other frames of its thread; other frames take the
    // way below and give at most one copy.
    if (GetThreadedFrames(frame, thread)) return CopyThreadedFrames(frame, copies, layer);
    UIDRef copy;
    const int16 result = TBGraphicUtils::DuplicateFrame(frame, copy, layer);
    copies = UIDList(frame.GetDataBase());
    if (result != 0 && copy.GetUID().IsValid()) copies.Append(copy.GetUID());
    return copies.IsEmpty() ? kFalse : kTrue;
}

// The copies and a layer made for them go again when a later step fails: the whole
// duplication is one undo step or none.
bool16 TBVersionData::DuplicateToVersion(const UIDRef& frame, const VersionSlot& slot, UIDRef& copy, PMString&)
{
    IDataBase* db = frame.GetDataBase();
    const UIDRef document(db, db ? db->GetRootUID() : kInvalidUID);
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    // A missing service ends in a throw rather than a false answer, here and in the steps below,
    // so callers have to catch TBError. Nothing has been changed up to this point.
    if (!rules) throw TBError(__FILE__, __LINE__);
    Utils<ITBLayoutUtils> layout;
    if (!layout) throw TBError(__FILE__, __LINE__);
    const PMString& version = slot.GetVersion();
    // State 1 from the start means that each throw below, as it leaves this scope, ends the
    // sequence as failed.
    TBAbortableCmdSequenceContext sequence(1);
    sequence.SetName(PMString("0x53500kTBVersionModifyTextKey"));
    if (!layout->DoesLayerExist(document, version)) {
        PMString error;
        if (!layout->CreateNewLayer(document, version, &error)) {
            PMString message = Fixed("Failed to create layer ");
            message.Append(version);
            if (!error.IsEmpty()) {
                message.Append(Fixed("\n\n"));
                message.Append(error);
            }
            throw TBError(1, message, kTrue);
        }
    }
    // Asked for only now, because a layer made just above had no spread layer before. It is the
    // one on the spread that holds the frame, so the copy stays on that spread.
    const UID spreadLayer = layout->GetSpreadLayerUID(frame, version);
    UIDList copies(db);
    if (!DuplicateFrame_V2(frame, copies, spreadLayer, nullptr)) {
        PMString message("0x53500kTBVersionsCopyFailedKey");
        message.Translate();
        // The marker stands in the translated text, so the replacement follows the translation.
        // The finished sentence is then marked as not translatable, to keep it from being looked
        // up as a key.
        TBStringUtils::Replace(message, Fixed("~1"), version);
        message.SetTranslatable(kFalse);
        throw TBError(1, message, kTrue);
    }
    const int32 applied = ApplyVersionToFrames(copies, slot);
    // The failure has been shown where it happened; the copy goes back without a second alert.
    if (applied != kSuccess) throw TBError(applied, PMString(), kTrue);
    sequence.SetState(kSuccess);
    // A thread's copies are the frame's copy too: the first stands for them.
    if (copies.IsEmpty()) return kFalse;
    copy = copies.GetRef(0);
    return kTrue;
}

// ---- Document events

ErrorCode TBVersionData::HandleSaveDocumentEvent()
{
    return RunScriptEvent("PreSaveVersionedDocument");
}

ErrorCode TBVersionData::HandleCloseDocumentEvent()
{
    return RunScriptEvent("PreCloseVersionedDocument");
}

ErrorCode TBVersionData::RunScriptEvent(const char* eventName)
{
    InterfacePtr<ITBProject> project(QueryProject(fDataSourceName));
    InterfacePtr<IDocument> document(this, IID_IDOCUMENT);
    // Both the open project and the document are needed: the event belongs to the project and gets
    // the document as its subject. Without a data source there is nothing to run, and the caller
    // gets the missing-step code.
    if (!project || !document) return kStepMissing;
    // The event's own outcome is the scripting layer's to report.
    project->ExecuteScriptEvent(Fixed(eventName), nullptr, nullptr, nullptr, document, nullptr, nullptr);
    return kSuccess;
}

// ---- The stream

void TBVersionData::ReadWrite(IPMStream* stream, ImplementationID)
{
    // One method serves both directions: each transfer writes the member or fills it, depending on
    // the stream. Writing uses the current schema and sends everything; reading replaces `schema`
    // with the stored one and takes only what that schema had. The order of the calls is the
    // format, so a new value goes at the end with a higher schema number.
    int16 schema = kSchema;
    stream->XferInt16(schema);
    const bool reading = stream->IsReading();
    if (reading && schema <= 2) {
        ReadLeastForm(stream, schema);
        return;
    }
    // For stored schemas 3 to 10 nothing more is read and the members keep the values they have.
    if (reading && schema <= 10) return;
    bool16 placeholder = kFalse;
    // Carries no information: false is written and the value read is dropped. The transfer must
    // stay, as everything behind it would otherwise be read from the wrong place.
    stream->XferBool(placeholder);
    if (reading) {
        fDataLoaded = kFalse;
        fCommonFieldNames.clear();
        fCommonFieldNamesUTF8.clear();
        fIgnoredVersions.clear();
    }
    auto xferNames = [stream, reading](K2Vector<PMString>& names) {
        int32 count = static_cast<int32>(names.size());
        stream->XferInt32(count);
        if (reading) {
            // The count comes from the file, so it is checked against the least size a name can
            // take before anything is built from it; a damaged count would otherwise drive the
            // loop far past the data.
            StreamUtil::CheckStoredCount(stream, count, StreamUtil::kInt32Bytes);
            names.clear();
            for (int32 i = 0; i < count; ++i) names.emplace_back().ReadWrite(stream);
        } else {
            for (PMString& name : names) name.ReadWrite(stream);
        }
    };
    xferNames(fCommonFieldNames);
    if (reading)
        for (const PMString& name : fCommonFieldNames) fCommonFieldNamesUTF8.push_back(name.GetUTF8String());
    // The pattern for all later additions: written unconditionally, read only from the schema that
    // introduced it. A document of schema 16 is read as far as the common layer switch, and the
    // bank, groups, positions, master field and sort direction keep the values they had.
    if (!reading || schema >= 12) xferNames(fIgnoredVersions);
    fVersionFieldName.ReadWrite(stream);
    fFileNamePattern.ReadWrite(stream);
    fPDFPresetName.ReadWrite(stream);
    fOutputFolder.ReadWrite(stream);
    if (!reading) fReserved = 0;
    stream->XferInt32(fReserved);
    fBaseVersionName.ReadWrite(stream);
    fDataSourceName.ReadWrite(stream);
    if (fDSVFilter) {
        fDSVFilter->ReadWrite(stream);
    } else {
        // The filter's data stands in the middle of the stream and has to be read even when this
        // object has no filter yet, or the fields after it would be misread. If none can be made,
        // there is no way to go on.
        ITBDSVFilter* filter = NewITBDSVFilter();
        if (!filter) throw StreamUtil::DamagedStream();
        filter->ReadWrite(stream);
        fDSVFilter = filter;
    }
    if (!reading || schema >= 13) fCustomScript.ReadWrite(stream);
    if (!reading || schema >= 15) {
        stream->XferInt32(fMorphOption);
        stream->XferInt32(fVersioningMethod);
    }
    if (!reading || schema >= 16) stream->XferBool(fEnableCommonLayer);
    if (!reading || schema >= 50) {
        fAssetBank.ReadWriteOverrides(stream);
        fPageField.ReadWrite(stream);
        fPositionField.ReadWrite(stream);
        fAssetField.ReadWrite(stream);
        int32 groups = static_cast<int32>(fVersionGroups.size());
        stream->XferInt32(groups);
        if (reading) {
            StreamUtil::CheckStoredCount(stream, groups, StreamUtil::kInt32Bytes * 3);
            // Read into a list of its own and swapped in at the end, so a throw half way leaves
            // the groups held before as they were.
            VersionGroupList read;
            for (int32 i = 0; i < groups; ++i) {
                auto group = std::make_shared<VersionGroup>();
                group->ReadWrite(stream);
                read.push_back(group);
            }
            fVersionGroups.swap(read);
        } else {
            for (const auto& group : fVersionGroups) group->ReadWrite(stream);
        }
        stream->XferBool(fPaginate);
        stream->XferBool(fVersionEntireSlot);
        fAssetPath.ReadWrite(stream);
    }
    if (!reading || schema >= 51) {
        stream->XferBool(fEnablePosition);
        fPositionXField.ReadWrite(stream);
        fPositionYField.ReadWrite(stream);
    }
    if (!reading || schema >= 52) fMasterField.ReadWrite(stream);
    if (!reading || schema >= 53) fAssetBank.ReadWriteFormattingRuleAssets(stream);
    if (!reading || schema >= 54) stream->XferInt32(fSortDirection);
}

// The first stored form kept the data source and version field names and, from its second
// schema, the versions each frame was added to and the versions the user had hidden. A frame's
// versions become its version label once the document is open (the page items cannot be
// written while the document is being read); hidden versions are the layers' business now.
void TBVersionData::ReadLeastForm(IPMStream* stream, int16 schema)
{
    fDataSourceName.ReadWrite(stream);
    fVersionFieldName.ReadWrite(stream);
    fPendingLabels.clear();
    fDataLoaded = kFalse;
    // Schema 1 ends here; the frames and the hidden versions came with 2.
    if (schema < 2) return;
    int32 frames = 0;
    stream->XferInt32(frames);
    StreamUtil::CheckStoredCount(stream, frames, StreamUtil::kReferenceBytes + StreamUtil::kInt32Bytes);
    std::map<UID, std::vector<PMString>> labels;
    for (int32 f = 0; f < frames; ++f) {
        UID frame;
        int32 count = 0;
        stream->XferReference(frame);
        stream->XferInt32(count);
        StreamUtil::CheckStoredCount(stream, count, StreamUtil::kInt32Bytes);
        // A frame listed more than once gathers its names under one entry. The names are kept as
        // read; empty and repeated ones are dropped later by ApplyPendingLabels.
        std::vector<PMString>& names = labels[frame];
        for (int32 n = 0; n < count; ++n) names.emplace_back().ReadWrite(stream);
    }
    int32 hidden = 0;
    stream->XferInt32(hidden);
    StreamUtil::CheckStoredCount(stream, hidden, StreamUtil::kInt32Bytes);
    // The names are read only to move the stream past them.
    for (int32 h = 0; h < hidden; ++h) PMString().ReadWrite(stream);
    // Handed over last: if damaged data ends the reading early, no half-read set of labels is left
    // waiting.
    fPendingLabels.swap(labels);
}

void TBVersionData::ApplyPendingLabels()
{
    if (fPendingLabels.empty()) return;
    std::map<UID, std::vector<PMString>> pending;
    // The member is emptied before any label is written, so the labels are applied once and a call
    // that comes back here during the work finds nothing to do.
    pending.swap(fPendingLabels);
    IDataBase* db = ::GetDataBase(this);
    if (!db) return;
    for (const auto& [uid, names] : pending) {
        // The UIDs come from the stored file, so one may no longer stand for an object; its names
        // are then dropped.
        if (!db->IsValidUID(uid)) continue;
        InterfacePtr<IScriptLabel> label(db, uid, IID_ISCRIPTLABEL);
        if (!label) continue;
        // Merged with what the item has by now, not written over it: "DE," with DE and FR waiting
        // becomes "DE,FR,".
        std::vector<PMString> entries = EntriesOf(label->GetTag(Fixed(kVersionLabelKey)));
        for (const PMString& name : names)
            if (!name.IsEmpty() && std::find(entries.begin(), entries.end(), name) == entries.end())
                entries.push_back(name);
        label->SetTag(Fixed(kVersionLabelKey), LabelOf(entries));
    }
}

VersionRecord::VersionRecord(ITBRecord* record, const PMString& version, const PMString& slot)
    : fRecord(record), fSlot(version, slot)
{
    // The record holds a reference of its own for as long as it lives, matched by the release in
    // the destructor. A null record is allowed and leaves the slot as the only content.
    if (fRecord) fRecord->AddRef();
}

VersionRecord::~VersionRecord()
{
    if (fRecord) fRecord->Release();
}

// ---- Operations of a later build

bool16 TBVersionData::SelectionHasSlotsWithData()
{
    // Each selected slot is tried with each selected version and the first pair with records ends
    // the search, so with either selection empty the answer is false. The records themselves are
    // not used.
    for (const PMString& slotName : fSelectedSlots) {
        for (const PMString& version : fSelectedVersions) {
            TBRefCountedList<ITBRecord> records;
            if (GetSlotRecords(VersionSlot(version, slotName), records)) return kTrue;
        }
    }
    return kFalse;
}
bool16 TBVersionData::CanPaginateOrMoveToPosition()
{
    // Both the page and the position field must be set; with one of them empty the selection is
    // not looked at.
    return fPageField.IsEmpty() || fPositionField.IsEmpty() ? kFalse : SelectionHasSlotsWithData();
}
bool16 TBVersionData::GetSelectedVersionAndSlots(const UIDList& items, K2Vector<PMString>& versions,
                                                 K2Vector<PMString>& slots)
{
    // Versions and slots are added once, in the order met, to whatever the caller's lists hold
    // already. Items that FindContainer does not know are passed over.
    const auto addOnce = [](K2Vector<PMString>& list, const PMString& text) {
        if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
    };
    for (int32 i = 0; i < items.Length(); ++i) {
        TBContainerData* container = FindContainer(items.GetRef(i));
        if (!container) continue;
        // A frame with fields lies in the slots of its fields' records, as the slot's
        // containers list it; only one without fields goes by its slot tag.
        if (!container->IsPlaceHolder() && (container->fInstances.Length() > 0 || container->fSlotTag.IsEmpty())) {
            bool any = false;
            for (TBVersionedInstance* instance : container->fInstances) {
                VersionedFieldFamily* family = instance->fMember ? instance->fMember->fFamily : nullptr;
                VersionedFieldFamilyMember* first =
                    family && family->fMembers.Length() > 0 ? family->fMembers.GetAt(0) : nullptr;
                // The slot is taken from the first member of the field's family, not from the
                // member placed in the frame, so the versions of one field all lead to the same
                // slot. An instance without a family or record adds nothing.
                if (!first || !first->fVersionRecord) continue;
                addOnce(slots, first->fVersionRecord->fSlot.GetSlot());
                any = true;
            }
            // The version is the layer the frame lies on, whatever version its fields' records
            // have, and it is added only when some slot was found.
            if (any) addOnce(versions, container->fLayerName);
            continue;
        }
        VersionFrameID id;
        // Placeholders and tagged frames without fields come here, where the identity gives both
        // the slot and the version.
        container->MakeFrameID(id);
        addOnce(slots, id.GetSlot().GetSlot());
        addOnce(versions, id.GetSlot().GetVersion());
    }
    return kTrue;
}
bool16 TBVersionData::SelectSlotFrames(const VersionSlot& slot)
{
    UIDList frames(::GetDataBase(this));
    GetFramesOccupyingSlot(slot, frames, kTrue);
    if (frames.Length() == 0) return kFalse;
    SelectSplineItems(frames);
    return kTrue;
}
bool16 TBVersionData::SelectSplineItems(const UIDList& items)
{
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> active(selections ? selections->QueryActiveSelection() : nullptr);
    // The answer is an error code carried in a bool16: kSuccess, which is 0, also when there is
    // nothing to select or no active selection. A caller must not read it as true for done.
    if (items.Length() == 0 || !active) return kSuccess;
    active->Deselect();
    return active->SelectItems(items) ? kSuccess : kFailure;
}
int32 TBVersionData::ApplyVersionToFrames(const UIDList& frames, const VersionSlot& slot)
{
    for (int32 i = 0; i < frames.Length(); ++i) {
        const int32 result = ApplyVersionToFrame(frames.GetRef(i), slot);
        // The first failure ends the loop, and frames before it have the version already. Undoing
        // that is left to a surrounding sequence, as DuplicateToVersion has.
        if (result != kSuccess) return result;
    }
    return kSuccess;
}
void TBVersionData::MakeContainerSelection(ContainerData* given)
{
    TBContainerData* container = Own(given);
    if (!container) return;
    // Shown before anything is selected, because items on a hidden layer cannot be selected in the
    // layout.
    ActivateAndShowLayer(container->fLayerName, kFalse);
    if (container->IsPlaceHolder()) {
        // A placeholder has no frame to select, so its first action, the best one, is carried out
        // instead. One without actions only has its layer shown.
        if (ContainerAction* first = container->fActions.GetAt(0)) container->DoAction(*this, first, 1);
        return;
    }
    SelectSplineItems(UIDList(container->fFrame));
}
