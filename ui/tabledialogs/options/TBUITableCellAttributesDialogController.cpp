/*
 * Shows and writes the cell options of the current selection. On opening, LayOut sizes the dialog
 * and picks its visible widgets by the kind of table, then Fill loads the values and keeps the
 * cell data texts in fShown. On OK, ApplyDialogFields queries the suite afresh and writes merges,
 * then the style field, then the cell data, all inside one Step, so a failure stops the later
 * writes and takes back the earlier ones. Values left mixed or unselected are not written, and the
 * cell data are written only when a box differs from fShown.
 */
#include "TBUITableCellAttributesDialogController.h"

#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBTableAttrSuite.h"
#include "ITBTablePopulationData.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUITableAttributesDialogs.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "ui/IControlView.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUITableCellAttributesDialogController, kTBUITableCellAttributesDialogControllerImpl)

namespace {

constexpr uint32 kCellDlgStyleField = 0x146c2f;
constexpr uint32 kCellDlgStyleLabel = 0x146c57;
constexpr uint32 kCellDlgDataGroup = 0x146c51;
constexpr uint32 kCellDlgStyleCommand = 0x146c56;
constexpr uint32 kCellDlgPosition = 0x146c6b;
// Pre-cleansing, formatting, post-cleansing, cell style command, position index.
constexpr uint32 kCellDlgDataBoxes[] = {0x146c53, 0x146c54, 0x146c55, kCellDlgStyleCommand, kCellDlgPosition};
// The order is the stored option: the button at position n stands for eMergeOption n, both when
// shown and when read back. These are macros because a braced list can be passed straight to an
// initializer_list parameter.
#define CELL_DLG_HORIZONTAL {0x8ccbfu, 0x8ccc0u, 0xe54b3u}
#define CELL_DLG_VERTICAL {0x8ccc1u, 0x8ccc2u, 0xe54b4u}

// Translated first and only then marked as untranslatable, so the finished text can be put in the
// box and later compared with what the box holds.
PMString CellDlgAutomatic()
{
    PMString automatic("0x53500kTBCellPositionAutoKey");
    automatic.Translate();
    automatic.SetTranslatable(kFalse);
    return automatic;
}

// The member order must match kCellDlgDataBoxes and fShown, because one index runs through all
// three. The index must be 0 to 4 and is not checked here; the pointer is valid only as long as
// data lives.
PMString* CellDlgMember(ITBTablePopulationData::CellData& data, int32 i)
{
    PMString* members[] = {&data.fPreCleansing, &data.fFormatting, &data.fPostCleansing, &data.fCellStyleCommand,
                           &data.fPositionIndex};
    return members[i];
}

}  // namespace

void TBUITableCellAttributesDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    LayOut();
    Fill();
}

