/*
 * Answers pagination requests from process-wide settings and does the page work through the host's
 * commands and facades. The allowed rules of a set are looked up by set name and record key, and
 * the finished list is cached until the rules or the rule-set manager change. Moves and
 * paginations share one grid of places, reached through PageOfText and PlaceOnPage. A pagination
 * run flattens the wrapper tree into records and takes each through checks, page insertion,
 * snippet import, filling and callback. Settings, cache and counters are statics without a lock,
 * so calls belong on one thread.
 */
#include "PaginationUtilsStandIn.h"

#include "ITBField.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "ITBRecord.h"
#include "ITBRuleSetFacade.h"
#include "ITBVersionData.h"
#include "PaginationModuleStandIn.h"
#include "PaginationTemplateRules.h"
#include "TBError.h"

#include "base/IPMStream.h"
#include "base/RangeData.h"
#include "base/StreamUtil.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IDocumentLayer.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/IMasterPage.h"
#include "layout/IMasterSpread.h"
#include "layout/IMasterSpreadList.h"
#include "layout/IPageList.h"
#include "layout/ISpreadList.h"
#include "layout/ITransformFacade.h"
#include "layout/PageCommandUtils.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetExport.h"
#include "snippets/ISnippetImport.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

namespace {

// Set name and record key ("" for any product) -> the rules allowed.
std::map<std::pair<std::string, std::string>, std::vector<std::string>>& AllowedRules()
{
    // Built on first use, so a call made while other statics are still being set up finds a ready
    // map.
    static std::map<std::pair<std::string, std::string>, std::vector<std::string>> rules;
    return rules;
}

}  // namespace

namespace {

// An answer handed out, kept for the next product placed through the same set: it stands
// while no rule-set manager has changed since (the changes counted to its implementation: the
// rest of the document object changes with every product placed), its sets come from the
// document rather than a storage's files, and the allowed rules have not changed either.
struct KeptAnswer {
    // Database, manager, set and chooser identify an answer; the generation, implementation and
    // change count below only tell whether it is still current.
    const IDataBase* fDataBase = nullptr;
    UID fManager;
    std::string fSet;
    // The allowed list that chose the names, or null when the set has none.
    const std::vector<std::string>* fChooser = nullptr;
    // Needed beside fChooser: AllowRules can replace a list's contents in the same map node, which
    // leaves the pointer equal although the rules differ.
    uint64 fRulesGeneration = 0;
    ImplementationID fImpl;
    uint64 fMadeAt = 0;
    // Shared with the callers that received it, so dropping the kept answer leaves their list
    // alive.
    ITBPaginationUtils::AllowedRuleNames fNames;
};

uint64 gRulesGeneration = 0;

std::vector<KeptAnswer>& KeptAnswers()
{
    static std::vector<KeptAnswer> kept;
    return kept;
}

// A change of the allowed rules: no answer made before stands.
void RulesChanged()
{
    ++gRulesGeneration;
    KeptAnswers().clear();
}

}  // namespace

void PaginationUtilsStandIn::AllowRules(const std::string& setName, const std::vector<std::string>& ruleNames,
                                        const std::string& recordKey)
{
    // Replaces an earlier list for the same key. An empty list is stored too and allows no rule at
    // all, whereas a set without an entry allows every rule.
    AllowedRules()[{setName, recordKey}] = ruleNames;
    RulesChanged();
}

namespace {

// Page text and position -> the rule of that place.
std::map<std::pair<std::string, int32>, std::string>& PlaceRules()
{
    static std::map<std::pair<std::string, int32>, std::string> rules;
    return rules;
}

// An empty message means that moves are not made to fail; the countdown beside it is then left
// alone.
std::string gMoveFailure;
int32 gMovesBeforeFailure = 0;
std::string gPaginationFailure;
int32 gPaginations = 0;

PMString Fixed(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

PMRect PasteboardBounds(const UIDRef& item)
{
    // Without the geometry facade the answer is a default PMRect, not an error.
    Utils<IGeometryFacade> geometry;
    return geometry ? geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds)
                    : PMRect();
}

// The page of a page text (its number, from 1), or gNull.
UIDRef PageOfText(const UIDRef& document, const PMString& pageText)
{
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    bool failed = false;
    const int32 number = pageText.GetAsNumber(&failed);
    // Page texts count from 1 and the list from 0, so "3" reads index 2. The null reference has no
    // database, which is what callers test for.
    if (!pages || failed || number < 1 || number > pages->GetPageCount()) return UIDRef::gNull;
    return UIDRef(document.GetDataBase(), pages->GetNthPageUID(number - 1));
}

// Where the position's place begins on the page, on the pasteboard.
PMPoint PlaceOnPage(const UIDRef& page, int32 position)
{
    // With the page's corner at (100, 50), position 2 has the offset (306, 36) and so begins at
    // (406, 86).
    const PMPoint corner = PasteboardBounds(page).GetPoint(PMRect::kTopLeft);
    const PMPoint offset = PaginationUtilsStandIn::PlaceOfPosition(position);
    return PMPoint(corner.X() + offset.X(), corner.Y() + offset.Y());
}

}  // namespace

