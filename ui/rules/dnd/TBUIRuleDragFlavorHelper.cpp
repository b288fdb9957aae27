#include "TBUIRuleDragFlavorHelper.h"

#include "ITBDSVUtilities.h"
#include "ITBDSVUtils.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBImageURLCaching.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProductGroupWrapperUtils.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBRuleSetFacade.h"
#include "ITBTextUtils.h"
#include "ITBUIDragState.h"
#include "drawing/ITextHit.h"
#include "selection/ISelectionUtils.h"
#include "text/ITextModel.h"
#include "user/ModifierKeys.h"
#include "ITBRuleData.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "ITBVersionData.h"
#include "TBRefCountedList.h"
#include "TBUIFormattingRulesGenericRow.h"
#include "TBUIID.h"
#include "TBUITableDragWords.h"
#include "database/IDataBase.h"
#include "drawing/DataObjectIterator.h"
#include "drawing/IDragDropController.h"
#include "drawing/IDragDropSource.h"
#include "drawing/IDragDropTarget.h"
#include "drawing/IFlavorHolder.h"
#include "drawing/ILayoutControlData.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/LayoutIDs.h"
#include "layout/ILayoutUtils.h"
#include "layout/IPasteboardUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIRuleDragFlavorHelper, kTBUIRuleDragFlavorHelperImpl)
REGISTER_IMPLEMENTATION(TBUIRuleSetDragFlavorHelper, kTBUIRuleSetDragFlavorHelperImpl)

