/*
 * Fills the dialog's search and replace lists, checks the chosen pair and runs the replacement on
 * a document, a book or the selection. InitializeDialogFields caches the sorted group and field
 * names and builds both lists from them. ValidateDialogFields and ApplyDialogFields later turn the
 * selected list positions back into those cached names, so the caches and the lists must keep the
 * same order while the dialog is open. PairChosen does that translation for both. The mode set by
 * the opener picks the branch taken in ApplyDialogFields and decides whether the scope list can be
 * used.
 */
#include "TBUISearchReplaceDialogController.h"

#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinitionList.h"
#include "ITBGenericTagProcessorSuite.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBTagUtils.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBReplaceFieldParams.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "links/IBook.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntListData.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "user/CAlert.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBUISearchReplaceDialogController, kTBUISearchReplaceDialogControllerImpl)

namespace {

// The field lists' two leading items of the resource, which never stand for a field.
constexpr int32 kSearchReplaceLeadingItems = 2;
// Both scope keys serve twice: as the items put in the scope list and as the texts
// ApplyDialogFields compares the choice with. Changing them in one place only would make the
// choice count as a layer name.
constexpr const char* kSearchReplaceAllLayersKey = "0x53500kTBAdoptAllFields";
constexpr const char* kSearchReplaceCurrentLayerKey = "0x53500kTBAdoptFieldsOnCurrentLayerKey";
constexpr const char* kSearchReplaceTitleKey = "0x53500kTBSearchReplaceDialogTitleText";

void SearchReplaceSort(K2Vector<PMString>& names)
{
    std::sort(names.begin(), names.end(), [](const PMString& a, const PMString& b) { return a < b; });
}

// The result holds the reference taken by the query and is null when no document is in front, so
// callers test it before use.
InterfacePtr<IDocument> SearchReplaceFrontDocument()
{
    Utils<ILayoutUIUtils> layout;
    return InterfacePtr<IDocument>(layout ? layout->QueryFrontDocument() : nullptr);
}

// The mode the opener set (0 document, 1 book, 2 selection), or -1 without the data.
int32 SearchReplaceMode(const IPMUnknown* boss)
{
    // The flag carries a number, not just true or false: testing it as a truth value would merge
    // book (1) and selection (2).
    InterfacePtr<IBoolData> mode(boss, IID_IBOOLDATA);
    return mode ? static_cast<int32>(mode->Get()) : -1;
}

// Alerts show the translated text of the key, which carries no user input.
void SearchReplaceError(const char* key)
{
    CAlert::ErrorAlert(PMString(key));
}

}  // namespace

// Goes from the stored UIDRef to the data source view and from there to its project. The caller
// takes over the reference to the project, but `utils` comes back as a plain pointer to an
// interface on this same boss, which the caller must not release. `utils` may be null when the
// result is null; a project in hand means it is set, so callers test only the project.
ITBProject* TBUISearchReplaceDialogController::QuerySearchProject(ITBUIUtils*& utils) const
{
    InterfacePtr<ITBUIUtils> own(this, IID_ITBUIUTILS);
    InterfacePtr<IUIDData> data(this, IID_IUIDDATA);
    utils = own.get();
    const UIDRef reference = data ? data->Get() : UIDRef();
    if (!own || !reference.GetDataBase()) return nullptr;
    InterfacePtr<ITBDSV> view(reference, IID_ITBDSV);
    InterfacePtr<ITBDSVUtils> viewUtils(reference, IID_ITBDSVUTILS);
    if (!view || !viewUtils) return nullptr;
    return viewUtils->QueryProject();
}

void TBUISearchReplaceDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    ITBUIUtils* utils = nullptr;
    InterfacePtr<ITBProject> project(QuerySearchProject(utils));
    InterfacePtr<IUIDData> data(this, IID_IUIDDATA);
    InterfacePtr<ITBDSV> view(data ? data->Get() : UIDRef(), IID_ITBDSV);
    InterfacePtr<ITBProjectHighLevel> high(project, IID_ITBPROJECTHIGHLEVEL);
    if (!project || !view || !high) return;

    // Emptied before the refill, so that a second initialization doesn't mix old names into the
    // positions.
    fGroupNames.clear();
    fFieldNames.clear();
    K2Vector<PMString> matches;
    high->GetFieldGroupNameList(fGroupNames, matches, kTrue);
    view->GetFullyQualifiedFieldNameList(fFieldNames);
    // Sorting has to come before the lists are filled, because a list position is later used
    // directly as an index into these vectors.
    SearchReplaceSort(fGroupNames);
    SearchReplaceSort(fFieldNames);

    K2Vector<PMString> placed;
    InterfacePtr<IDocument> front = SearchReplaceFrontDocument();
    if (front) {
        K2Vector<PMString> names;
        high->GetProjectNameList(names);
        if (Utils<ITBUtils> model; model) placed = model->GetFieldNamesInDocument(front.get(), names);
        SearchReplaceSort(placed);
    }

    const WidgetID search = kTBUISearchReplaceSearchForWidgetID;
    const WidgetID replace = kTBUISearchReplaceReplaceWithWidgetID;
    // Cuts each list back to its leading items, so entries of an earlier run don't pile up and the
    // first group always lands at index 2.
    utils->TruncateList(search, kSearchReplaceLeadingItems);
    utils->TruncateList(replace, kSearchReplaceLeadingItems);
    for (const PMString& group : fGroupNames) {
        utils->AddString(search, TBUIUntranslated(group), kFalse, kFalse);
        utils->AddString(replace, TBUIUntranslated(group), kFalse, kFalse);
    }
    // The separator takes up a list position and exists only when there are groups; PairChosen
    // allows for it under the same condition.
    if (!fGroupNames.empty()) {
        utils->AddSeparator(search);
        utils->AddSeparator(replace);
    }
    for (const PMString& field : fFieldNames) {
        utils->AddString(search, TBUIUntranslated(field), kFalse, kFalse);
        utils->AddString(replace, TBUIUntranslated(field), kFalse, kFalse);
    }
    // Names placed in the document but not offered by the view can still be searched for.
    const bool wasEmpty = utils->GetListLength(search) == 0;
    bool separated = wasEmpty;
    // These names go to the search list only, after the last field, so up to there both lists hold
    // the same item at the same position. One separator at most sets them apart.
    for (const PMString& name : placed) {
        if (utils->FindString(search, name, 0) >= 0) continue;
        if (!separated) utils->AddSeparator(search);
        separated = true;
        utils->AddString(search, TBUIUntranslated(name), kFalse, kFalse);
    }
    // Index 0 is a leading item, so an untouched list gives 0 - 2 = -2 in validation and the user
    // is asked to choose.
    utils->SelectIndex(search, 0, kTrue, kTrue);
    utils->SelectIndex(replace, 0, kTrue, kTrue);

    const WidgetID scope = kTBUISearchReplaceScopeWidgetID;
    utils->ClearList(scope);
    utils->AddString(scope, PMString(kSearchReplaceAllLayersKey), kFalse, kFalse);
    utils->AddString(scope, PMString(kSearchReplaceCurrentLayerKey), kFalse, kFalse);
    const int32 mode = SearchReplaceMode(this);
    if (mode < 0) return;
    if (mode == 0) {
        utils->AddSeparator(scope);
        if (front) utils->FillWithLayerNames(scope, front.get());
        utils->SelectIndex(scope, 0, kTrue, kTrue);
        utils->EnableWidget(scope, kTrue);
    } else {
        // Layers matter only for a single document; the book and selection branches of
        // ApplyDialogFields never read this list.
        utils->EnableWidget(scope, kFalse);
    }
}