void PaginationUtilsStandIn::ClearRules()
{
    // The kept answers point into these lists, so RulesChanged must follow before anything can
    // look at them again.
    AllowedRules().clear();
    RulesChanged();
    PlaceRules().clear();
}

PMPoint PaginationUtilsStandIn::PlaceOfPosition(int32 position)
{
    // Integer division gives the row and the remainder the column: position 4 has index 3, so
    // column 1 and row 1, which is (306, 236).
    const int32 index = position < 1 ? 0 : position - 1;
    return PMPoint(36 + 270 * (index % 2), 36 + 200 * (index / 2));
}

void PaginationUtilsStandIn::NameRule(const std::string& pageText, int32 position, const std::string& ruleName)
{
    // Erasing, rather than storing an empty name, makes GetRuleForPosition answer kFalse for the
    // place instead of handing out an empty rule.
    if (ruleName.empty())
        PlaceRules().erase({pageText, position});
    else
        PlaceRules()[{pageText, position}] = ruleName;
}

void PaginationUtilsStandIn::FailMoves(const std::string& message, int32 movesFirst)
{
    gMoveFailure = message;
    gMovesBeforeFailure = movesFirst;
}

bool16 PaginationUtilsStandIn::MoveItemsToPosition(ITBProject*, const UIDList& items, const PMString& pageText,
                                                   int32 position, PMString& errorText)
{
    // The countdown runs only while a message is set. With movesFirst 2, two calls see 2 and 1 and
    // go on, the third sees 0 and fails, and later ones see negative values and keep failing. A
    // call with no items uses up one of the count as well, since this test comes first.
    if (!gMoveFailure.empty() && gMovesBeforeFailure-- <= 0) {
        errorText = Fixed(gMoveFailure);
        return kFalse;
    }
    if (items.Length() == 0) return kTrue;
    IDataBase* db = items.GetDataBase();
    InterfacePtr<IHierarchy> first(items.GetRef(0), IID_IHIERARCHY);
    const UIDRef document(db, db ? db->GetRootUID() : kInvalidUID);
    const UIDRef page = PageOfText(document, pageText);
    if (!page.GetDataBase()) {
        errorText = Fixed("The page " + pageText.GetUTF8String() + " is not in the document: nothing was moved.");
        return kFalse;
    }
    Utils<IGeometryFacade> geometry;
    Utils<ITransformFacade> transform;
    if (!geometry || !transform) {
        errorText = Fixed("The stand-in pagination module cannot move page items here.");
        return kFalse;
    }
    // The corner of the joint bounds is the reference, so the items keep their arrangement among
    // themselves. A corner at (50, 60) and a target at (306, 36) move every item by (256, -24).
    const PMPoint corner = geometry->GetItemsBounds(items, Transform::PasteboardCoordinates(), Geometry::kPathBounds)
                               .GetPoint(PMRect::kTopLeft);
    const PMPoint target = PlaceOnPage(page, position);
    const PMReal dx = target.X() - corner.X(), dy = target.Y() - corner.Y();
    // Items already in place succeed without a transform, so no empty change is made to the
    // document.
    if (dx == 0.0 && dy == 0.0) return kTrue;
    const ErrorCode moved =
        transform->TransformItems(items, Transform::PasteboardCoordinates(), Transform::TransformOrigin::At(corner),
                                  Transform::TransformValue::TranslateBy(dx, dy));
    if (moved == kSuccess) return kTrue;
    // The failure is reported by the return value and errorText alone; the global error code is
    // not left set for whatever the caller does next.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    errorText = Fixed("The page items could not be moved (host error " + std::to_string(moved) + ").");
    return kFalse;
}

