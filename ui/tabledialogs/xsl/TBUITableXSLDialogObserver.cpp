/*
 * Runs the dialog's buttons around one HTML table that lives as long as the observer. A press
 * reaches Update, which hands it to TransformAndShow or ShowSourceInBrowser. The transform stores
 * the typed template in the population settings, gets the source XML from the dialog controller,
 * applies the template and loads the result into the HTML table. BuildPreview then copies that
 * table as plain text rows into the model of the preview widget, so the HTML table has to be
 * filled before the preview is built.
 */
#include "TBUITableXSLDialogObserver.h"

#include "ITBClassFactory.h"
#include "ITBHTMLTable.h"
#include "ITBTableController.h"
#include "ITBTablePopulationData.h"
#include "ITBUIInterfaceFonts.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "TBHTMLTableRow.h"
#include "TBUIID.h"
#include "TBUITableXSLDialogController.h"
#include "TBUIXSLTableRow.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IDialogController.h"
#include "ui/IPanelControlData.h"
#include "user/CAlert.h"

#include <algorithm>
#include <cmath>

REGISTER_IMPLEMENTATION(TBUITableXSLDialogObserver, kTBUITableXSLDialogObserverImpl)

namespace {

constexpr WidgetID kXSLObsTransform{0x146c4b};
constexpr WidgetID kXSLObsBrowser{0x146c60};
constexpr WidgetID kXSLObsIdle{0x146c62};
constexpr WidgetID kXSLObsPreview{0x8cc02};
// The tip divides by a literal 20 to find the row, and the renderer draws its corner box 20 high,
// so a change here must be made there too.
constexpr int32 kXSLObsRowHeight = 20;
constexpr int32 kXSLObsColumnWidth = 100;
constexpr int32 kXSLObsMinWidth = 30;
constexpr int32 kXSLObsMaxWidth = 200;
constexpr int32 kXSLObsMargin = 16;

PMString XSLObsNumber(int32 value)
{
    PMString text;
    text.AppendNumber(value);
    // A number has no translation; the flag keeps the text from being looked up as a string key.
    text.SetTranslatable(kFalse);
    return text;
}

TBUITableXSLDialogController* XSLObsController(IPMUnknown* boss)
{
    InterfacePtr<IDialogController> controller(boss, IID_IDIALOGCONTROLLER);
    // The pointer returned carries no reference, since the InterfacePtr gives its own back on
    // leaving; it relies on the boss keeping the controller. It is null when the boss has a
    // controller of another class, which the callers check.
    return dynamic_cast<TBUITableXSLDialogController*>(controller.get());
}

}  // namespace

TBUITableXSLDialogObserver::TBUITableXSLDialogObserver(IPMUnknown* boss) : CDialogObserver(boss)
{
    // The factory's tables are counted from 0: the observer holds its preview table's one reference.
    if (Utils<ITBClassFactory> factory; factory) fHTMLTable = factory->NewHTMLTable();
    if (fHTMLTable) fHTMLTable->AddRef();
}

TBUITableXSLDialogObserver::~TBUITableXSLDialogObserver()
{
    if (fHTMLTable) fHTMLTable->Release();
}

void TBUITableXSLDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    if (IPanelControlData* panel = GetOwnPanel(); panel)
        for (const WidgetID& button : {kXSLObsTransform, kXSLObsBrowser, kXSLObsIdle})
            AttachToWidget(button, IID_IBOOLEANCONTROLDATA, panel);
    if (!fHTMLTable) return;
    // The dialog starts from an empty table and preview, with no redraw asked for at this point.
    fHTMLTable->Clear();
    BuildPreview(fHTMLTable, kFalse);
}

void TBUITableXSLDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetOwnPanel(); panel)
        for (const WidgetID& button : {kXSLObsTransform, kXSLObsBrowser, kXSLObsIdle})
            DetachFromWidget(button, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUITableXSLDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    // The buttons report a press as a change to the true state, so other messages end here.
    if (!view || message != kTrueStateMessage) return;
    if (view->GetWidgetID() == kXSLObsTransform)
        TransformAndShow();
    else if (view->GetWidgetID() == kXSLObsBrowser)
        ShowSourceInBrowser();
}