// Takes positions already reduced by the leading items and appends the names to `search` and
// `replace`, which should therefore come in empty. Two groups give their corresponding fields, two
// fields give one name each. After a false result the vectors may be partly filled and must not be
// used.
bool TBUISearchReplaceDialogController::PairChosen(ITBProject* project, ITBUIUtils* utils, int32 s, int32 r,
                                                   K2Vector<PMString>& search, K2Vector<PMString>& replace,
                                                   bool16& placedOnly) const
{
    const int32 groups = static_cast<int32>(fGroupNames.size());
    placedOnly = kFalse;
    if (s < groups && r < groups) {
        InterfacePtr<ITBProjectHighLevel> high(project, IID_ITBPROJECTHIGHLEVEL);
        // Groups without a single pair of corresponding fields would replace nothing.
        return high && high->GetFieldGroupPairs(fGroupNames[s], fGroupNames[r], search, replace) == 0 &&
               !search.empty();
    }
    // Skips the groups and their separator. With 3 groups the first field sits at list index 6,
    // arrives here as 4 and becomes 4 - (3 + 1) = 0. Without groups there is no separator and the
    // position is already the field index.
    if (groups > 0) {
        s -= groups + 1;
        r -= groups + 1;
    }
    const int32 fields = static_cast<int32>(fFieldNames.size());
    if (s >= 0 && s < fields) {
        search.push_back(fFieldNames[s]);
    } else {
        // Positions past the cached fields have no entry in fFieldNames, so the name is read from
        // the list itself. With 3 groups and 5 fields, the first placed name arrives as 10 and
        // becomes 6, beyond the last field index 4.
        search.push_back(utils->GetSelectedString(kTBUISearchReplaceSearchForWidgetID));
        placedOnly = kTrue;
    }
    // A replacement has to be a field the view offers, so there is no fallback to the list text
    // here.
    if (r < 0 || r >= fields) return false;
    replace.push_back(fFieldNames[r]);
    return true;
}

// Returns the widget that needs correcting, or kInvalidWidgetID when the dialog may go on. Without
// a project it lets the dialog proceed, and ApplyDialogFields then returns without replacing
// anything.
WidgetID TBUISearchReplaceDialogController::ValidateDialogFields(IActiveContext*)
{
    ITBUIUtils* utils = nullptr;
    InterfacePtr<ITBProject> project(QuerySearchProject(utils));
    if (!project) return kInvalidWidgetID;
    const int32 s = utils->GetSelectedIndex(kTBUISearchReplaceSearchForWidgetID) - kSearchReplaceLeadingItems;
    if (s < 0) {
        SearchReplaceError("0x53500kTBSearchReplaceSelectSearchForErrorKey");
        return kTBUISearchReplaceSearchForWidgetID;
    }
    const int32 r = utils->GetSelectedIndex(kTBUISearchReplaceReplaceWithWidgetID) - kSearchReplaceLeadingItems;
    if (r < 0) {
        SearchReplaceError("0x53500kTBSearchReplaceSelectReplaceWithErrorKey");
        return kTBUISearchReplaceReplaceWithWidgetID;
    }
    // Comparing positions is enough, since both lists share the same items up to the last field.
    if (r == s) {
        SearchReplaceError("0x53500kTBSearchReplaceSelectDifferentFieldsErrorKey");
        return kTBUISearchReplaceReplaceWithWidgetID;
    }
    const int32 groups = static_cast<int32>(fGroupNames.size());
    if (s < groups && r < groups) {
        // Groups whose fields do not correspond would replace nothing: say so and let the
        // user choose again.
        K2Vector<PMString> search, replace;
        bool16 placedOnly = kFalse;
        if (!PairChosen(project, utils, s, r, search, replace, placedOnly)) {
            SearchReplaceError("0x53500kTBSearchReplaceGroupsNotPairedErrorKey");
            return kTBUISearchReplaceReplaceWithWidgetID;
        }
        return kInvalidWidgetID;
    }
    // A group can't be paired with a single field: with 3 groups, s = 1 and r = 5 ends here.
    if ((s < groups) != (r < groups)) return kTBUISearchReplaceReplaceWithWidgetID;
    return kInvalidWidgetID;
}

void TBUISearchReplaceDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    ITBUIUtils* utils = nullptr;
    InterfacePtr<ITBProject> project(QuerySearchProject(utils));
    InterfacePtr<IUIDData> data(this, IID_IUIDDATA);
    InterfacePtr<ITBDSV> view(data ? data->Get() : UIDRef(), IID_ITBDSV);
    if (!project || !view) return;
    InterfacePtr<ITBFieldDefinitionList> definitions(view->QueryFieldDefinitions());
    if (!definitions) return;
    const int32 s = utils->GetSelectedIndex(kTBUISearchReplaceSearchForWidgetID) - kSearchReplaceLeadingItems;
    const int32 r = utils->GetSelectedIndex(kTBUISearchReplaceReplaceWithWidgetID) - kSearchReplaceLeadingItems;
    if (s < 0 || r < 0) return;
    K2Vector<PMString> search, replace;
    bool16 placedOnly = kFalse;
    // The pair is worked out again because validation throws its name vectors away.
    if (!PairChosen(project, utils, s, r, search, replace, placedOnly)) return;

    const int32 mode = SearchReplaceMode(this);
    if (mode < 0) return;
    PMString result;
    if (mode == 2) {
        Utils<ISelectionUtils> selection;
        InterfacePtr<ITBGenericTagProcessorSuite> suite(
            selection ? selection->QueryActiveSuite<ITBGenericTagProcessorSuite>() : nullptr);
        if (!suite || !suite->CanReplaceFields()) return;
        TBReplaceFieldParams params;
        params.fProject = project.get();
        params.fFieldNames = search;
        params.fReplacementFieldNames = replace;
        params.fSearchFieldNotInDataSource = placedOnly;
        // The sequence gathers the commands run inside it into one undo step under the dialog's
        // title, and each begin needs its matching end.
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        if (sequence) sequence->SetName(PMString(kSearchReplaceTitleKey));
        suite->ReplaceFields(params);
        CmdUtils::EndCommandSequence(sequence);
        return;
    }
    Utils<ITBTagUtils> tags;
    if (!tags) return;
    if (mode == 1) {
        InterfacePtr<IPointerData> held(this, IID_IPOINTERDATA);
        InterfacePtr<IIntListData> indexes(this, IID_ITBUIBOOKCONTENTSDATA);
        // The pointer is stored without a type, so the opener must have put in exactly an IBook*
        // and must keep the book alive while the dialog is open.
        IBook* book = held ? static_cast<IBook*>(held->Get()) : nullptr;
        if (!book || !indexes) return;
        tags->ReplaceFieldsForBook(book, project, search, replace, indexes->Get(), result);
        CAlert::InformationAlert(result);
        return;
    }
    InterfacePtr<IDocument> front = SearchReplaceFrontDocument();
    if (!front) return;
    const PMString chosen = utils->GetSelectedString(kTBUISearchReplaceScopeWidgetID);
    // Any choice other than the two fixed entries is taken as a layer name, which travels to
    // ReplaceFields in `chosen`.
    ITBTagUtils::eReplaceFieldsLayerType layers = ITBTagUtils::kNamedLayer;
    if (chosen == PMString(kSearchReplaceAllLayersKey)) layers = ITBTagUtils::kAllLayers;
    else if (chosen == PMString(kSearchReplaceCurrentLayerKey)) layers = ITBTagUtils::kActiveLayer;
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    if (sequence) sequence->SetName(PMString(kSearchReplaceTitleKey));
    tags->ReplaceFields(::GetUIDRef(front.get()), project, search, replace, layers, chosen, result);
    CmdUtils::EndCommandSequence(sequence);
    CAlert::InformationAlert(result);
}