namespace {

constexpr PMFlavor kRuleHelperRuleFlavor = TBUITableDragWords::kRules;
constexpr PMFlavor kRuleHelperRuleSetFlavor = TBUITableDragWords::kRuleSets;
constexpr PMFlavor kRuleHelperRecordsFlavor = TBUITableDragWords::kProducts;

// One drag at a time: what its acceptance test read, for its drop.
struct RuleHelperDragState {
    WideString fRule;
    WideString fRuleSet;
    const IDragDropSource* fSource = nullptr;
};

RuleHelperDragState& RuleHelperState()
{
    static RuleHelperDragState state;
    return state;
}

DragDropTargetResponse RuleHelperAccept(PMFlavor flavor)
{
    return DragDropTargetResponse{DragDropTargetResponse::kCopy, flavor};
}

// The one row selected in the drag's source table; nil for none or several.
TBUIFormattingRulesGenericRow* RuleHelperOnlySelectedRow(const IDragDropSource* source)
{
    InterfacePtr<ITBUITableController> table(source, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBTableController> model(source, IID_ITBTABLECONTROLLER);
    if (!table || !model) return nullptr;
    TBRefCountedList<TBTableRow> selected;
    model->GetSelectedRows(selected, nullptr, nullptr, -1);
    return selected.Length() == 1 ? TBUIFormattingRulesGenericRow::From(selected.GetAt(0)) : nullptr;
}

// The document the layout target shows, nil for any other target.
IDocument* RuleHelperLayoutDocument(const IDragDropTarget* target)
{
    InterfacePtr<ILayoutControlData> layout(target, IID_ILAYOUTCONTROLDATA);
    return layout ? layout->GetDocument() : nullptr;
}

bool RuleHelperIsSnippet(const ITBRuleData* rule)
{
    return rule && (rule->GetType() == ITBRuleData::eSnippet || rule->GetType() == ITBRuleData::eSnippetJavascript);
}

void RuleHelperShow(ErrorCode result, const PMString& message)
{
    if (result != kSuccess && !message.empty()) CAlert::ErrorAlert(message);
}

// The records selected in the data source panel, their URL images fetched first; nil when
// none is selected.
ITBProductGroupWrapper* RuleHelperQueryRecords()
{
    Utils<ITBDSVUtilities> views;
    if (!views) return nullptr;
    UIDRef project;
    UIDRef view;
    InterfacePtr<ITBProductGroupWrapper> wrapper(views->QueryProductGroupWrapper(project, view, 1));
    InterfacePtr<ITBProject> owner(project, IID_ITBPROJECT);
    if (!wrapper || !owner) return nullptr;
    if (Utils<ITBImageURLCaching> caching; caching) {
        caching->BeginSession();
        caching->BuildListOfUniqueImageURLs(wrapper, owner);
        caching->DownloadImages(caching->ShouldDownloadURLBasedImageContent(owner));
        caching->EndSession(kFalse, kTrue);
    }
    return wrapper.forget();
}

// The story and text index under the drop point, when the layout shows text there: the rule
// helper then works on the text. False over no text.
bool RuleHelperTextUnder(const IDragDropTarget* target, const IDragDropController* controller, UIDRef& story,
                         int32& index)
{
    InterfacePtr<ITextHit> hit(target, IID_ITEXTHIT);
    return hit && controller && hit->HitTest(controller->GetDropPoint(), story, index);
}

// The data source view utilities of the panel table a records drag comes from; nil for a
// drag of anything else.
ITBDSVUtils* RuleHelperQueryRecordsSource(const IPMUnknown* source)
{
    InterfacePtr<IFlavorHolder> kind(source, IID_IFLAVORHOLDER);
    InterfacePtr<ITBTableControllerAccess> access(source, IID_ITBTABLECONTROLLERACCESS);
    if (!kind || kind->GetDragFlavor() != kRuleHelperRecordsFlavor || !access) return nullptr;
    InterfacePtr<ITBTableController> model(access->QueryTableController());
    InterfacePtr<ITBDSVUtils> utils(model, IID_ITBDSVUTILS);
    return utils.forget();
}

// Whether a rule may go in at the index: never inside the text of a placed rule.
bool RuleHelperCanInsertAt(const UIDRef& story, int32 index)
{
    InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
    Utils<ITBTextUtils> utils;
    return text && utils && !utils->RangeIsInsideAFormattingRule(text, index, index);
}

// The rule inserted at the index, once per record for a "Once Per Record" rule (one after the
// other), else once for all the records; the caret after the last. Failures are shown.
void RuleHelperInsertIntoText(ITBRuleSetFacade* facade, ITBRuleData* rule, ITBProductGroupWrapper* records,
                              const UIDRef& story, int32 index)
{
    PMString message;
    int32 at = index;
    int32 total = 0;
    bool inserted = true;
    if (rule->GetUsage() == ITBRuleData::eOncePerRecord) {
        Utils<ITBProductGroupWrapperUtils> trees;
        InterfacePtr<ITBRecordList> list(trees ? trees->QueryRecordList(records, nullptr) : nullptr);
        InterfacePtr<ITBProductGroupWrapperFactory> factory(records->GetRootProject(),
                                                            IID_ITBPRODUCTGROUPWRAPPERFACTORY);
        if (!list || !factory) return;
        for (int32 i = 0; inserted && i < list->Length(); ++i) {
            InterfacePtr<ITBProductGroupWrapper> one(factory->QueryWrapperForRecord(list->GetAt(i)));
            if (!one) continue;
            one->SetDSV(records->GetDSV());
            int32 length = 0;
            inserted = facade->InsertRuleIntoText(rule, one, at, length, message) != kFalse;
            if (!inserted) break;
            at += length;
            total += length;
        }
    } else {
        int32 length = 0;
        inserted = facade->InsertRuleIntoText(rule, records, at, length, message) != kFalse;
        total = length;
    }
    if (inserted) {
        if (Utils<ISelectionUtils> selection; selection) selection->SelectText(story, index + total, 0);
        return;
    }
    if (!message.empty()) CAlert::ErrorAlert(message);
}

}  // namespace

TBUIRuleDragFlavorHelper::TBUIRuleDragFlavorHelper(IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss)
{
    RuleHelperState().fSource = nullptr;
}

const WideString& TBUIRuleDragFlavorHelper::GetDraggedRuleName()
{
    return RuleHelperState().fRule;
}

const WideString& TBUIRuleSetDragFlavorHelper::GetDraggedRuleSetName()
{
    return RuleHelperState().fRuleSet;
}

DragDropTargetResponse TBUIRuleDragFlavorHelper::CouldAcceptTypes(const IDragDropTarget* target,
                                                                  DataObjectIterator* items,
                                                                  const IDragDropSource* source,
                                                                  IDragDropController* controller) const
{
    RuleHelperState().fSource = source;
    IDocument* document = RuleHelperLayoutDocument(target);
    if (!document || !items) return kWontAcceptTargetResponse;
    const bool records = items->DataExists(kRuleHelperRecordsFlavor) != kFalse;
    if (!records && !items->DataExists(kRuleHelperRuleFlavor)) return kWontAcceptTargetResponse;
    UIDRef story;
    int32 index = 0;
    const bool text = RuleHelperTextUnder(target, controller, story, index);
    if (text) {
        // Rows dragged out of a data source panel fill the frame under them: that is the
        // layout's products helper's, after this one.
        InterfacePtr<ITBUIDragState> state(TBUIDragStateAccess::Query());
        if ((state && state->IsTableRowDragInProgress()) || IsShiftKeyPressed()) return kWontAcceptTargetResponse;
    }
    if (!InterfacePtr<ITBUITableController>(source, IID_ITBUITABLECONTROLLER)) return kWontAcceptTargetResponse;
    // The selected records of a data source panel go into text where the point is, never
    // inside a placed rule.
    if (text && records) {
        InterfacePtr<ITBDSVUtils> panel(RuleHelperQueryRecordsSource(source));
        return panel && RuleHelperCanInsertAt(story, index) ? RuleHelperAccept(kRuleHelperRecordsFlavor)
                                                            : kWontAcceptTargetResponse;
    }
    if (!items->DataExists(kRuleHelperRuleFlavor)) return kWontAcceptTargetResponse;
    // Only one rule is placed at a time, also one shown inside a rule set.
    TBUIFormattingRulesGenericRow* row = RuleHelperOnlySelectedRow(source);
    if (!row || row->fRowKind == TBUIFormattingRulesGenericRow::kRuleSetRow) return kWontAcceptTargetResponse;
    RuleHelperState().fRule = row->fName;
    // Into text any rule goes, only never inside a placed rule.
    if (text) return RuleHelperCanInsertAt(story, index) ? RuleHelperAccept(kRuleHelperRuleFlavor)
                                                         : kWontAcceptTargetResponse;
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBRuleData> rule(rules ? rules->QueryRuleByName(PMString(row->fName), nullptr, nullptr) : nullptr);
    return RuleHelperIsSnippet(rule) ? RuleHelperAccept(kRuleHelperRuleFlavor) : kWontAcceptTargetResponse;
}

ErrorCode TBUIRuleDragFlavorHelper::ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                                           const PMPoint& where, const DragDropTargetResponse&)
{
    UIDRef story;
    int32 index = 0;
    if (RuleHelperTextUnder(target, controller, story, index)) {
        // The drag being dropped, as the controller has it now: the one an earlier test saw
        // may be a panel closed since.
        InterfacePtr<ITBDSVUtils> records(RuleHelperQueryRecordsSource(controller->GetSource()));
        if (records)
            DropRecordsIntoText(records, story, index);
        else
            DropIntoText(controller, story, index);
        return kSuccess;
    }
    return DropOnLayout(target, controller, where);
}

