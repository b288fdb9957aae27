/*
 * Fills the advanced tab from the field's dialog data, writes the widgets back to it, and keeps
 * the two field group lists in step while the tab is open. The data exchange loads separators,
 * switches, group texts and language, and ApplyPanelFields reads the same widgets in the same
 * order. The observer depends on how the lists were filled: it pairs a group name with its match
 * by position alone.
 */
#include "TBUIAdvancedPanel.h"

#include "ITBProjectHighLevel.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "text/ILanguageList.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IStringListControlData.h"

REGISTER_IMPLEMENTATION(TBUIAdvancedFormatPanelCreator, kTBUIAdvancedFormatPanelCreatorImpl)
REGISTER_IMPLEMENTATION(TBUIAdvancedPanelDataExchange, kTBUIAdvancedPanelDataExchangeImpl)
REGISTER_IMPLEMENTATION(TBUIAdvancedPanelObserver, kTBUIAdvancedPanelObserverImpl)

namespace {

constexpr WidgetID kAdvancedDecimal{0xe5437};
constexpr WidgetID kAdvancedThousands{0xe5438};
constexpr WidgetID kAdvancedGroupName{0xe5489};
constexpr WidgetID kAdvancedGroupMatch{0xe548a};
constexpr WidgetID kAdvancedLanguage{0xe548b};
// The language list's own entries, the first "no language".
constexpr int32 kAdvancedFixedLanguages = 2;

// The switches, each with the dialog data's getter and setter.
struct AdvancedSwitch {
    WidgetID fWidget;
    int16 (ITBUIFieldFormatDlgData::*fGet)() const;
    void (ITBUIFieldFormatDlgData::*fSet)(int16);
};

// One table serves both directions: InitializePanelFields calls each getter and ApplyPanelFields
// each setter. A switch added here is therefore loaded and stored without further code, and a
// getter paired with another switch's setter would copy one setting over another.
const AdvancedSwitch kAdvancedSwitches[] = {
    {WidgetID(0x146c6e), &ITBUIFieldFormatDlgData::GetExcludeSyncWithDoc,
     &ITBUIFieldFormatDlgData::SetExcludeSyncWithDoc},
    {WidgetID(0xe543a), &ITBUIFieldFormatDlgData::GetFillDownOnSynchronize,
     &ITBUIFieldFormatDlgData::SetFillDownOnSynchronize},
    {WidgetID(0xe5462), &ITBUIFieldFormatDlgData::GetExcludeDocUpdate, &ITBUIFieldFormatDlgData::SetExcludeDocUpdate},
    {WidgetID(0xe5463), &ITBUIFieldFormatDlgData::GetExcludeDataSourceUpdate,
     &ITBUIFieldFormatDlgData::SetExcludeDataSourceUpdate},
    {WidgetID(0xa424c), &ITBUIFieldFormatDlgData::GetExcludedSynchronize,
     &ITBUIFieldFormatDlgData::SetExcludedSynchronize},
    {WidgetID(0x146c7c), &ITBUIFieldFormatDlgData::GetExcludeStatusFlagging,
     &ITBUIFieldFormatDlgData::SetExcludeStatusFlagging},
    {WidgetID(0xe5491), &ITBUIFieldFormatDlgData::GetMissingImageContentIsError,
     &ITBUIFieldFormatDlgData::SetMissingImageContentIsError},
    {WidgetID(0x146cf3), &ITBUIFieldFormatDlgData::GetCheckForOvermatter,
     &ITBUIFieldFormatDlgData::SetCheckForOvermatter},
};

}  // namespace

RsrcID TBUIAdvancedFormatPanelCreator::GetPanelRsrcID() const
{
    return kTBUIAdvancedPanelRsrcID;
}