bool16 PaginationUtilsStandIn::GetRuleForPosition(ITBProject*, const PMString& pageText, int32 position,
                                                  PMString& ruleName)
{
    // Looked up with find, because indexing would create an empty entry for every place asked
    // about. ruleName stays untouched when there is none.
    const auto found = PlaceRules().find({pageText.GetUTF8String(), position});
    if (found == PlaceRules().end()) return kFalse;
    ruleName = Fixed(found->second);
    return kTrue;
}

int32 PaginationUtilsStandIn::InsertFormattingRuleSet(ITextModel* story, int32 at, ITBProject*,
                                                     ITBProductGroupWrapper* wrapper, const PMString& ruleSetName,
                                                     PMString& errorText)
{
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
    // These failures leave errorText as it was, so a caller cannot count on a text with every
    // kFailure.
    if (!db || !facade) return kFailure;
    const UIDRef document(db, db->GetRootUID());
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    if (!sets || !sets->SetExists(WideString(ruleSetName))) {
        errorText = Fixed("Rule Set does not exist");
        return kFailure;
    }
    int32 position = at;
    // Held while the rules go in: an insertion may ask for the names again.
    const AllowedRuleNames allowed = GetAllowedRuleNames(document, ruleSetName, wrapper, 0);
    for (const PMString& rule : *allowed) {
        // The insertion point moves on by what the story grew. A rule put in at 10 that takes the
        // story from 100 to 112 characters sends the next one to 22; a rule that adds nothing
        // leaves the point where it is.
        const int32 before = story->TotalLength();
        const ErrorCode result = facade->Lua_InsertFormattingRule(WideString(rule), wrapper, document, story,
                                                                  RangeData(position, position), errorText);
        if (result != kSuccess) return result;
        position += story->TotalLength() - before;
    }
    return kSuccess;
}

ErrorCode PaginationUtilsStandIn::ApplyTemplatePaginationRules(ITBProductStyle* style, const UIDList& items,
                                                               ITBProductGroupWrapper* product, PMString& errorText)
{
    // The walker is built for this one call and is handed this object as its pagination utilities;
    // its result goes back unchanged.
    return PaginationTemplateRules(style, product, this).Apply(items, errorText);
}

