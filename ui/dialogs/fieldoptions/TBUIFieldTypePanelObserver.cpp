/*
 * Reacts to the widgets of the field type tab and keeps the dialog data, the sample text and the
 * widgets' visible and enabled states in step with them. Update picks a handler by the widget's
 * ID. A change that affects formatting goes through the panel's data exchange into the dialog
 * data, and the sample is then computed from that data, so storing has to come before refreshing.
 * The tabular source and HTML flag handlers write straight to the held field definition instead,
 * and a change of tabular source, format or options also refreshes the preview table.
 */
#include "TBUIFieldTypePanelObserver.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldFormatList.h"
#include "ITBFileUtils.h"
#include "ITBRuleData.h"
#include "ITBTableController.h"
#include "ITBTextOptions.h"
#include "ITBUIDialogs.h"
#include "ITBUIFieldDefinitionPanelDataExchange.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBNumericOptions.h"
#include "TBUIFieldTypePanel.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "base/FileUtils.h"
#include "base/HostClock.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "ui/IBooleanControlData.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IStringListControlData.h"
#include "ui/ITextControlData.h"
#include "ui/ITriStateControlData.h"
#include "ui/IWidgetParent.h"
#include "user/CAlert.h"
#include "user/SDKFolderChooser.h"

#include <ctime>

REGISTER_IMPLEMENTATION(TBUIFieldTypePanelObserver, kTBUIFieldTypePanelObserverImpl)

