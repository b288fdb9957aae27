/*
 * Fills the General tab from the field's text options and writes the widgets back to the same
 * options on apply. The data exchange also leaves the field's name in the panel's string data,
 * which is how the observer later knows whose content to fetch as a sample. The observer watches
 * one button and, when it is pressed, runs the cleansing editor on the text then in the widget.
 * What the editor returns goes only into the widget, so it reaches the options with the next
 * ApplyPanelFields.
 */
#include "TBUIGeneralPanel.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTextOptions.h"
#include "ITBUIDialogs.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIStylePaths.h"
#include "TBUIUntranslated.h"
#include "base/UID.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "text/ILanguageList.h"
#include "text/TextIDs.h"
#include "ui/IBooleanControlData.h"
#include "ui/IControlView.h"
#include "ui/IWidgetParent.h"

REGISTER_IMPLEMENTATION(TBUIGeneralPanelCreator, kTBUIGeneralPanelCreatorImpl)
REGISTER_IMPLEMENTATION(TBUIGeneralPanelDataExchange, kTBUIGeneralPanelDataExchangeImpl)
REGISTER_IMPLEMENTATION(TBUIGeneralPanelObserver, kTBUIGeneralPanelObserverImpl)

namespace {

constexpr WidgetID kGeneralPrefix{0x8cc8e};
constexpr WidgetID kGeneralSuffix{0x8cc8f};
constexpr WidgetID kGeneralCleansing{0x8cc9b};
constexpr WidgetID kGeneralStyle{0x8cc92};
constexpr WidgetID kGeneralTagged{0x8cccc};
constexpr WidgetID kGeneralLanguage{0x8ccd4};
constexpr WidgetID kGeneralCleansingButton{0x8ccda};
// The language list's own entries: "no language" and what follows it.
constexpr int32 kGeneralFixedLanguages = 2;

// The character styles of the front document in host order, each as its path with ":"
// between the groups, the "no style" style first (its path is `noStyle`). False without a
// document.
bool GeneralCharacterStyles(K2Vector<PMString>& paths, PMString& noStyle)
{
    return TBUIFrontDocumentStylePaths(IID_ICHARSTYLEGROUPMANAGER, paths, &noStyle);
}

}  // namespace

RsrcID TBUIGeneralPanelCreator::GetPanelRsrcID() const
{
    return kTBUIGeneralPanelRsrcID;
}

// Returns 1 only when the character styles could be read from a document; the widgets are filled
// in either case. Without the utilities or the data it returns 0 and touches no widget.
int16 TBUIGeneralPanelDataExchange::InitializePanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils || !data) return 0;
    const ITBTextOptions& options = data->GetTextOptions();
    utils->SetUntranslatedText(kGeneralPrefix, options.GetPrefix(), kTrue);
    utils->SetUntranslatedText(kGeneralSuffix, options.GetSuffix(), kTrue);
    utils->SetUntranslatedText(kGeneralCleansing, options.GetCleansingOptions(), kTrue);
    utils->SetChecked(kGeneralTagged, options.GetTagged() ? kTrue : kFalse, kTrue);

    // Without a document the list holds the stored style alone, so that OK keeps it.
    const PMString& stored = options.GetCharacterStyle();
    K2Vector<PMString> paths;
    PMString noStyle;
    const bool listed = GeneralCharacterStyles(paths, noStyle);
    utils->ClearList(kGeneralStyle);
    int32 match = -1;
    for (int32 i = 0; i < static_cast<int32>(paths.size()); ++i)
        if (paths[i] == (stored.IsEmpty() ? noStyle : stored)) match = i;
    // With four listed paths, an unknown stored style is appended as index 4 and selected. The
    // vector is completed before it goes into the cleared list, so vector and list indexes agree.
    if (match < 0 && !stored.IsEmpty()) {
        paths.push_back(TBUIUntranslated(stored));
        match = static_cast<int32>(paths.size()) - 1;
    }
    utils->AddStrings(kGeneralStyle, paths, kFalse);
    // The match is still -1 here only if nothing was stored and the "no style" path was not found;
    // entry 0 then stands in.
    utils->SelectIndex(kGeneralStyle, match < 0 ? 0 : match, kTrue, kTrue);

    // Truncating rather than clearing keeps the two fixed entries, which this code does not add
    // itself.
    utils->TruncateList(kGeneralLanguage, kGeneralFixedLanguages);
    const PMString& language = options.GetLanguage();
    int32 chosen = 0;
    InterfacePtr<ILanguageList> languages(LanguageUtils::QueryApplicationLanguageList());
    for (int32 i = 0; languages && i < languages->CountLanguages(); ++i) {
        const PMString name = languages->GetNthLanguageName(i);
        utils->AddString(kGeneralLanguage, TBUIUntranslated(name), kFalse, kFalse);
        // The fixed entries shift the index: the third language, i = 2, is entry 4.
        if (name == language) chosen = i + kGeneralFixedLanguages;
    }
    // Zero can mean "not found" because a listed language is at entry 2 or later.
    if (chosen == 0 && !language.IsEmpty()) {
        utils->AddString(kGeneralLanguage, TBUIUntranslated(language), kFalse, kFalse);
        chosen = utils->GetListLength(kGeneralLanguage) - 1;
    }
    utils->SelectIndex(kGeneralLanguage, chosen, kTrue, kTrue);
    utils->ApplySuppressedUIToPanel();
    // EditCleansing reads this name back to find the field in the first record.
    InterfacePtr<IStringData> name(this, IID_ISTRINGDATA);
    if (name) name->Set(TBUIUntranslated(data->GetName()));
    return listed ? 1 : 0;
}

