/*
 * Gives the page dialogs one way to read a view, fill field lists, pick records and finish an
 * update, through static functions that hold no state of their own. ViewOf must succeed first,
 * since TakeRecords and AfterUpdate use its pointers without testing them. TakeRecords fills one
 * of two record forms, the caller runs its update, and AfterUpdate saves and redraws. Remember and
 * Remembered share string lists on the session, where position is the only link between a text and
 * its widget, so writer and reader must keep to the same order.
 */
#include "TBUIPageDialogChoices.h"

#include "ITBDSV.h"
#include "ITBFieldDefinition.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectUtils.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <algorithm>

TBUIPageDialogChoices::View TBUIPageDialogChoices::ViewOf(const IPMUnknown* dialog)
{
    View view;
    InterfacePtr<const IUIDData> data(dialog, IID_IUIDDATA);
    if (!data || !data->Get().GetDataBase()) return view;
    InterfacePtr<ITBDSVUtils> utils(data->Get(), IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    InterfacePtr<ITBDSV> dsv(data->Get(), IID_ITBDSV);
    InterfacePtr<ITBFieldDefinitionList> definitions(dsv ? dsv->QueryFieldDefinitions() : nullptr);
    if (!utils || !project || !definitions) return view;
    // Filled only after all the queries have succeeded, so a failure on the way returns a view
    // that tests false and has no half-set members.
    view.fView = data->Get();
    view.fUtils = std::move(utils);
    view.fProject = std::move(project);
    view.fDefinitions = std::move(definitions);
    return view;
}

K2Vector<PMString> TBUIPageDialogChoices::FieldNames(const ITBFieldDefinitionList* definitions, bool withKeys,
                                                     bool sorted)
{
    K2Vector<PMString> names;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        // Indexes without a definition are skipped too, so the result can be shorter than Length()
        // and a name's position is not a definition index.
        if (!definition || (!withKeys && definition->IsKeyField())) continue;
        names.push_back(TBUIUntranslated(definition->GetName()));
    }
    if (sorted) std::sort(names.begin(), names.end());
    return names;
}

void TBUIPageDialogChoices::RefillList(ITBUIUtils* utils, const WidgetID& list, const K2Vector<PMString>& names)
{
    // The fixed entries stay at indexes 0 and 1, so the first name lands at 2. The controllers
    // rely on this when they take an index below 2 as no field chosen.
    utils->TruncateList(list, 2);
    if (!names.empty()) utils->AddStrings(list, names, kFalse);
}

bool TBUIPageDialogChoices::TakeRecords(const View& view, bool selected, Records& records)
{
    // This branch sets only the wrapper and the other only the names, so a caller that passes in
    // fresh records can test fWrapper to know which form it got.
    if (selected) {
        InterfacePtr<ITBProductGroupWrapperFactory> factory(view.fView, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
        records.fWrapper =
            InterfacePtr<ITBProductGroupWrapper>(factory ? factory->QueryWrapperForSelection(1, kFalse) : nullptr);
        return records.fWrapper != nullptr;
    }
    InterfacePtr<ITBProjectHighLevel> highLevel(view.fProject, IID_ITBPROJECTHIGHLEVEL);
    if (!highLevel) return false;
    highLevel->GetProjectNameList(records.fNames);
    return true;
}

void TBUIPageDialogChoices::AfterUpdate(const View& view, const UIDRef& document)
{
    InterfacePtr<ITBProjectHighLevel> highLevel(view.fProject, IID_ITBPROJECTHIGHLEVEL);
    if (highLevel) {
        PMString error;
        // The fields were written into the records; a save that fails must not pass as
        // done, or the user believes the pages are kept.
        const ErrorCode saved = highLevel->DoSave(0xffff, error);
        if (saved != kSuccess)
            CAlert::ErrorAlert(error.IsEmpty() ? PMString("0x53500kTBPageNumbersSaveFailedKey") : error);
    }
    // Reached after a failed save too: the records have already changed, so the views still need
    // redrawing.
    InterfacePtr<ITBProjectUtils> projectUtils(view.fProject, IID_ITBPROJECTUTILS);
    if (!projectUtils) return;
    Utils<ITBUtils> utils;
    // A book update passes an empty UIDRef, whose null database skips the document check while the
    // redraw still runs.
    if (utils && document.GetDataBase()) utils->AutoCheckForErrorsIfNeeded(document);
    projectUtils->RedrawDSVs(32);
}

namespace {

// The reference from QueryInterface passes to the caller, who must hold it in an InterfacePtr to
// have it released. Null without a session.
IStringListData* PageDialogQueryStore(PMIID store)
{
    ISession* session = GetExecutionContextSession();
    return session ? static_cast<IStringListData*>(session->QueryInterface(store)) : nullptr;
}

}  // namespace

void TBUIPageDialogChoices::Remember(const ITBUIUtils* utils, PMIID store, const std::vector<WidgetID>& widgets)
{
    InterfacePtr<IStringListData> kept(PageDialogQueryStore(store));
    if (!kept) return;
    K2Vector<PMString> texts;
    // A widget with entries is kept as a list, any other by its check state. One text is pushed
    // per widget whatever its state, so positions do not shift: the sixth widget is always at
    // index 5.
    for (const WidgetID& widget : widgets)
        texts.push_back(utils->GetListLength(widget) > 0
                            ? TBUIUntranslated(utils->GetSelectedString(widget))
                            : PMString(utils->IsChecked(widget) ? "1" : "0", PMString::kDontTranslateDuringCall));
    kept->Set(texts);
}

PMString TBUIPageDialogChoices::Remembered(PMIID store, size_t index)
{
    InterfacePtr<IStringListData> kept(PageDialogQueryStore(store));
    // A store with too few texts gives the empty string, which callers read as no kept choice and
    // answer with their own default.
    if (!kept || index >= kept->Get().size()) return PMString();
    return TBUIUntranslated(kept->Get()[index]);
}