namespace {

// The IDs from here to kTypeObsTabularOptions are the watched widgets: each has an entry in
// kTypeObsWatched and a branch in Update. A new one needs both, and also a place in
// TypeObsIsButton if it is a button.
constexpr WidgetID kTypeObsType{0x8ccb2};
constexpr WidgetID kTypeObsNumberNames{0x8cc5e};
constexpr WidgetID kTypeObsCurrencyNames{0x8cc5d};
constexpr WidgetID kTypeObsMasks{0x8cc60};
constexpr WidgetID kTypeObsCustomMask{0x8cc61};
constexpr WidgetID kTypeObsAddExample{0x8ccb0};
constexpr WidgetID kTypeObsAdvanced{0x146c71};
constexpr WidgetID kTypeObsStyleTags{0x8cccd};
constexpr WidgetID kTypeObsHTMLTags{0xe5416};
constexpr WidgetID kTypeObsHTMLType{0x146c7d};
constexpr WidgetID kTypeObsHTMLFlags{0x146ce2};
constexpr WidgetID kTypeObsTabularHTMLFlags{0xa4272};
constexpr WidgetID kTypeObsIgnoreWhiteSpace{0x8ccce};
constexpr WidgetID kTypeObsUpdatesPreserve{0x146c6c};
constexpr WidgetID kTypeObsStripOnUpdate{0x146c7a};
constexpr WidgetID kTypeObsImportFromField{0xe545c};
constexpr WidgetID kTypeObsImportFromFile{0xe545d};
constexpr WidgetID kTypeObsImportedChoose{0xe5425};
constexpr WidgetID kTypeObsImportedReveal{0xe5426};
constexpr WidgetID kTypeObsDateInputPresets{0xe54d4};
constexpr WidgetID kTypeObsDateOutputPresets{0xe54d5};
constexpr WidgetID kTypeObsDateOutput{0xe54d2};
constexpr WidgetID kTypeObsRuleName{0x146c7f};
constexpr WidgetID kTypeObsInsertion{0xa42c6};
constexpr WidgetID kTypeObsTabularFormat{0x146c99};
constexpr WidgetID kTypeObsTabularSource{0x146c9b};
constexpr WidgetID kTypeObsTabularEdit{0x146c97};
constexpr WidgetID kTypeObsTabularOptions{0x146caf};

// The IDs from here on are not watched. The handlers only read, fill, redraw, show or enable these
// widgets, so a change to one of them, such as typing in the date input box, starts nothing here.
constexpr WidgetID kTypeObsSample{0x8cc62};
constexpr WidgetID kTypeObsSampleGroup{0x8cc93};
constexpr WidgetID kTypeObsEmbedTags{0xe54aa};
constexpr WidgetID kTypeObsPreserveFormatting{0xe542d};
constexpr WidgetID kTypeObsWhiteSpaceList{0xe54bc};
constexpr WidgetID kTypeObsUpdateWhiteSpaceList{0x146c6d};
constexpr WidgetID kTypeObsStripOnUpdateList{0x146c7b};
constexpr WidgetID kTypeObsImportedPath{0xe5424};
constexpr WidgetID kTypeObsImportedExtensions{0xe5427};
constexpr WidgetID kTypeObsDateInput{0xe54d1};
constexpr WidgetID kTypeObsRuleView{0x146c80};
constexpr WidgetID kTypeObsRuleDependencies{0x146c81};
constexpr WidgetID kTypeObsTabularPreview{0x146c98};

// One subscription. AutoAttach and AutoDetach pass the same pair, so what is attached is exactly
// what gets detached.
struct TypeObsWatched {
    WidgetID fWidget;
    // The control data interface whose changes are listened to; it has to be the one that kind of
    // widget carries, such as string list data for a list or tri-state data for a check box.
    PMIID fProtocol;
};

const TypeObsWatched kTypeObsWatched[] = {
    {kTypeObsType, IID_ISTRINGLISTCONTROLDATA},
    {kTypeObsNumberNames, IID_ISTRINGLISTCONTROLDATA},
    {kTypeObsCurrencyNames, IID_ISTRINGLISTCONTROLDATA},
    {kTypeObsMasks, IID_ISTRINGLISTCONTROLDATA},
    {kTypeObsCustomMask, IID_ITEXTCONTROLDATA},
    {kTypeObsAddExample, IID_IBOOLEANCONTROLDATA},
    {kTypeObsAdvanced, IID_IBOOLEANCONTROLDATA},
    {kTypeObsStyleTags, IID_ITRISTATECONTROLDATA},
    {kTypeObsHTMLTags, IID_ITRISTATECONTROLDATA},
    {kTypeObsHTMLType, IID_ISTRINGLISTCONTROLDATA},
    {kTypeObsHTMLFlags, IID_IBOOLEANCONTROLDATA},
    {kTypeObsTabularHTMLFlags, IID_IBOOLEANCONTROLDATA},
    {kTypeObsIgnoreWhiteSpace, IID_ITRISTATECONTROLDATA},
    {kTypeObsUpdatesPreserve, IID_ITRISTATECONTROLDATA},
    {kTypeObsStripOnUpdate, IID_ITRISTATECONTROLDATA},
    {kTypeObsImportFromField, IID_ITRISTATECONTROLDATA},
    {kTypeObsImportFromFile, IID_ITRISTATECONTROLDATA},
    {kTypeObsImportedChoose, IID_IBOOLEANCONTROLDATA},
    {kTypeObsImportedReveal, IID_IBOOLEANCONTROLDATA},
    {kTypeObsDateInputPresets, IID_ISTRINGLISTCONTROLDATA},
    {kTypeObsDateOutputPresets, IID_ISTRINGLISTCONTROLDATA},
    {kTypeObsDateOutput, IID_ITEXTCONTROLDATA},
    {kTypeObsRuleName, IID_ITEXTCONTROLDATA},
    {kTypeObsInsertion, IID_ISTRINGLISTCONTROLDATA},
    {kTypeObsTabularFormat, IID_ISTRINGLISTCONTROLDATA},
    {kTypeObsTabularSource, IID_ISTRINGLISTCONTROLDATA},
    {kTypeObsTabularEdit, IID_IBOOLEANCONTROLDATA},
    {kTypeObsTabularOptions, IID_IBOOLEANCONTROLDATA},
};

// The group of settings each type position shows; the other groups are hidden.
const struct {
    // The panel widget that is shown or hidden as a whole.
    WidgetID fGroup;
    // Position in the type list, counted from 0, not an ITBFieldDefinition type value.
    int32 fPosition;
    // A second position sharing the group. Only the second entry uses it, for positions 2 and 3;
    // the others repeat fPosition, so the test in ShowGroupsForType needs no special case.
    int32 fAlso;
} kTypeObsGroups[] = {
    {WidgetID(0x8ccb4), 0, 0},    {WidgetID(0x8ccb6), 2, 3},    {WidgetID(0x8ccb7), 4, 4}, {WidgetID(0x8ccb8), 5, 5},
    {WidgetID(0xe5400), 7, 7},    {WidgetID(0xe5423), 8, 8},    {WidgetID(0xe54d0), 9, 9}, {WidgetID(0xa426b), 10, 10},
    {WidgetID(0x146c7e), 12, 12}, {WidgetID(0x146c94), 14, 14},
};

// Tells push buttons from the other watched widgets, so that Update can drop their other messages.
// The list has to match the entries of kTypeObsWatched that use IID_IBOOLEANCONTROLDATA; a button
// left out here would run its action on every message it sends.
bool TypeObsIsButton(const WidgetID& id)
{
    for (const WidgetID& button :
         {kTypeObsAddExample, kTypeObsAdvanced, kTypeObsHTMLFlags, kTypeObsTabularHTMLFlags, kTypeObsImportedChoose,
          kTypeObsImportedReveal, kTypeObsTabularEdit, kTypeObsTabularOptions})
        if (button == id) return true;
    return false;
}

}  // namespace