ITBPaginationUtils::AllowedRuleNames PaginationUtilsStandIn::GetAllowedRuleNames(const UIDRef& ruleSetManager,
                                                                                const PMString& setName,
                                                                                ITBProductGroupWrapper* wrapper, int32)
{
    InterfacePtr<ITBFormattingRuleSetMgr> sets(ruleSetManager, IID_ITBFORMATTINGRULESETMGR);
    // An empty list rather than a null pointer, since InsertFormattingRuleSet dereferences the
    // answer without a test.
    if (!sets) return std::make_shared<const K2Vector<PMString>>();
    ITBProductGroupWrapper* record = wrapper ? wrapper->GetFirstRecordWrapper() : nullptr;
    ITBRecord* data = record ? record->GetRecordForFieldByIndex(0) : nullptr;
    const std::string set = setName.GetUTF8String();
    const auto& rules = AllowedRules();
    // The product's own entry is tried first, then the one for any product. With entries for ("A",
    // "17") and ("A", ""), record 17 gets the first list and record 18 the second. With neither,
    // chooser stays null and nothing is filtered out.
    auto found = data && !rules.empty() ? rules.find({set, data->GetUniqueIdentifier().GetUTF8String()}) : rules.end();
    if (found == rules.end()) found = rules.find({set, std::string()});
    const std::vector<std::string>* chooser = found == rules.end() ? nullptr : &found->second;

    IDataBase* db = ruleSetManager.GetDataBase();
    const ImplementationID impl =
        db ? ObjectModel::Get().GetImplementation(db->GetClass(ruleSetManager.GetUID()), IID_ITBFORMATTINGRULESETMGR)
           : kInvalidImpl;
    // An empty set name on the manager is taken as the sign that the sets live in the document.
    // Otherwise the change count says nothing about them, and the list is read afresh on each
    // call.
    const bool keepable = impl != kInvalidImpl && sets->GetSetName().IsEmpty();
    auto& kept = KeptAnswers();
    // Compares only what identifies an answer, not whether it is current, so an outdated slot is
    // found and refilled instead of a second one being added for the same question.
    const auto same = [&](const KeptAnswer& answer) {
        return answer.fDataBase == db && answer.fManager == ruleSetManager.GetUID() && answer.fChooser == chooser &&
               answer.fSet == set;
    };
    auto slot = keepable ? std::find_if(kept.begin(), kept.end(), same) : kept.end();
    if (slot != kept.end() && slot->fRulesGeneration == gRulesGeneration && slot->fImpl == impl &&
        DataBaseChanges::Count(impl) == slot->fMadeAt)
        return slot->fNames;

    // Read before the rules are. If something changes the manager during the reading, the stored
    // count is already behind and the next call makes the list again.
    const uint64 madeAt = keepable ? DataBaseChanges::Count(impl) : 0;
    auto allowed = std::make_shared<K2Vector<PMString>>();
    K2Vector<WideString> members;
    // A failed read gives an empty list that is not kept, so the next call tries again.
    if (sets->GetRules(WideString(setName), members, nullptr) != kSuccess) return allowed;
    allowed->reserve(members.size());
    for (WideString& member : members) {
        // Filtering walks the set's members, so the set's order holds and allowed names that the
        // set does not list have no effect.
        if (chooser && std::find(chooser->begin(), chooser->end(), member.GetUTF8String()) == chooser->end())
            continue;
        PMString name;
        // The characters are moved out rather than copied; members is local and is not read again.
        name.Units() = std::move(member.Units());
        allowed->push_back(std::move(name));
    }
    if (!keepable) return allowed;
    if (slot == kept.end()) {
        // A few documents and sets at a time; one more than that starts afresh.
        if (kept.size() >= 16) kept.clear();
        // The slot is taken anew from the insertion, because clearing or growing the vector
        // invalidates earlier iterators. The zeros and the null are filled in just below.
        slot = kept.insert(kept.end(), KeptAnswer{db, ruleSetManager.GetUID(), set, chooser, 0, impl, 0, nullptr});
    }
    slot->fRulesGeneration = gRulesGeneration;
    slot->fImpl = impl;
    slot->fMadeAt = madeAt;
    // The cache and the caller now share one list, which callers see as const, so nobody can alter
    // the answer of the next one.
    slot->fNames = allowed;
    return allowed;
}