// Writes straight into the dialog data's options through the pointer, without a working copy;
// nothing is written when that pointer or the utilities are missing.
int16 TBUIGeneralPanelDataExchange::ApplyPanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBTextOptions* options = data ? data->GetTextOptionsPtr() : nullptr;
    if (!utils || !options) return 0;
    options->SetPrefix(TBUIUntranslated(utils->GetText(kGeneralPrefix)));
    options->SetSuffix(TBUIUntranslated(utils->GetText(kGeneralSuffix)));
    options->SetCleansingOptions(TBUIUntranslated(utils->GetText(kGeneralCleansing)));
    const PMString style = utils->GetSelectedString(kGeneralStyle);
    // The test goes by the text and not by entry 0, since without a document entry 0 can be a
    // stored style that has to be kept. No selection counts as no style.
    const bool noStyle = utils->GetSelectedIndex(kGeneralStyle) < 0 || style == PMString(kNoCharacterStyleName);
    options->SetCharacterStyle(noStyle ? PMString() : TBUIUntranslated(style));
    options->SetTagged(utils->IsChecked(kGeneralTagged));
    const int32 language = utils->GetSelectedIndex(kGeneralLanguage);
    // An index below 2 stores no language: either fixed entry, or the negative index of a list
    // without a selection.
    options->SetLanguage(language < kGeneralFixedLanguages ? PMString()
                                                           : TBUIUntranslated(utils->GetSelectedString(kGeneralLanguage)));
    return 1;
}

void TBUIGeneralPanelObserver::AutoAttach()
{
    AbstractDialogObserver::AutoAttach();
    if (IPanelControlData* panel = GetOwnPanel()) AttachToWidget(kGeneralCleansingButton, IID_IBOOLEANCONTROLDATA, panel);
}

// Mirrors AutoAttach with the same widget and interface id; a widget added to one has to be added
// to the other.
void TBUIGeneralPanelObserver::AutoDetach()
{
    AbstractDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetOwnPanel()) DetachFromWidget(kGeneralCleansingButton, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUIGeneralPanelObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    AbstractDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    // Only the button's change to the true state opens the editor.
    if (view && view->GetWidgetID() == kGeneralCleansingButton && message == kTrueStateMessage) EditCleansing();
}

void TBUIGeneralPanelObserver::EditCleansing()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<ITBUIFieldFormatDlgData> data(
        parent ? static_cast<ITBUIFieldFormatDlgData*>(parent->QueryParentFor(IID_ITBUIFIELDFORMATDLGDATA)) : nullptr);
    Utils<ITBUIDialogs> dialogs;
    if (!utils || !data || !dialogs) return;
    // The sample is the field's content in the project's first record.
    PMString sample;
    // The list, its first record or the field may be absent; the sample then stays empty and the
    // editor opens all the same.
    InterfacePtr<ITBRecordList> records(data->GetProject(), IID_ITBRECORDLIST);
    ITBRecord* first = records && records->Length() > 0 ? records->GetAt(0) : nullptr;
    InterfacePtr<IStringData> name(this, IID_ISTRINGDATA);
    const PMString fieldName = name ? TBUIUntranslated(name->Get()) : PMString();
    if (ITBField* field = first ? first->GetFieldByName(fieldName) : nullptr) sample = field->GetContent();
    // The editor starts from the widget's text, not from the stored options, so edits not yet
    // applied are carried along. A false result leaves the widget alone.
    PMString cleansing = TBUIUntranslated(utils->GetText(kGeneralCleansing));
    if (dialogs->EditCleansingOptions(cleansing, sample))
        utils->SetUntranslatedText(kGeneralCleansing, cleansing, kTrue);
}