// Finds the dialog data by walking up from this widget to the first parent that has the interface.
// The result carries a reference, which callers hand to an InterfacePtr to be released; it is null
// when there is no widget parent.
ITBUIFieldFormatDlgData* TBUIFieldTypePanelObserver::QueryDialogData() const
{
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    return parent ? static_cast<ITBUIFieldFormatDlgData*>(parent->QueryParentFor(IID_ITBUIFIELDFORMATDLGDATA))
                  : nullptr;
}

// Subscribes to the table's widgets, then brings the tab into the state its current values call
// for, since no notification has arrived yet. The sample comes from the dialog data as it stands:
// nothing is stored on opening.
void TBUIFieldTypePanelObserver::AutoAttach()
{
    AbstractDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    for (const TypeObsWatched& watched : kTypeObsWatched) AttachToWidget(watched.fWidget, watched.fProtocol, panel);
    ShowGroupsForType();
    UpdateSample();
    UpdateImportedTextEnabling();
    UpdateSampleGroupVisibility();
}

// Mirrors AutoAttach over the same table. Without a panel there are no widgets to detach from, so
// only the base class part runs.
void TBUIFieldTypePanelObserver::AutoDetach()
{
    AbstractDialogObserver::AutoDetach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    for (const TypeObsWatched& watched : kTypeObsWatched) DetachFromWidget(watched.fWidget, watched.fProtocol, panel);
}