void TBUIRuleDragFlavorHelper::DropIntoText(IDragDropController* controller, const UIDRef& story, int32 index)
{
    if (!RuleHelperCanInsertAt(story, index)) return;
    IDataBase* db = story.GetDataBase();
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
    InterfacePtr<ITBRuleData> rule(
        rules ? rules->QueryRuleByName(PMString(RuleHelperState().fRule), nullptr, nullptr) : nullptr);
    if (!rule || !facade || !sets) return;
    // Alt held at the drop, or a document that does not fill dropped rules: nothing goes in.
    if (!sets->ShouldPopulateOnDrop() || !controller->IsMoveByModifiers()) return;
    InterfacePtr<ITBProductGroupWrapper> records(RuleHelperQueryRecords());
    if (!records) {
        CAlert::ErrorAlert(PMString("0x53500kTBUINoDataSelectedToPopulateRuleStringKey"));
        return;
    }
    RuleHelperInsertIntoText(facade, rule, records, story, index);
}

void TBUIRuleDragFlavorHelper::DropRecordsIntoText(ITBDSVUtils* records, const UIDRef& story, int32 index)
{
    Utils<ISelectionUtils> selection;
    if (!RuleHelperCanInsertAt(story, index) || !selection) return;
    // The panel places its selection where the document's is: at the drop point.
    selection->SelectText(story, index, 0);
    PMString message;
    if (records->InsertSelection(message) == kFalse && !message.empty()) CAlert::ErrorAlert(message);
}