void TBUITableXSLDialogObserver::TransformAndShow()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBTablePopulationData> data(this, IID_ITBTABLEPOPULATIONDATA);
    TBUITableXSLDialogController* controller = XSLObsController(this);
    if (!utils || !data || !controller || !fHTMLTable) return;
    fHTMLTable->Clear();
    // XSL is XML, where attribute values need straight quotes; typographic ones would make the
    // template unparsable.
    PMString xsl = utils->GetTextWithStraightQuotes(WidgetID(0x146c45));
    if (xsl.IsEmpty()) return;
    xsl.SetTranslatable(kFalse);
    // ApplyXSL is not passed the template, so it has to be in the settings of the same data object
    // before the call.
    data->GetHTMLTableSettings().fXSL = xsl;
    const PMString source = controller->BuildSourceXML(false);
    PMString result, problem;
    // Anything but 0 is a failure; the alert comes after the preview is emptied, and a failure
    // without a message stays silent.
    if (data->ApplyXSL(source, result, problem) != 0) {
        // The preview must not keep showing a result the emptied table no longer holds.
        BuildPreview(fHTMLTable, kTrue);
        if (!problem.IsEmpty()) {
            problem.SetTranslatable(kFalse);
            CAlert::ErrorAlert(problem);
        }
        return;
    }
    fHTMLTable->PopTable(result, kTrue);
    // Columns are dropped before the preview is built, because BuildPreview takes its column count
    // from the table.
    if (data->GetHTMLTableSettings().fRemoveEmptyColumns) fHTMLTable->RemoveEmptyColumns();
    BuildPreview(fHTMLTable, kTrue);
}

void TBUITableXSLDialogObserver::ShowSourceInBrowser()
{
    InterfacePtr<ITBTablePopulationData> data(this, IID_ITBTABLEPOPULATIONDATA);
    TBUITableXSLDialogController* controller = XSLObsController(this);
    if (!data || !controller) return;
    data->ShowInBrowser(PMString("source.xml", PMString::kDontTranslateDuringCall), controller->BuildSourceXML(false));
}

void TBUITableXSLDialogObserver::BuildPreview(ITBHTMLTable* table, bool16 redraw)
{
    IPanelControlData* panel = GetOwnPanel();
    IControlView* widget = panel ? panel->FindWidget(kXSLObsPreview) : nullptr;
    InterfacePtr<ITBTableController> model(widget, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> ui(widget, IID_ITBUITABLECONTROLLER);
    if (!model || !ui || !table) return;
    model->SelectColumn(-1, kFalse);
    model->SelectRow(-1, kFalse);
    model->SetCellHeight(kXSLObsRowHeight);
    model->SetHeaderHeight(kXSLObsRowHeight);
    // One more than the HTML table has, for the row number in column 0: 3 HTML columns give 4
    // here, and columns 1 to 3 are named "1" to "3".
    const int32 columns = table->GetColCount() + 1;
    const int32 rows = table->GetRowCount();
    if (rows == 0) {
        model->Create(0, 0);
        if (redraw) ui->ForceRedraw(nullptr, kTrue);
        return;
    }
    model->Create(columns, rows);
    for (int32 column = 1; column < columns; ++column) {
        model->SetColumnName(column, XSLObsNumber(column));
        model->SetColumnWidth(column, kXSLObsColumnWidth);
    }
    // Plain pointers for the measuring pass below; they rely on the model keeping the rows it was
    // given.
    std::vector<TBUIXSLTableRow*> made;
    for (int32 r = 0; r < rows; ++r) {
        K2Vector<PMString> texts;
        // A missing source row leaves no texts, so the preview row shows just its number.
        if (TBHTMLTableRow* source = table->GetRow(r); source)
            for (const TBHTMLTableCell& cell : source->GetCells()) texts.push_back(cell.fText);
        auto* row = new TBUIXSLTableRow(texts);
        model->SetRow(r, row);
        row->InsertFirstCell(XSLObsNumber(r + 1));
        made.push_back(row);
    }
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    for (int32 column = 0; column < columns; ++column) {
        int32 width = kXSLObsMinWidth;
        for (const TBUIXSLTableRow* row : made) {
            const PMString text = row->GetCellText(column);
            if (text.IsEmpty() || !fonts) continue;
            const double measured = ToDouble(fonts->MeasureString(nullptr, text, fonts->GetFont()));
            // A text measuring 50.2 gives 51 + 16 = 67; one of 10 gives 26 and stays at the
            // minimum of 30; one of 190 gives 206 and is held at 200. Without fonts each column
            // gets 30.
            width = std::min(kXSLObsMaxWidth, std::max(width, static_cast<int32>(std::ceil(measured)) + kXSLObsMargin));
        }
        model->SetColumnWidth(column, width);
    }
    if (redraw) ui->ForceRedraw(nullptr, kTrue);
}