// The base class sees each message first. After that the subject's widget ID alone selects the
// branch; the protocol is not looked at, as each watched widget is attached through just one.
void TBUIFieldTypePanelObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    AbstractDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    if (!view) return;
    const WidgetID id = view->GetWidgetID();
    // A button acts only on the message that it has turned on. The lists, check boxes and text
    // boxes pass with any message.
    if (TypeObsIsButton(id) && message != kTrueStateMessage) return;
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (id == kTypeObsType) {
        ShowGroupsForType();
        // Showing the right group is not enough: the new type also has to reach the dialog data,
        // because UpdateSample switches on the stored type and not on the list position.
        StoreAndUpdateSample();
    } else if (id == kTypeObsNumberNames || id == kTypeObsCurrencyNames || id == kTypeObsCustomMask ||
               id == kTypeObsDateOutput) {
        StoreAndUpdateSample();
    } else if (id == kTypeObsMasks) {
        // The mask is copied into the custom mask box first, so that the store that follows reads
        // the newly chosen example.
        CopyExampleMask();
        StoreAndUpdateSample();
    } else if (id == kTypeObsAddExample) {
        AddExampleFormat();
    } else if (id == kTypeObsAdvanced) {
        NewAdvancedFormat();
    } else if (id == kTypeObsStyleTags || id == kTypeObsHTMLTags || id == kTypeObsHTMLType) {
        UpdateHTMLEnabling(id);
    } else if (id == kTypeObsHTMLFlags || id == kTypeObsTabularHTMLFlags) {
        EditTextHTMLFlags();
    } else if (id == kTypeObsIgnoreWhiteSpace || id == kTypeObsUpdatesPreserve || id == kTypeObsStripOnUpdate) {
        // Each of these three check boxes governs one list. State 2 counts as on; any other state
        // disables the list.
        const WidgetID list = id == kTypeObsIgnoreWhiteSpace  ? kTypeObsWhiteSpaceList
                              : id == kTypeObsUpdatesPreserve ? kTypeObsUpdateWhiteSpaceList
                                                              : kTypeObsStripOnUpdateList;
        if (utils) utils->EnableWidget(list, utils->GetCheckState(id) == 2 ? kTrue : kFalse);
    } else if (id == kTypeObsImportFromField || id == kTypeObsImportFromFile) {
        UpdateImportedTextEnabling();
    } else if (id == kTypeObsImportedChoose) {
        ChooseImportedTextFolder();
    } else if (id == kTypeObsImportedReveal) {
        RevealImportedTextFolder();
    } else if (id == kTypeObsDateInputPresets || id == kTypeObsDateOutputPresets) {
        // The output box's own notification refreshes the sample.
        if (utils)
            utils->SetUntranslatedText(id == kTypeObsDateInputPresets ? kTypeObsDateInput : kTypeObsDateOutput,
                                       utils->GetSelectedString(id), kTrue);
    } else if (id == kTypeObsRuleName) {
        UpdateRuleDependencies();
    } else if (id == kTypeObsInsertion) {
        // Position 0 is insertion as a table. Any other index, a negative one for no selection
        // included, passes kTrue.
        if (utils)
            TBUIFieldTypePanelDataExchange::EnableTabularInsertion(
                utils, utils->GetSelectedIndex(kTypeObsInsertion) != 0 ? kTrue : kFalse);
    } else if (id == kTypeObsTabularSource) {
        // The handler writes the new source to the definition before the preview is drawn from it.
        // The three branches below keep the same order.
        TabularSourceTypeChanged();
        RefreshTabularPreview();
    } else if (id == kTypeObsTabularFormat) {
        TabularSourceFormatChanged();
        RefreshTabularPreview();
    } else if (id == kTypeObsTabularEdit) {
        EditTabularSource();
        RefreshTabularPreview();
    } else if (id == kTypeObsTabularOptions) {
        OpenTabularOptions();
        RefreshTabularPreview();
    }
}

// Moves the widgets' values into the dialog data through the data exchange on this same object,
// then redraws the sample from there. Without the dialog data or the exchange, neither step is
// done.
void TBUIFieldTypePanelObserver::StoreAndUpdateSample()
{
    InterfacePtr<ITBUIFieldFormatDlgData> data(QueryDialogData());
    InterfacePtr<ITBUIFieldDefinitionPanelDataExchange> exchange(this, IID_ITBUIFIELDDEFINITIONPANELDATAEXCHANGE);
    if (!data || !exchange) return;
    // The sample follows whatever the widgets now say, whether or not all of it applied.
    exchange->ApplyPanelFields(data);
    UpdateSample();
}