ErrorCode TBUIRuleDragFlavorHelper::DropOnLayout(IDragDropTarget* target, IDragDropController* controller,
                                                 const PMPoint& where)
{
    IDocument* document = RuleHelperLayoutDocument(target);
    Utils<IPasteboardUtils> pasteboard;
    if (!document || !controller || !pasteboard) return 1;
    IDataBase* db = ::GetDataBase(document);
    const UIDRef spread = pasteboard->GetSpreadNearestPoint(db, where);
    InterfacePtr<IPMUnknown> spreadObject(spread, IID_IBOSS);
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    if (!spreadObject || !rules) return 1;
    const WideString& name = RuleHelperState().fRule;
    InterfacePtr<ITBRuleData> rule(rules->QueryRuleByName(PMString(name), nullptr, nullptr));
    if (!RuleHelperIsSnippet(rule)) return 1;
    // Rules are placed at pasteboard points, where the drop lands.
    PMPoint point = where;

    // Alt held at the drop places the rule empty.
    const bool populate = sets && sets->ShouldPopulateOnDrop() && controller->IsMoveByModifiers();
    PMString message;
    if (!populate) {
        const ErrorCode placed = rules->ProcessPlaceRuleInDocumentCmd(PMString(name), spread, &point,
                                                                      PMRect::kCenter, nullptr, &message, kTrue, kTrue);
        RuleHelperShow(placed, message);
        return placed;
    }
    InterfacePtr<ITBProductGroupWrapper> wrapper(RuleHelperQueryRecords());
    if (!wrapper) {
        CAlert::ErrorAlert(PMString("0x53500kTBUINoDataSelectedToPopulateRuleStringKey"));
        return 1;
    }
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    const bool versioned = versions && versions->IsVersioned() && versions->IsAvailable();
    PMReal x = point.X();
    PMReal y = point.Y();
    UIDRef placed;
    const ErrorCode result = rules->PlaceRuleOnSpread(name, versioned ? nullptr : wrapper.get(), spread, x, y,
                                                      PMRect::kCenter, placed, message, kTrue);
    RuleHelperShow(result, message);
    // In a versioned document the versions fill the rule placed empty.
    if (result == kSuccess && versioned && placed.GetDataBase()) return versions->HandleFormattingRuleDrag(placed, wrapper);
    return result;
}

DragDropTargetResponse TBUIRuleSetDragFlavorHelper::CouldAcceptTypes(const IDragDropTarget* target,
                                                                     DataObjectIterator* items,
                                                                     const IDragDropSource* source,
                                                                     IDragDropController*) const
{
    if (!RuleHelperLayoutDocument(target) || !items || !items->DataExists(kRuleHelperRuleSetFlavor))
        return kWontAcceptTargetResponse;
    TBUIFormattingRulesGenericRow* row = RuleHelperOnlySelectedRow(source);
    if (!row) return kWontAcceptTargetResponse;
    RuleHelperState().fRuleSet = row->fName;
    return RuleHelperAccept(kRuleHelperRuleSetFlavor);
}

ErrorCode TBUIRuleSetDragFlavorHelper::ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                                              const PMPoint&, const DragDropTargetResponse&)
{
    IDocument* document = RuleHelperLayoutDocument(target);
    Utils<IPasteboardUtils> pasteboard;
    Utils<ILayoutUtils> layout;
    if (!document || !controller || !pasteboard || !layout) return 1;
    IDataBase* db = ::GetDataBase(document);
    const PMPoint point = controller->GetDropPoint();
    UIDRef item = layout->FindItemAt(pasteboard->GetSpreadNearestPoint(db, point), point);
    // A story's place inside a frame: the frame is what takes the rule set.
    if (Utils<IPageItemTypeUtils> types; types && item.GetDataBase() && !types->IsPageItem(item)) {
        InterfacePtr<IHierarchy> inside(item, IID_IHIERARCHY);
        InterfacePtr<IPMUnknown> frame(inside ? layout->QueryItemCarrying(inside, IID_IGRAPHICFRAMEDATA) : nullptr);
        item = frame ? ::GetUIDRef(frame.get()) : UIDRef();
    }
    if (!item.GetDataBase() || !item.GetUID().IsValid() || !db->GetRootUID().IsValid()) return 1;
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    if (!sets) return 1;
    return sets->ApplyRuleSet(UIDList(item), RuleHelperState().fRuleSet, kTrue);
}
