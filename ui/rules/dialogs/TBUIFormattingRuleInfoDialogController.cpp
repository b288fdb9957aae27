/*
 * Fills the rule information dialog once, when it opens, and draws the rows of its trait list.
 * InitializeDialogFields finds the selected placed rule, turns its stored record sets into
 * TBUIRecordTraitRow objects and hands the record table a temporary view. The same view, or null
 * when there is none, goes into the status computation, so the view has to be made first. Without
 * a view both tables are hidden and the dialog shrinks. The renderer later draws each trait row
 * from the set index and last-in-set flag stored in it.
 */
#include "TBUIFormattingRuleInfoDialogController.h"

#include "ITBDSV.h"
#include "ITBDSVSortOptions.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleFacade.h"
#include "ITBRulesSuite.h"
#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBRecordSets.h"
#include "TBUIID.h"
#include "TBUIRecordTraitRow.h"
#include "TBUIUntranslated.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/StringUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "ui/ICounterControlData.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIFormattingRuleInfoDialogController, kTBUIFormattingRuleInfoDialogControllerImpl)
REGISTER_IMPLEMENTATION(TBUIFormattingRuleRecordTraitRowRenderer, kTBUIFormattingRuleRecordTraitRowRendererImpl)

namespace {

// InitializeDialogFields shows or hides the two tables, their scroll bars and the frame as one
// group; the name, data source and status widgets are left out of that.
constexpr WidgetID kRuleInfoNameWidget{0xe54f7};
constexpr WidgetID kRuleInfoDataSourceWidget{0xe54fb};
constexpr WidgetID kRuleInfoTraitTableWidget{0xe54f4};
constexpr WidgetID kRuleInfoTraitScrollBarWidget{0xe54f5};
constexpr WidgetID kRuleInfoRecordTableWidget{0xe54f6};
constexpr WidgetID kRuleInfoRecordHScrollBarWidget{0x8cc04};
constexpr WidgetID kRuleInfoRecordVScrollBarWidget{0x8cc05};
constexpr WidgetID kRuleInfoTablesFrameWidget{0xe54fa};
constexpr WidgetID kRuleInfoStatusWidget{0xe54f8};

// Pairs one bit of the status word with the string key of its text.
struct RuleInfoStatusText {
    int32 fBit;
    const char* fKey;
};
// StatusText walks this table from top to bottom, so the order of the entries is the order of the
// texts in the dialog. A bit without an entry adds no text.
constexpr RuleInfoStatusText kRuleInfoStatusTexts[] = {
    {ITBRuleFacade::kRuleStatusNoDataSource, "0x53500kTBRuleStatusDataSourceUnavailable"},
    {ITBRuleFacade::kRuleStatusRuleChanged, "0x53500kTBRuleStatusRuleOutOfDateTextKey"},
    {ITBRuleFacade::kRuleStatusDataChanged, "0x53500kTBRuleStatusDataOutOfDateTextKey"},
    {ITBRuleFacade::kRuleStatusNotComputed, "0x53500kTBRuleStatusUnknownTextKey"},
    {ITBRuleFacade::kRuleStatusNoRecordSets, "0x53500kTBRuleStatusNoDataTextKey"},
    {ITBRuleFacade::kRuleStatusRuleMissing, "0x53500kTBRuleStatusDoesNotExistTextKey"},
    {ITBRuleFacade::kRuleStatusKeyChanged, "0x53500kTBRuleStatusRegenScriptResultcChangeTextKey"},
};

// A widget that is not found is skipped, so the rest of the layout still goes on.
void RuleInfoMove(IPanelControlData* widgets, const WidgetID& id, const PMPoint& where)
{
    if (IControlView* widget = widgets->FindWidget(id)) widget->MoveTo(where);
}

void RuleInfoSetColour(IGraphicsPort* port, const RealAGMColor& colour)
{
    port->setrgbcolor(colour.red, colour.green, colour.blue);
}

}  // namespace

TBUIRecordTraitRow::~TBUIRecordTraitRow() = default;

// A trait of type 2 on field "Colour" with value "red" gives "Colour=red". Type 1 has no field
// name to show and gives "Record Key=" and the value; fFieldName is not used then.
PMString TBUIRecordTraitRow::GetText() const
{
    PMString text;
    if (fTraitType == 2) {
        text = PMString(fFieldName);
        text.Append("=");
        text.Append(PMString(fValue));
    } else if (fTraitType == 1) {
        text = PMString("Record Key");
        text.Append("=");
        text.Append(PMString(fValue));
    } else {
        text = PMString("#UNKNOWN#");
    }
    return TBUIUntranslated(text);
}