// Writes the sample for the type held in the dialog data: the current time for a date, a fixed
// text for text fields, nothing for hyperlinks and imported text, and a formatted number pair for
// the rest. Callers with unsaved widget changes must store them first, as StoreAndUpdateSample
// does.
void TBUIFieldTypePanelObserver::UpdateSample()
{
    InterfacePtr<ITBUIFieldFormatDlgData> data(QueryDialogData());
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!GetOwnPanel() || !data || !utils) return;
    switch (data->GetType()) {
        case ITBFieldDefinition::kDateTime: {
            Utils<ITBUtils> model;
            if (!model) return;
            // The sample shows the present moment in local time. localtime_r fills the caller's
            // own struct, so no static buffer is shared with other code.
            const std::time_t now = static_cast<std::time_t>(HostClock::Now().GetUnixTime());
            std::tm local{};
            localtime_r(&now, &local);
            PMString sample;
            // The output format is handed over as UTF-8 bytes, so characters outside ASCII in the
            // pattern keep their encoding.
            model->strftime(sample, data->GetDateTimeOutputFormat().GetUTF8String().c_str(), &local);
            utils->SetUntranslatedText(kTypeObsSample, sample, kTrue);
            return;
        }
        case ITBFieldDefinition::kAlpha:
            utils->SetText(kTypeObsSample, PMString("0x53500kTBAlphaSampleText"), kTrue);
            return;
        case ITBFieldDefinition::kHyperlink:
        case ITBFieldDefinition::kImportedText:
            // An empty text clears whatever sample an earlier type left behind.
            utils->SetUntranslatedText(kTypeObsSample, PMString(), kTrue);
            return;
        default:
            break;
    }
    InterfacePtr<IControlView> group(utils->QueryWidget(kTypeObsSampleGroup));
    if (!group) return;
    // These are the options as last stored, so a mask still only in its box has no effect yet.
    const TBNumericOptions& options = data->GetNumericOptions();
    PMString positive;
    PMString negative;
    // The same amount is formatted with both signs, so that the grouping, the decimals and the
    // treatment of negatives can all be seen. The typed null pointers mean that no record or field
    // stands behind the number.
    options._Apply(PMReal(12345.67), positive, static_cast<const ITBRecord*>(nullptr),
                   static_cast<const ITBField*>(nullptr));
    options._Apply(PMReal(-12345.67), negative, static_cast<const ITBRecord*>(nullptr),
                   static_cast<const ITBField*>(nullptr));
    // Both results share one line: the positive form, a comma and a space, then the negative form.
    positive.Append(", ");
    positive.Append(negative);
    utils->SetUntranslatedText(kTypeObsSample, positive, kTrue);
}

// Shows the group whose entry names the selected position and hides the others. Position 3, for
// example, matches the second entry through fAlso. A position with no entry, such as 1 or 6, or no
// selection, hides all the groups.
void TBUIFieldTypePanelObserver::ShowGroupsForType()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    const int32 position = utils->GetSelectedIndex(kTypeObsType);
    for (const auto& group : kTypeObsGroups)
        utils->ShowWidget(group.fGroup, position == group.fPosition || position == group.fAlso ? kTrue : kFalse);
    UpdateSampleGroupVisibility();
}

// Hides the sample for the type positions 7, 8, 10, 12 and 14 and shows it for any other, no
// selection included. It goes by the list and not by the stored type, so it can run before the
// change is stored.
void TBUIFieldTypePanelObserver::UpdateSampleGroupVisibility()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    const int32 position = utils->GetSelectedIndex(kTypeObsType);
    const bool hidden = position == 7 || position == 8 || position == 10 || position == 12 || position == 14;
    utils->ShowWidget(kTypeObsSampleGroup, hidden ? kFalse : kTrue);
}

// Uses the row in the mask list as an index into the example formats, so the list must hold them
// in the same order. With no selection or a row past the end, the custom mask stays as it is.
void TBUIFieldTypePanelObserver::CopyExampleMask()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBFieldFormatList> formats(TBUIFieldTypePanelDataExchange::QueryExampleFormats());
    if (!utils || !formats) return;
    const int32 position = utils->GetSelectedIndex(kTypeObsMasks);
    if (position < 0 || position >= formats->Length()) return;
    utils->SetText(kTypeObsCustomMask, TBUIUntranslated(formats->GetByIndex(position).GetMask()), kTrue);
}

// Adds the custom mask to the example formats unless one with that mask exists, then appends it to
// the mask list and selects it. Both option objects are needed: one carries the mask to look for,
// the other receives the match.
void TBUIFieldTypePanelObserver::AddExampleFormat()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBFieldFormatList> formats(TBUIFieldTypePanelDataExchange::QueryExampleFormats());
    TBUIFieldTypePanelDataExchange::Options probe = TBUIFieldTypePanelDataExchange::NewOptions();
    TBUIFieldTypePanelDataExchange::Options found = TBUIFieldTypePanelDataExchange::NewOptions();
    if (!utils || !formats || !probe || !found) return;
    const PMString mask = TBUIUntranslated(utils->GetText(kTypeObsCustomMask));
    // The probe has no name and the custom category, so it describes a bare mask typed by the
    // user.
    probe->SetName(PMString());
    probe->SetCategory(TBNumericOptions::kFormatCategoryCustom);
    probe->SetMask(mask);
    if (formats->FindByMask(*probe, *found)) {
        CAlert::InformationAlert(PMString("0x53500kTBExampleAlreadyExistsTextKey"));
        return;
    }
    const int32 before = formats->Length();
    formats->ProcessAddExampleCmd(mask);
    // Growth of the list is the test of success. If the command added nothing, the widget list
    // must not gain a row either, or its rows would no longer line up with the format indexes that
    // CopyExampleMask relies on.
    if (formats->Length() <= before) return;
    utils->AddString(kTypeObsMasks, mask, kTrue, kFalse);
    // The new row is taken to be the last one: with 8 rows after adding, index 7 is selected. The
    // check on the count keeps an empty list from giving index -1.
    const int32 count = utils->GetListLength(kTypeObsMasks);
    if (count > 0) utils->SelectIndex(kTypeObsMasks, count - 1, kTrue, kTrue);
}