ErrorCode PaginationUtilsStandIn::ApplyMasterToPage(const UIDRef& document, int32 pagePosition,
                                                    const PMString& masterName)
{
    IDataBase* db = document.GetDataBase();
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
    if (!db || !pages || !masters || pagePosition < 1 || pagePosition > pages->GetPageCount()) return kFailure;
    UID master = kInvalidUID;
    for (int32 i = 0; i < masters->GetMasterSpreadCount() && !master.IsValid(); ++i) {
        InterfacePtr<IMasterSpread> spread(db, masters->GetNthMasterSpreadUID(i), IID_IMASTERSPREAD);
        // Name and prefix count equally and the first master in list order wins, so an earlier
        // master's prefix beats a later master's name.
        if (spread && (spread->GetName() == masterName || spread->GetPrefix() == masterName))
            master = masters->GetNthMasterSpreadUID(i);
    }
    if (!master.IsValid()) return kFailure;
    InterfacePtr<ICommand> apply(PageCommandUtils::CreateApplyMasterSpreadCmd(
        UIDList(UIDRef(db, pages->GetNthPageUID(pagePosition - 1))), UIDRef(db, master)));
    if (!apply) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(apply);
    // The caller gets the code as the result, and the global error code is cleared so that it does
    // not linger after the failed command.
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

ErrorCode PaginationUtilsStandIn::InsertPage(const UIDRef& document)
{
    IDataBase* db = document.GetDataBase();
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    if (!db || !pages) return kFailure;
    // Stays invalid when the document has no pages or the last page has no IMasterPage; the new
    // spread is then requested without a master.
    UID master = kInvalidUID;
    if (pages->GetPageCount() > 0)
        if (InterfacePtr<IMasterPage> last(db, pages->GetNthPageUID(pages->GetPageCount() - 1), IID_IMASTERPAGE); last)
            master = last->GetMasterSpreadUID();
    InterfacePtr<ICommand> insert(PageCommandUtils::CreateNewSpreadCmd(document, 1, -1, master));
    if (!insert) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(insert);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

namespace {

// The first count only grows, while the second falls again in the destructor, so a helper that is
// never released shows as a remainder.
int32 gHelpersMade = 0;
int32 gHelpersAlive = 0;
std::function<void()> gWhenMade;

// The asset's snippet file in the asset folder, or an empty path.
std::filesystem::path AssetFile(const std::string& folder, const PMString& assetName)
{
    if (folder.empty() || assetName.IsEmpty()) return {};
    // The extension is appended as text, so a dot within the asset name survives: "a.b" keeps both
    // parts before the extension.
    const std::filesystem::path path =
        std::filesystem::path(folder) / (assetName.GetUTF8String() + "." + kSnippetFileExtension);
    // The overload with an error code answers false for a path that cannot be examined, where the
    // other would throw.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::filesystem::path();
}

// Imports the snippet file under `parent`, its joint top-left on `topLeft` (none: where it
// was exported); the new top-level items, or kFailure with the document as it was.
ErrorCode ImportSnippetFile(const std::filesystem::path& file, const UIDRef& parent, const PMPoint* topLeft,
                            UIDList& imported)
{
    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file));
    Utils<ISnippetImport> importer;
    if (!stream || !importer) return kFailure;
    // Collected in a local list first, so `imported` keeps its former content when the import
    // fails.
    UIDList items(parent.GetDataBase());
    const ErrorCode result = importer->ImportFromStream(stream, parent, kSnippetImportPolicy, nullptr, topLeft, &items);
    if (result != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }
    imported = items;
    return kSuccess;
}

// Places assets for a caller and remembers each item in fPlaced until CleanUp deletes them. The
// destructor only lowers the count, so items stay in the document if CleanUp is not called.
class PaginationHelperStandIn : public ITBPaginationHelper {
public:
    PaginationHelperStandIn(const UIDRef& document, const PMString& assetPath)
        : fDocument(document), fAssetPath(assetPath.GetUTF8String()), fPlaced(document.GetDataBase())
    {
        ++gHelpersMade;
        ++gHelpersAlive;
    }
    ~PaginationHelperStandIn() override { --gHelpersAlive; }

    // The items come onto the first spread, right of its pages, where no page shows them.
    bool16 FindAsset(const PMString& assetName, PMString& file, UIDList& placedItems) override
    {
        const std::filesystem::path path = AssetFile(fAssetPath, assetName);
        if (path.empty()) return kFalse;
        // Set before the import, so a kFalse answer can still come with a file name; callers must
        // go by the return value.
        file = PMString(path.string().c_str(), PMString::kDontTranslateDuringCall);
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        if (!spreads || spreads->GetSpreadCount() == 0) return kFalse;
        const UIDRef spread(fDocument.GetDataBase(), spreads->GetNthSpreadUID(0));
        const PMRect bounds = PasteboardBounds(spread);
        // Bounds that end at x 612 put the items at x 712, level with the top of the spread.
        const PMPoint aside(bounds.Right() + 100, bounds.Top());
        UIDList imported(fDocument.GetDataBase());
        if (ImportSnippetFile(path, spread, &aside, imported) != kSuccess) return kFalse;
        placedItems = imported;
        // placedItems holds this call's items alone, while fPlaced gathers those of every call.
        for (int32 i = 0; i < imported.Length(); ++i) fPlaced.Append(imported[i]);
        return kTrue;
    }

    bool16 FindAssetFile(const PMString& assetName, PMString& file) override
    {
        // Only looks the file up; the document is not touched and CleanUp gets nothing more to
        // delete.
        const std::filesystem::path path = AssetFile(fAssetPath, assetName);
        if (path.empty()) return kFalse;
        file = PMString(path.string().c_str(), PMString::kDontTranslateDuringCall);
        return kTrue;
    }

    void CleanUp() override
    {
        UIDList present(fDocument.GetDataBase());
        IDataBase* db = fDocument.GetDataBase();
        // The caller may have deleted some of the items meanwhile, so only UIDs that are still
        // valid go to the delete command.
        for (int32 i = 0; i < fPlaced.Length(); ++i)
            if (db && db->IsValidUID(fPlaced[i])) present.Append(fPlaced[i]);
        // Emptied before the command runs, so a second CleanUp has nothing to do, even if the
        // deletion fails.
        fPlaced = UIDList(db);
        if (present.Length() == 0) return;
        InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(present));
        if (remove && CmdUtils::ProcessCommand(remove) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }

private:
    UIDRef fDocument;
    std::string fAssetPath;
    UIDList fPlaced;
};

// The record leaves under the node, in document order.
void CollectRecordNodes(ITBProductGroupWrapper* node, std::vector<ITBProductGroupWrapper*>& out)
{
    if (!node) return;
    // A record wrapper is taken whole and its children are not visited. The pointers are borrowed
    // from the tree, which must outlive the list.
    if (node->GetType() == ITBProductGroupWrapper::kRecordWrapper) {
        out.push_back(node);
        return;
    }
    for (ITBProductGroupWrapper* child : *node) CollectRecordNodes(child, out);
}

PMString ContentOf(ITBRecord* record, const PMString& field)
{
    // A missing record, an empty field name and an unknown field all read as empty text, so
    // callers handle them like an empty field.
    ITBField* value = record && !field.IsEmpty() ? record->GetFieldByName(field) : nullptr;
    return value ? value->GetFormattedContent() : PMString();
}

// The document layer of that name, or kInvalidUID.
UID DocumentLayerNamed(const UIDRef& document, const PMString& name)
{
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    // A missing layer list ends the loop at once and falls through to kInvalidUID.
    for (int32 i = 0; layers && i < layers->GetLayerCount(); ++i) {
        InterfacePtr<IDocumentLayer> layer(document.GetDataBase(), layers->GetNthLayerUID(i), IID_IDOCUMENTLAYER);
        if (layer && layer->GetName() == name) return layers->GetNthLayerUID(i);
    }
    return kInvalidUID;
}

// The most pages a document holds.
constexpr int32 kMaxDocumentPages = 9999;

// One record's asset at its place: kSuccess, or a failure with `error` saying why.
ErrorCode PaginateRecord(const UIDRef& document, ITBVersionData* versions, ITBProductGroupWrapper* node,
                         PMString& error)
{
    ITBRecord* record = node->GetRecordForFieldByIndex(0);
    // A record without data, or with an empty asset name below, counts as done, so the run goes on
    // to the next one.
    if (!record) return kSuccess;
    const std::string key = record->GetUniqueIdentifier().GetUTF8String();
    const PMString assetName = ContentOf(record, versions->GetAssetField());
    if (assetName.IsEmpty()) return kSuccess;
    // Asset, layer and page number are checked before any page is added or item imported, so a
    // record refused for its data has brought nothing into the document.
    const std::filesystem::path file = AssetFile(versions->GetAssetPath().GetUTF8String(), assetName);
    if (file.empty()) {
        error = Fixed("The asset " + assetName.GetUTF8String() + " of record " + key +
                      " is not in the asset folder: nothing was paginated.");
        return kFailure;
    }
    PMString version;
    versions->GetVersionForRecord(record, version);
    const UID layer = DocumentLayerNamed(document, version);
    if (!layer.IsValid()) {
        error = Fixed("The layer " + version.GetUTF8String() + " of record " + key +
                      " is not in the document: nothing was paginated.");
        return kFailure;
    }
    bool failed = false;
    const PMString pageText = ContentOf(record, versions->GetPageField());
    const int32 pageNumber = pageText.GetAsNumber(&failed);
    const int32 position = ContentOf(record, versions->GetPositionField()).GetAsNumber(&failed);
    // A position below 1 is not refused here; PlaceOfPosition puts it on the first place.
    if (failed || pageNumber < 1) {
        error = Fixed("The page or position of record " + key + " is not a number: nothing was paginated.");
        return kFailure;
    }
    // The page comes from the data: one beyond what a document can hold would have pages added
    // for a very long time before failing anyway.
    if (pageNumber > kMaxDocumentPages) {
        error = Fixed("The page " + pageText.GetUTF8String() + " of record " + key + " is beyond the " +
                      std::to_string(kMaxDocumentPages) + " pages a document can hold: nothing was paginated.");
        return kFailure;
    }
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    Utils<ITBPaginationUtils> utils;
    // A document of 3 pages and a record on page 5 take two insertions. The loop also ends when an
    // insertion fails or the count does not grow, as it would otherwise never finish.
    while (pages && utils && pages->GetPageCount() < pageNumber) {
        const int32 before = pages->GetPageCount();
        if (utils->InsertPage(document) != kSuccess || pages->GetPageCount() <= before) break;
    }
    const UIDRef page = PageOfText(document, pageText);
    // Also catches a loop that ended early, since the page number is then still beyond the page
    // count.
    if (!page.GetDataBase()) {
        error = Fixed("The page " + pageText.GetUTF8String() + " could not be added: nothing was paginated.");
        return kFailure;
    }
    const PMPoint place = PlaceOnPage(page, position);
    UIDList placed(document.GetDataBase());
    // The parent is worked out from the page and the version's layer together, which is how the
    // items come onto that layer.
    if (ImportSnippetFile(file, PageItemUtils::GetPageItemParent(page, layer), &place, placed) != kSuccess) {
        error = Fixed("The asset " + assetName.GetUTF8String() + " could not be placed: nothing was paginated.");
        return kFailure;
    }
    // The placed asset shows this record: its field specifiers are filled from it, in the
    // caller's sequence, as the module fills every product it places.
    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(::CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    // Without a style object the asset stays as imported, and the callback below still runs.
    if (style) {
        style->Initialise(placed, node, 1, 15, kFalse, 0);
        PMString populateError;
        if (style->PopulateAndApplyPaginationRules(&populateError) != kSuccess) {
            // The text from the filling is preferred; the general one steps in only when it is
            // empty.
            error = populateError.IsEmpty() ? Fixed("The asset " + assetName.GetUTF8String() + " of record " + key +
                                                    " could not be filled: nothing was paginated.")
                                            : populateError;
            return kFailure;
        }
    }
    // A TBError from the callback becomes a code and a text here, so Paginate can stop at this
    // record like at any other failure. Other exception types pass through.
    try {
        versions->CallbackFromPagination(placed, node);
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return kFailure;
    }
    return kSuccess;
}

}  // namespace

ITBPaginationHelper* PaginationHelperUtilsStandIn::CreatePaginationHelper(const UIDRef& document,
                                                                          const PMString& assetPath, ITBProject*)
{
    // Nothing here keeps the pointer, so releasing the helper is up to the caller. The counts are
    // already raised when the action runs.
    auto* helper = new PaginationHelperStandIn(document, assetPath);
    if (gWhenMade) gWhenMade();
    return helper;
}

// The pagination stops at the first record that fails; the caller's sequence takes back what
// the run placed before it.
ErrorCode PaginationHelperUtilsStandIn::Paginate(const UIDRef& document, ITBProject*, ITBDSV*,
                                                 ITBProductGroupWrapper* wrapper, PMString& error, int32)
{
    // Counted before any check, so that refused runs are included.
    ++gPaginations;
    if (!gPaginationFailure.empty()) {
        error = Fixed(gPaginationFailure);
        return kFailure;
    }
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    if (!wrapper || !versions) {
        error = Fixed("The stand-in pagination module was given no records: nothing was paginated.");
        return kFailure;
    }
    // PaginateRecord skips records with an empty asset name, so without this check a run with no
    // asset field would place nothing and still report success.
    if (versions->GetAssetField().IsEmpty()) {
        error = Fixed(
            "The stand-in pagination module places each record's asset, and no asset field is set: "
            "nothing was paginated.");
        return kFailure;
    }
    std::vector<ITBProductGroupWrapper*> nodes;
    // All records are listed before the first is placed. A tree without records succeeds with
    // nothing done.
    CollectRecordNodes(wrapper, nodes);
    for (ITBProductGroupWrapper* node : nodes)
        if (const ErrorCode result = PaginateRecord(document, versions, node, error); result != kSuccess) return result;
    return kSuccess;
}

ErrorCode PaginationHelperUtilsStandIn::PaginateMasters(const UIDRef& document, int32, ITBProject* project,
                                                        ITBDSV* view, ITBProductGroupWrapper* wrapper, PMString& error)
{
    // Goes through Paginate, so it is counted and made to fail in the same way. The mode is not
    // used, and Paginate ignores the flag.
    return Paginate(document, project, view, wrapper, error, -1);
}

void PaginationHelperUtilsStandIn::FailPagination(const std::string& message)
{
    gPaginationFailure = message;
}

int32 PaginationHelperUtilsStandIn::Paginations()
{
    return gPaginations;
}

void PaginationHelperUtilsStandIn::WhenMade(std::function<void()> action)
{
    // Replaces the earlier action; an empty function switches it off, as CreatePaginationHelper
    // tests before calling.
    gWhenMade = std::move(action);
}

int32 PaginationHelperUtilsStandIn::HelpersMade()
{
    return gHelpersMade;
}

int32 PaginationHelperUtilsStandIn::HelpersAlive()
{
    return gHelpersAlive;
}