PMString TBUIFormattingRuleInfoDialogController::StatusText(int32 flags)
{
    PMString text;
    // Zero has to be handled apart, since the loop below would find no bit and return an empty
    // text.
    if (flags == 0) {
        text = PMString("0x53500kTBRuleStatusOKTextKey");
        text.Translate();
        return TBUIUntranslated(text);
    }
    for (const RuleInfoStatusText& status : kRuleInfoStatusTexts) {
        if ((flags & status.fBit) == 0) continue;
        PMString part(status.fKey);
        // Each key is translated on its own before it is joined, because the joined text is no
        // longer a key. With the first and third bits set, the result is the first text, ", " and
        // the third text.
        part.Translate();
        if (!text.IsEmpty()) text.Append(", ");
        text.Append(part);
    }
    return TBUIUntranslated(text);
}

// Each early return leaves the fields as the base class set them up. The work runs in a fixed
// order: texts, trait rows, view, visibility and size, and last the status, which needs the view.
void TBUIFormattingRuleInfoDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    Utils<ISelectionUtils> selection;
    InterfacePtr<ITBRulesSuite> suite(selection ? selection->QueryActiveSuite<ITBRulesSuite>() : nullptr);
    UIDRef placed;
    if (suite && suite->CanGetOneBlackBoxData()) suite->GetOneBlackBoxData(placed);
    // A default UIDRef has no database, so this catches a missing suite, an unsuitable selection
    // and a failed lookup alike.
    if (!placed.GetDataBase()) return;
    InterfacePtr<ITBRuleFacade> facade(placed, IID_ITBRULEFACADE);
    InterfacePtr<ITBRecordSetsPersistData> recordSets(placed, IID_ITBRECORDSETSPERSISTDATA);
    if (!facade || !recordSets) return;

    InterfacePtr<IPanelControlData> widgets(this, IID_IPANELCONTROLDATA);
    IControlView* traitWidget = widgets ? widgets->FindWidget(kRuleInfoTraitTableWidget) : nullptr;
    InterfacePtr<ITBTableController> traits(traitWidget, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> traitView(traitWidget, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!traits || !traitView || !utils) return;

    Utils<ITBUtils> tbUtils;
    utils->SetUntranslatedText(kRuleInfoNameWidget, PMString(facade->GetAppliedRule()), kFalse);
    if (tbUtils)
        utils->SetUntranslatedText(kRuleInfoDataSourceWidget, PMString(tbUtils->GetBlackBoxDataSource(placed)),
                                   kFalse);

    traits->SetClassIDs(static_cast<int32>(kRuleInfoTraitTableWidget.Get()), 0,
                        static_cast<int32>(kRuleInfoTraitScrollBarWidget.Get()));
    InterfacePtr<ICounterControlData> bar(widgets->FindWidget(kRuleInfoTraitScrollBarWidget),
                                          IID_ICOUNTERCONTROLDATA);
    // The scroll position goes back to the top before the list is filled again.
    if (bar) bar->SetValue(0);
    traits->Create(1, 0);
    // Row and column -1 stand for no selection, so the list opens with nothing highlighted.
    traits->SelectColumn(-1, kFalse);
    traits->SelectRow(-1, kFalse);
    // No sort criteria are set: the rows must stay in the order they are appended, or the
    // alternating shades and the closing lines would no longer group the traits of one set.
    traits->SetSortCriteria(K2Vector<ITBDSVSortOptions::SortCriteria>());
    traits->SetColumn(PMString(), 0, 0);
    traits->SetColumnEnabled(0, kTrue);
    traits->SetKey(0, 0);
    traits->SetHeaderHeight(0);

    const TBRecordSets* sets = recordSets->GetRecordSetsData();
    const bool haveSets = sets && sets->Length() > 0;
    if (haveSets) {
        int32 setIndex = 0;
        for (const TBRecordSet& set : *sets) {
            int32 traitIndex = 0;
            for (const TBRecordTrait& trait : set) {
                // Counted up before the comparison, so it runs from 1. In a set of three traits
                // the third row sees 3 == 3 and is marked as the last.
                ++traitIndex;
                traits->Append(new TBUIRecordTraitRow(traitIndex == set.Length() ? kTrue : kFalse, setIndex,
                                                      static_cast<int32>(trait.GetMatchType()), trait.GetMatchField(),
                                                      trait.GetMatchValue()));
            }
            ++setIndex;
        }
    }
    traitView->ForceRedraw(nullptr, kFalse);

    InterfacePtr<ITBDSV> view;
    // The view is only asked for when there are record sets; otherwise it stays null and the
    // dialog takes its small form.
    if (haveSets && tbUtils) {
        TBError error(0);
        // reset takes over the reference the query returned, and the view is released when this
        // method ends.
        view.reset(tbUtils->QueryNonPersistentDSV(placed, error, recordSets));
    }
    const bool16 shown = view ? kTrue : kFalse;
    for (const WidgetID& id : {kRuleInfoTraitTableWidget, kRuleInfoTraitScrollBarWidget, kRuleInfoRecordTableWidget,
                               kRuleInfoRecordHScrollBarWidget, kRuleInfoRecordVScrollBarWidget,
                               kRuleInfoTablesFrameWidget})
        utils->ShowWidget(id, shown);
    // The buttons sit 40 above the bottom edge in both forms: 680 of 720 with the tables, 100 of
    // 140 without.
    const PMReal buttons = shown ? 680 : 100;
    RuleInfoMove(widgets, kOKButtonWidgetID, PMPoint(485, buttons));
    RuleInfoMove(widgets, kCancelButtonWidgetID, PMPoint(380, buttons));
    if (InterfacePtr<IControlView> dialog(this, IID_ICONTROLVIEW); dialog)
        dialog->Resize(PMPoint(616, shown ? 720 : 140));

    if (view) {
        IControlView* records = widgets->FindWidget(kRuleInfoRecordTableWidget);
        InterfacePtr<IUIDData> held(records, IID_IUIDDATA);
        // The record table gets the view as a UIDRef through its own data interface, and is then
        // invalidated so that it draws the new content.
        if (held) held->Set(::GetUIDRef(view.get()));
        if (InterfacePtr<IControlView> table(records, IID_ICONTROLVIEW); table) table->Invalidate();
    }

    // The view may be null here; the status is computed and shown in the small form too.
    utils->SetUntranslatedText(kRuleInfoStatusWidget, StatusText(facade->ComputeStatus(view.get())), kFalse);
}