// Puts the format built in the dialog into the custom mask box; cancelling leaves the box alone.
// Nothing is stored here: the box is watched, so its change takes the usual path through
// StoreAndUpdateSample.
void TBUIFieldTypePanelObserver::NewAdvancedFormat()
{
    Utils<ITBUIDialogs> dialogs;
    PMString format;
    if (!dialogs || !dialogs->AskForAdvancedFormat(format)) return;
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (utils) utils->SetUntranslatedText(kTypeObsCustomMask, format, kTrue);
}

// Enables the dependent widgets in a chain: style tags govern the HTML tags box, both together
// govern the HTML type list, and the flags button also needs type position 1. `changed` tells
// where in the chain to start, so widgets above that point are left alone.
void TBUIFieldTypePanelObserver::UpdateHTMLEnabling(const WidgetID& changed)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    const bool16 style = utils->IsChecked(kTypeObsStyleTags);
    const bool16 html = utils->IsChecked(kTypeObsHTMLTags);
    const bool16 en = utils->GetSelectedIndex(kTypeObsHTMLType) == 1 ? kTrue : kFalse;
    if (changed == kTypeObsStyleTags) {
        utils->EnableWidget(kTypeObsEmbedTags, style);
        utils->EnableWidget(kTypeObsHTMLTags, style);
        utils->EnableWidget(kTypeObsPreserveFormatting, style);
        // Both boxes count here. With style tags just turned on but HTML tags off, the HTML tags
        // box becomes available while the type list and the flags button stay disabled.
        utils->EnableWidget(kTypeObsHTMLType, style && html);
        utils->EnableWidget(kTypeObsHTMLFlags, style && html && en);
    } else if (changed == kTypeObsHTMLTags) {
        utils->EnableWidget(kTypeObsHTMLType, style && html);
        utils->EnableWidget(kTypeObsHTMLFlags, style && html && en);
    } else {
        utils->EnableWidget(kTypeObsHTMLFlags, en);
    }
}

// Serves both flags buttons, the text one and the tabular one, which edit the same flags of the
// definition's text options.
void TBUIFieldTypePanelObserver::EditTextHTMLFlags()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBUIFieldFormatDlgData> data(QueryDialogData());
    Utils<ITBUIDialogs> dialogs;
    ITBFieldDefinition* definition = data ? data->GetFieldDefinition() : nullptr;
    if (!utils || !definition || !dialogs) return;
    // The dialog edits an unsigned value in place, starting from the current flags. If it leaves
    // the value alone, the same flags are written back; the casts keep the bits unchanged both
    // ways.
    uint32 flags = static_cast<uint32>(definition->GetTextOptions().GetHTMLFlags());
    dialogs->EditIntegerOption(flags);
    definition->GetTextOptionsPtr()->SetHTMLFlags(static_cast<int32>(flags));
}

// The path, its two buttons and the extensions are available unless the first import box is in
// state 2. Only that box is read, although a change to either import box leads here.
void TBUIFieldTypePanelObserver::UpdateImportedTextEnabling()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    const bool16 fromFolder = utils->GetCheckState(kTypeObsImportFromField) != 2 ? kTrue : kFalse;
    for (const WidgetID& id :
         {kTypeObsImportedPath, kTypeObsImportedChoose, kTypeObsImportedReveal, kTypeObsImportedExtensions})
        utils->EnableWidget(id, fromFolder);
}