// Adapts the dialog to the table's kind: XSL tables get the taller form with the cell data group
// and the style command, other kinds get the shorter form with the style field list.
void TBUITableCellAttributesDialogController::LayOut()
{
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
    InterfacePtr<IControlView> windowView(window, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!windowView || !utils) return;
    utils->EnableWidget(WidgetID(kCellDlgStyleLabel), kTrue);
    utils->EnableWidget(WidgetID(kCellDlgStyleField), kTrue);
    utils->EnableWidget(WidgetID(kCellDlgStyleCommand), kFalse);

    // The simple kind stands when no population data object can be created. Otherwise a temporary
    // object is filled from the selection, if the suite allows it, and read before its type is
    // asked; the message from Read is dropped.
    int32 kind = ITBTablePopulationData::kSimpleTable;
    if (InterfacePtr<ITBTablePopulationData> data(static_cast<ITBTablePopulationData*>(
            CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
        data) {
        InterfacePtr<ITBTableAttrSuite> suite(TBUITableAttributesDialogs::QuerySuite());
        if (suite && suite->CanGetTablePopulationData()) suite->GetTablePopulationData(data);
        PMString ignored;
        data->Read(ignored);
        kind = data->GetType();
    }
    // kHTMLTable is the kind this dialog treats as populated from XSL.
    const bool16 xsl = kind == ITBTablePopulationData::kHTMLTable;
    PMRect frame = windowView->GetFrame();
    // Only the bottom edge moves, so position and width are kept: with the top at 100 the bottom
    // becomes 716 for XSL and 486 otherwise.
    frame.Bottom() = frame.Top() + (xsl ? 616 : 386);
    windowView->SetFrame(frame);
    InterfacePtr<IControlView> panel(this, IID_ICONTROLVIEW);
    if (panel) {
        // The panel takes the same height as its window, so that the two stay in step.
        PMRect own = panel->GetFrame();
        own.Bottom() = own.Top() + (xsl ? 616 : 386);
        panel->SetFrame(own);
    }
    utils->ShowWidget(WidgetID(kCellDlgDataGroup), xsl);
    // The style field list and the style command box exclude each other: one is shown and enabled
    // while the other is hidden and disabled.
    for (const uint32 widget : {kCellDlgStyleLabel, kCellDlgStyleField}) {
        utils->EnableWidget(WidgetID(widget), !xsl);
        utils->ShowWidget(WidgetID(widget), !xsl);
    }
    utils->EnableWidget(WidgetID(kCellDlgStyleCommand), xsl);
    utils->ShowWidget(WidgetID(kCellDlgStyleCommand), xsl);
    utils->EnableWidget(WidgetID(kCellDlgPosition), !xsl);
}

void TBUITableCellAttributesDialogController::Fill()
{
    InterfacePtr<ITBTableAttrSuite> suite(TBUITableAttributesDialogs::QuerySuite());
    InterfacePtr<IUIDData> reference(this, IID_IUIDDATA);
    // The reference stored by TBUITableAttributesDialogs::Open leads from the panel's view to its
    // project. A reference without a database is replaced by gNull for the query, and without a
    // project nothing is filled.
    const UIDRef view = reference ? reference->Get() : UIDRef();
    InterfacePtr<ITBDSVUtils> dsvUtils(view.GetDataBase() ? view : UIDRef::gNull, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(dsvUtils ? dsvUtils->QueryProject() : nullptr);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!suite || !project || !utils) return;

    // Stays empty when the suite cannot give cell data, so the text boxes then open empty.
    ITBTablePopulationData::CellData data;
    if (suite->CanGetTablePopulationCellData()) suite->GetTablePopulationCellData(&data);
    for (int32 i = 0; i < 5; ++i) {
        PMString text = *CellDlgMember(data, i);
        // An empty position index is shown as the automatic word; ApplyDialogFields turns that
        // word back into an empty string.
        if (i == 4 && text.IsEmpty()) text = CellDlgAutomatic();
        text.SetTranslatable(kFalse);
        utils->SetUntranslatedText(WidgetID(kCellDlgDataBoxes[i]), text, kFalse);
        // Keeps the text as displayed, the automatic word included, because ApplyDialogFields
        // compares it with the box content.
        fShown[i] = text;
    }

    // Values 0 to 2 select their button. Any other value is passed on as 3, one past the group,
    // which leaves all three unselected, and a value that cannot be read gives -1, which shows
    // them mixed.
    ITBTableAttrSuite::eMergeOption merge{};
    TBUITableAttributesDialogs::ShowRadioValue(
        utils, CELL_DLG_VERTICAL,
        suite->CanGetMergeVertCellOption() && suite->GetMergeVertCellOption(merge) == kSuccess
            ? (merge >= 0 && merge <= 2 ? static_cast<int32>(merge) : 3)
            : -1);
    TBUITableAttributesDialogs::ShowRadioValue(
        utils, CELL_DLG_HORIZONTAL,
        suite->CanGetMergeHorizCellOption() && suite->GetMergeHorizCellOption(merge) == kSuccess
            ? (merge >= 0 && merge <= 2 ? static_cast<int32>(merge) : 3)
            : -1);

    // The list's layout is fixed: index 0 is the "none" entry, index 1 the separator, and field
    // names start at 2. ApplyDialogFields relies on these positions.
    utils->ClearList(WidgetID(kCellDlgStyleField));
    PMString none("0x53500kTBTableCellOptionsCellStyleNoneKey");
    none.Translate();
    none.SetTranslatable(kFalse);
    utils->AddString(WidgetID(kCellDlgStyleField), none, kFalse, kFalse);
    utils->AddSeparator(WidgetID(kCellDlgStyleField));
    TBUITableAttributesDialogs::AddFieldNames(utils, kCellDlgStyleField, project);
    PMString stored;
    if (suite->CanGetCellStyleFieldNameCellOption() && suite->GetCellStyleFieldNameCellOption(stored) == kSuccess) {
        if (stored.IsEmpty()) {
            utils->SelectIndex(WidgetID(kCellDlgStyleField), 0, kTrue, kFalse);
        } else {
            stored.SetTranslatable(kFalse);
            // A result below 2 is not a field name. A stored name that the project no longer lists
            // leaves nothing selected, so OK does not overwrite it.
            if (utils->FindString(WidgetID(kCellDlgStyleField), stored, 2) >= 2)
                utils->SelectString(WidgetID(kCellDlgStyleField), stored, kTrue, kFalse);
            else
                utils->SelectIndex(WidgetID(kCellDlgStyleField), -1, kTrue, kFalse);
        }
    } else {
        utils->SelectIndex(WidgetID(kCellDlgStyleField), -1, kTrue, kFalse);
    }
}

WidgetID TBUITableCellAttributesDialogController::ValidateDialogFields(IActiveContext*)
{
    // No input is refused; kInvalidWidgetID reports that every field is acceptable.
    return kInvalidWidgetID;
}

void TBUITableCellAttributesDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBTableAttrSuite> suite(TBUITableAttributesDialogs::QuerySuite());
    if (!suite) return;
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // Declared after the suite and utils pointers, so it is destroyed before them and the sequence
    // is closed while both are still held.
    TBUITableAttributesDialogs::Step step("0x53500kTBUICellOptionsUndoKey");
    if (utils) {
        // A result of -1 means mixed or unselected, and the cells then keep the merging they have.
        if (const int32 merge = TBUITableAttributesDialogs::SelectedRadio(utils, CELL_DLG_HORIZONTAL); merge >= 0)
            step.Check(suite->SetMergeHorizCellOption(static_cast<ITBTableAttrSuite::eMergeOption>(merge)));
        if (const int32 merge = TBUITableAttributesDialogs::SelectedRadio(utils, CELL_DLG_VERTICAL);
            step.Ok() && merge >= 0)
            step.Check(suite->SetMergeVertCellOption(static_cast<ITBTableAttrSuite::eMergeOption>(merge)));
    }
    if (!utils || !step.Ok()) return;
    const int32 style = utils->GetSelectedIndex(WidgetID(kCellDlgStyleField));
    // Index 0 stores an empty name, which clears the style field. Index 2 and up store the
    // selected name, while -1 and the separator at 1 write nothing.
    if (style == 0) {
        step.Check(suite->SetCellStyleFieldNameCellOption(PMString()));
    } else if (style >= 2) {
        PMString name = utils->GetSelectedString(WidgetID(kCellDlgStyleField));
        name.SetTranslatable(kFalse);
        step.Check(suite->SetCellStyleFieldNameCellOption(name));
    }
    if (!step.Ok()) return;
    ITBTablePopulationData::CellData data;
    bool touched = false;
    for (int32 i = 0; i < 5; ++i) {
        PMString text = utils->GetText(WidgetID(kCellDlgDataBoxes[i]));
        // Compared before the automatic word is turned back into an empty string. In the other
        // order an untouched automatic position would be compared as empty against the word in
        // fShown and count as changed. One changed box is enough for all five texts to be written.
        touched = touched || text != fShown[i];
        if (i == 4 && text == CellDlgAutomatic()) text = PMString();
        text.SetTranslatable(kFalse);
        *CellDlgMember(data, i) = text;
    }
    // Cells whose data differ were shown empty: only typing over them makes them one.
    if (touched && suite->CanSetTablePopulationCellData()) step.Check(suite->SetTablePopulationCellData(&data));
}