// Paints in layers: ground, text, then the closing line. All port changes lie between gsave and
// grestore, so the next row starts from a clean graphics state.
void TBUIFormattingRuleRecordTraitRowRenderer::DrawRow(TBTableRow* tableRow, ITBTableController*, int32, int32,
                                                       int32, PMRect* rowRect, IGraphicsPort* port,
                                                       IGraphicsContext* context, const RectRegion*)
{
    // Rows of another type are not drawn, because the set index and the last-in-set flag exist
    // only in TBUIRecordTraitRow.
    auto* row = dynamic_cast<TBUIRecordTraitRow*>(tableRow);
    if (!row || !rowRect || !port) return;
    InterfacePtr<ITBUIInterfaceColors> colours(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!colours || !fonts) return;
    const PMReal x = rowRect->Left();
    const PMReal y = rowRect->Top();
    const PMReal w = rowRect->Width();
    const PMReal h = rowRect->Height();
    const bool selected = row->IsSelected() != 0;

    RealAGMColor ground = colours->GetColor(selected ? 13 : 0);
    // Sets with an odd index get the lighter shade. It is added to the selected ground as well, so
    // the grouping stays visible in a selection.
    if (row->fRecordSetIndex % 2 != 0) {
        const PMReal step = colours->GetLighterShadeOffset();
        ground.red += step;
        ground.green += step;
        ground.blue += step;
    }
    port->gsave();
    RuleInfoSetColour(port, ground);
    // The fill starts one point below the top edge, so it does not paint over the line that closed
    // the row above.
    port->fillrect(x + 1, y + 1, w - 1, h);
    // This colour is meant for the closing line; the text gets its own colour ID as an argument.
    RuleInfoSetColour(port, colours->GetColor(3));

    const PMString text = row->GetText();
    if (context && !text.IsEmpty()) {
        InterfaceFontInfo font = fonts->GetFont();
        if (selected) font.fStyle |= InterfaceFontInfo::kBold;
        // The baseline lies 6 points above the row's bottom: a row with top 20 and height 16 has
        // its text at 30.
        StringUtils::PMDrawString(context, PMPoint(x + 4, y + h - 6), text, font,
                                  selected ? 17 : colours->GetTextColorID());
    }
    // Drawn after the fill, which would otherwise cover it.
    if (row->fLastInSet) {
        port->setlinewidth(1.0);
        port->newpath();
        port->moveto(x, y + h);
        port->lineto(x + w, y + h);
        port->stroke();
    }
    port->grestore();
}