// Puts the chosen folder's path into the path box. A cancelled dialog or an empty path changes
// nothing. The definition is not touched here; the path reaches it only when the panel is applied.
void TBUIFieldTypePanelObserver::ChooseImportedTextFolder()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    SDKFolderChooser chooser;
    chooser.SetTitle(TBUIUntranslated(PMString("Select the content location")));
    chooser.ShowDialog();
    if (!chooser.IsChosen() || chooser.GetPath().IsEmpty()) return;
    utils->SetText(kTypeObsImportedPath, TBUIUntranslated(FileUtils::SysFileToPMString(chooser.GetIDFile())), kTrue);
    utils->EnableWidget(kTypeObsImportedReveal, kTrue);
}

// Reveals the path now in the box, not the stored one, so a folder just chosen can be looked at
// before anything is applied.
void TBUIFieldTypePanelObserver::RevealImportedTextFolder()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    Utils<ITBFileUtils> files;
    if (utils && files) files->RevealFile(TBUIUntranslated(utils->GetText(kTypeObsImportedPath)));
}

// Loads the named rule of the front document into the rule data on this object, redraws the rule
// view and lists the fields the rule uses.
void TBUIFieldTypePanelObserver::UpdateRuleDependencies()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBRuleData> rule(this, IID_ITBRULEDATA);
    if (!utils || !rule) return;
    const PMString name = TBUIUntranslated(utils->GetText(kTypeObsRuleName));
    // The null argument means the document's rule names are not wanted. On success the rule data
    // has been reset and then filled if the name exists, so data from an earlier rule is not mixed
    // in.
    if (!TBUIFieldTypePanelDataExchange::LoadFrontDocumentRule(rule, name, nullptr)) return;
    IPanelControlData* panel = GetOwnPanel();
    IControlView* view = panel ? panel->FindWidget(kTypeObsRuleView) : nullptr;
    if (!view) return;
    view->ForceRedraw(nullptr, kTrue);
    K2Vector<WideString> names;
    rule->GetListOfFieldsUsed(names);
    PMString joined;
    for (size_t i = 0; i < names.size(); ++i) {
        // The comma goes before each name but the first, so three names give "a,b,c" with none at
        // either end.
        if (i) joined.Append(",");
        joined.Append(PMString(names[i]));
    }
    utils->SetUntranslatedText(kTypeObsRuleDependencies, joined, kTrue);
}

// Stores the selected source in the definition and adjusts the widgets that depend on it.
void TBUIFieldTypePanelObserver::TabularSourceTypeChanged()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBUIFieldFormatDlgData> data(QueryDialogData());
    ITBFieldDefinition* definition = data ? data->GetFieldDefinition() : nullptr;
    if (!utils || !definition) return;
    const int32 position = utils->GetSelectedIndex(kTypeObsTabularSource);
    // Positions 1 and 2 are used as the source type directly. Anything else, a negative index for
    // no selection included, becomes 0, so an index outside the known sources is never stored.
    const int16 source = static_cast<int16>(position == 1 || position == 2 ? position : 0);
    definition->SetTabularSourceType(source);
    TBUIFieldTypePanelDataExchange::EnableTabularSource(utils, source);
    // Set after the shared helper, which is given the source but not the format. Editing is
    // unavailable only for field content in HTML: source 0 with HTML disables the button, while
    // source 1 with HTML leaves it enabled.
    utils->EnableWidget(kTypeObsTabularEdit,
                        source != ITBFieldDefinition::kTabularSourceContent ||
                                definition->GetTabularSourceFormat() != ITBFieldDefinition::kTabularFormatHTML
                            ? kTrue
                            : kFalse);
}