int16 TBUIAdvancedPanelDataExchange::InitializePanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // The result is 1 on every path, so it does not tell the caller whether the widgets were
    // filled.
    if (!utils || !data) return 1;
    utils->SetUntranslatedText(kAdvancedDecimal, data->GetImportDecimalSeparator(), kTrue);
    utils->SetUntranslatedText(kAdvancedThousands, data->GetImportThousandsSeparator(), kTrue);
    for (const AdvancedSwitch& each : kAdvancedSwitches)
        utils->SetChecked(each.fWidget, (data->*each.fGet)() ? kTrue : kFalse, kTrue);

    // Both lists are emptied first, so filling the panel again does not double their entries.
    utils->ClearList(kAdvancedGroupName);
    utils->ClearList(kAdvancedGroupMatch);
    utils->SetUntranslatedText(kAdvancedGroupName, data->GetFieldGroupName(), kTrue);
    utils->SetUntranslatedText(kAdvancedGroupMatch, data->GetFieldGroupMatch(), kTrue);

    InterfacePtr<ILanguageList> languages(LanguageUtils::QueryApplicationLanguageList());
    if (languages) {
        // Cutting the list back to its own two entries removes the languages of an earlier
        // filling.
        utils->TruncateList(kAdvancedLanguage, kAdvancedFixedLanguages);
        const PMString& stored = data->GetDocumentLanguage();
        // Index 0 stays chosen when the field stores no language.
        int32 chosen = 0;
        for (int32 i = 0; i < languages->CountLanguages(); ++i) {
            const PMString name = languages->GetNthLanguageName(i);
            utils->AddString(kAdvancedLanguage, TBUIUntranslated(name), kFalse, kFalse);
            // The list index is shifted by the list's own entries: the third application language,
            // i = 2, sits at index 4.
            if (name == stored) chosen = i + kAdvancedFixedLanguages;
        }
        // A language this application lacks stays the field's.
        if (chosen == 0 && !stored.IsEmpty()) {
            // With three application languages the list has five entries; the stored name becomes
            // the sixth and is chosen at index 5.
            utils->AddString(kAdvancedLanguage, TBUIUntranslated(stored), kFalse, kFalse);
            chosen = utils->GetListLength(kAdvancedLanguage) - 1;
        }
        utils->SelectIndex(kAdvancedLanguage, chosen, kTrue, kTrue);
    }

    // The texts above stay as they are: filling a combo box's list does not choose an entry.
    InterfacePtr<ITBProjectHighLevel> project(data->GetProject(), IID_ITBPROJECTHIGHLEVEL);
    // Without a project the lists stay empty, but the group texts set above are still shown and
    // applied.
    if (project) {
        K2Vector<PMString> names;
        K2Vector<PMString> matches;
        project->GetFieldGroupNameList(names, matches, kFalse);
        // Names and matches are added in the order in which the project returns them. Sorting,
        // filtering or merging just one of the lists would break the observer's pairing by index.
        for (const PMString& name : names) utils->AddString(kAdvancedGroupName, TBUIUntranslated(name), kFalse, kFalse);
        for (const PMString& match : matches)
            utils->AddString(kAdvancedGroupMatch, TBUIUntranslated(match), kFalse, kFalse);
    }
    utils->ApplySuppressedUIToPanel();
    return 1;
}

int16 TBUIAdvancedPanelDataExchange::ApplyPanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils || !data) return 1;
    data->SetImportDecimalSeparator(TBUIUntranslated(utils->GetText(kAdvancedDecimal)));
    data->SetImportThousandsSeparator(TBUIUntranslated(utils->GetText(kAdvancedThousands)));
    // Every switch is stored as exactly 1 or 0, whatever nonzero value its getter may have
    // returned.
    for (const AdvancedSwitch& each : kAdvancedSwitches) (data->*each.fSet)(utils->IsChecked(each.fWidget) ? 1 : 0);
    data->SetFieldGroupName(TBUIUntranslated(utils->GetText(kAdvancedGroupName)));
    data->SetFieldGroupMatch(TBUIUntranslated(utils->GetText(kAdvancedGroupMatch)));
    // The list's own entries stand for no language.
    const int32 language = utils->GetSelectedIndex(kAdvancedLanguage);
    // The test is on the index, not on the text, so the captions of the first two entries never
    // reach the field. A negative index, with nothing selected, also stores an empty language.
    data->SetDocumentLanguage(language < kAdvancedFixedLanguages
                                  ? PMString()
                                  : TBUIUntranslated(utils->GetSelectedString(kAdvancedLanguage)));
    return 1;
}

void TBUIAdvancedPanelObserver::AutoAttach()
{
    AbstractDialogObserver::AutoAttach();
    if (IPanelControlData* panel = GetOwnPanel()) AttachToWidget(kAdvancedGroupName, IID_ISTRINGLISTCONTROLDATA, panel);
}

void TBUIAdvancedPanelObserver::AutoDetach()
{
    AbstractDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetOwnPanel())
        DetachFromWidget(kAdvancedGroupName, IID_ISTRINGLISTCONTROLDATA, panel);
}

// Copies the selected index from the list that sent the message to the other one. The base class
// sees every message first, including those that the guard below drops.
void TBUIAdvancedPanelObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    AbstractDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!view || !utils || fReentry > 0) return;
    const WidgetID id = view->GetWidgetID();
    if (id != kAdvancedGroupName && id != kAdvancedGroupMatch) return;
    const int32 index = utils->GetSelectedIndex(id);
    // Without a selected entry there is no index to copy, so the other list keeps its text.
    if (index < 0) return;
    ++fReentry;
    // The counter is raised around this call because the selection sends a message that enters
    // Update again; without it the two lists could keep answering each other. Nothing may return
    // between the two counter steps, or the observer would ignore all later choices.
    utils->SelectIndex(id == kAdvancedGroupName ? kAdvancedGroupMatch : kAdvancedGroupName, index, kTrue, kTrue);
    --fReentry;
}