// Stores the selected format in the definition at once, without going through ApplyPanelFields.
void TBUIFieldTypePanelObserver::TabularSourceFormatChanged()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBUIFieldFormatDlgData> data(QueryDialogData());
    ITBFieldDefinition* definition = data ? data->GetFieldDefinition() : nullptr;
    InterfacePtr<IControlView> preview(utils ? utils->QueryWidget(kTypeObsTabularPreview) : nullptr);
    InterfacePtr<ITBTableController> table(preview, IID_ITBTABLECONTROLLER);
    // The table check also covers `utils`: without it no preview is queried, so `table` is null
    // and the calls below are not reached.
    if (!definition || !table) return;
    const int32 position = utils->GetSelectedIndex(kTypeObsTabularFormat);
    // Position 1 is HTML and 2 is delimited text; position 0 and no selection both give XML.
    const int16 format = position == 1   ? ITBFieldDefinition::kTabularFormatHTML
                         : position == 2 ? ITBFieldDefinition::kTabularFormatDelimited
                                         : ITBFieldDefinition::kTabularFormatXML;
    definition->SetTabularSourceFormat(format);
    // A table of HTML has nothing to edit.
    utils->EnableWidget(kTypeObsTabularEdit, format != ITBFieldDefinition::kTabularFormatHTML ? kTrue : kFalse);
}

// Opens the editor that fits the source: the tabular data dialog for 1, the Lua table dialog for
// 2, and for field content, 0, an editor chosen by format. The source is read from the list, the
// format from the definition.
void TBUIFieldTypePanelObserver::EditTabularSource()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBUIFieldFormatDlgData> data(QueryDialogData());
    ITBFieldDefinition* definition = data ? data->GetFieldDefinition() : nullptr;
    Utils<ITBUIDialogs> dialogs;
    if (!utils || !definition || !dialogs) return;
    switch (utils->GetSelectedIndex(kTypeObsTabularSource)) {
        case 1:
            dialogs->ShowTabularDataDialog(data->GetProject(), definition);
            return;
        case 2:
            dialogs->ShowLuaTableDialog(data.get());
            return;
        case 0:
            break;
        default:
            return;
    }
    InterfacePtr<IControlView> preview(utils->QueryWidget(kTypeObsTabularPreview));
    InterfacePtr<ITBTableController> table(preview, IID_ITBTABLECONTROLLER);
    if (!table) return;
    if (definition->GetTabularSourceFormat() == ITBFieldDefinition::kTabularFormatXML) {
        ITBField* sample = data->GetField();
        // The XSL editor receives the sample field's content along with the stylesheet; without a
        // sample field it gets an empty text.
        const PMString content = sample ? sample->GetContent() : PMString();
        PMString xsl = definition->GetTabularXSL();
        // The editor works on a copy, so cancelling leaves the definition's stylesheet unchanged.
        if (!dialogs->EditXSLText(content, xsl)) return;
        definition->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatXML);
        definition->SetTabularXSL(xsl);
    } else if (definition->GetTabularSourceFormat() == ITBFieldDefinition::kTabularFormatDelimited) {
        PMString row = definition->GetTabularRow();
        PMString column = definition->GetTabularColumn();
        // Row and column delimiters are edited as copies and stored together, so cancelling
        // changes neither. Content in HTML matches neither branch and opens no editor.
        if (!dialogs->EditDelimiters(row, column)) return;
        definition->SetTabularRow(row);
        definition->SetTabularColumn(column);
    }
}

// Opens the same dialog as EditTabularSource does for source 2, but whatever source is selected.
void TBUIFieldTypePanelObserver::OpenTabularOptions()
{
    InterfacePtr<ITBUIFieldFormatDlgData> data(QueryDialogData());
    Utils<ITBUIDialogs> dialogs;
    if (data && dialogs) dialogs->ShowLuaTableDialog(data.get());
}

// Gathers what the shared refresh needs and leaves the drawing to it. Update also calls this after
// a cancelled editor; the preview is then drawn again from the unchanged definition.
void TBUIFieldTypePanelObserver::RefreshTabularPreview()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBUIFieldFormatDlgData> data(QueryDialogData());
    InterfacePtr<IControlView> preview(utils ? utils->QueryWidget(kTypeObsTabularPreview) : nullptr);
    InterfacePtr<ITBTableController> table(preview, IID_ITBTABLECONTROLLER);
    // A table implies that `utils` was there to find the preview, so it needs no check of its own.
    if (!data || !table) return;
    TBUIFieldTypePanelDataExchange::RefreshTabularPreview(data, utils, table);
}
