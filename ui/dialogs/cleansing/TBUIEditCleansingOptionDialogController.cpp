/*
 * A find/change pair travels from the dialog's string list into the boxes and back. Initialising
 * strips the prefix that names the kind and fills the boxes of all the panels; validating and
 * applying read only the panel the switcher reports as current, so the panel shown at OK decides
 * the stored kind. The static functions tie a kind to its prefix, panel and boxes, and the
 * dialog's observer uses them too. Applying checks nothing itself and relies on validation having
 * run first.
 */
#include "TBUIEditCleansingOptionDialogController.h"

#include "ITBRegExUtils.h"
#include "TBUICleansingListText.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBUIID.h"
#include "drawing/StringUtils.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIEditCleansingOptionDialogController, kTBUIEditCleansingOptionDialogControllerImpl)

namespace {

// Both loops over the kinds run through this array: a kind left out would keep its boxes unfilled,
// and its panel would be taken for plain text.
constexpr TBUIEditCleansingOptionDialogController::eKind kCleansingOptionKinds[] = {
    TBUIEditCleansingOptionDialogController::kPlainText, TBUIEditCleansingOptionDialogController::kRegex,
    TBUIEditCleansingOptionDialogController::kRegex2};

PMString CleansingOptionUntranslated(const PMString& text)
{
    PMString copy = text;
    copy.SetTranslatable(kFalse);
    return copy;
}

// The refusal's alert; the box it names gets the focus.
WidgetID CleansingOptionRefuse(const char* key, const PMString& detail, const WidgetID& box)
{
    // The key is translated before the detail goes in, because the replacement needs the sentence
    // with its placeholder, not the key.
    PMString message(key);
    message.Translate();
    if (!detail.IsEmpty()) {
        PMString shown = CleansingOptionUntranslated(detail);
        StringUtils::ReplaceStringParameters(&message, shown);
    }
    // The text is final by now; left translatable, the finished sentence could be looked up as a
    // key.
    message.SetTranslatable(kFalse);
    CAlert::ErrorAlert(message);
    return box;
}

}  // namespace

TBUIEditCleansingOptionDialogController::eKind TBUIEditCleansingOptionDialogController::GetKind(
    const PMString& findWhat)
{
    // The size tests keep the index inside short or empty texts, and the colon's place tells the
    // prefixes apart. "REGEXV2:a" has "V" at index 5, so it fails here and passes the next test
    // with its colon at index 7.
    const std::u16string& units = findWhat.Units();
    if (units.size() >= 6 && units[5] == u':' && findWhat.StartsWith(GetPrefix(kRegex), true)) return kRegex;
    if (units.size() >= 8 && units[7] == u':' && findWhat.StartsWith(GetPrefix(kRegex2), true)) return kRegex2;
    return kPlainText;
}

int32 TBUIEditCleansingOptionDialogController::GetPrefixLength(eKind kind)
{
    // These lengths must match the strings of GetPrefix, since initialising removes this many
    // units from the front of the text; 0 leaves plain text whole.
    return kind == kRegex ? 6 : kind == kRegex2 ? 8 : 0;
}

PMString TBUIEditCleansingOptionDialogController::GetPrefix(eKind kind)
{
    // Plain text gets an empty prefix, so callers can append the find-what text for each kind
    // without a branch.
    return PMString(kind == kRegex ? "REGEX:" : kind == kRegex2 ? "REGEXV2:" : "", PMString::kDontTranslateDuringCall);
}

WidgetID TBUIEditCleansingOptionDialogController::GetPanelWidgetID(eKind kind)
{
    return kind == kRegex    ? kTBUIRegexTextPanelWidgetID
           : kind == kRegex2 ? kTBUIRegex2TextPanelWidgetID
                             : kTBUIPlainTextPanelWidgetID;
}

WidgetID TBUIEditCleansingOptionDialogController::GetFindWhatWidgetID(eKind kind)
{
    return kind == kRegex    ? kTBUIRegexFindWhatWidgetID
           : kind == kRegex2 ? kTBUIRegex2FindWhatWidgetID
                             : kTBUIPlainFindWhatWidgetID;
}

WidgetID TBUIEditCleansingOptionDialogController::GetChangeToWidgetID(eKind kind)
{
    return kind == kRegex    ? kTBUIRegexChangeToWidgetID
           : kind == kRegex2 ? kTBUIRegex2ChangeToWidgetID
                             : kTBUIPlainChangeToWidgetID;
}

TBUIEditCleansingOptionDialogController::eKind TBUIEditCleansingOptionDialogController::GetCurrentKind() const
{
    InterfacePtr<ISelectableDialogSwitcher> switcher(this, IID_ISELECTABLEDIALOGSWITCHER);
    if (!switcher) return kPlainText;
    const WidgetID current = switcher->GetCurrentPanelWidgetID();
    // The reverse of GetPanelWidgetID. A current panel that matches no kind is read as plain text,
    // just as a missing switcher is.
    for (eKind kind : kCleansingOptionKinds)
        if (GetPanelWidgetID(kind) == current) return kind;
    return kPlainText;
}

void TBUIEditCleansingOptionDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<IPanelControlData> parentPanel(
        parent ? static_cast<IPanelControlData*>(parent->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr);
    if (!parentPanel) return;
    IControlView* list = parentPanel->FindWidget(kSelectableDialogSelectionListWidgetID);
    if (!list) return;
    list->ForceRedraw(nullptr, kTrue);

    InterfacePtr<IStringListData> pair(this, IID_ISTRINGLISTDATA);
    if (!pair) return;
    const K2Vector<PMString>& texts = pair->Get();
    // The list may hold fewer than two texts; a missing one counts as empty, so an empty list
    // opens the plain panel with empty boxes.
    PMString findWhat = CleansingOptionUntranslated(texts.size() > 0 ? texts[0] : PMString());
    const PMString changeTo = CleansingOptionUntranslated(texts.size() > 1 ? texts[1] : PMString());
    const eKind kind = GetKind(findWhat);
    // The kind has to be read before this line takes away the prefix that names it: "REGEX:[0-9]+"
    // gives kRegex, loses 6 units and shows as "[0-9]+".
    findWhat.Remove(0, GetPrefixLength(kind));

    InterfacePtr<ISelectableDialogSwitcher> switcher(this, IID_ISELECTABLEDIALOGSWITCHER);
    if (!switcher) return;
    switcher->SetDialogServiceID(kTBUIEditCleansingOptionServiceID, kSelectableDialogGroupPanelWidgetID,
                                 kSelectableDialogSelectionListWidgetID, kSelectableDialogTitleWidgetID);
    // The boxes are the panels' own: they exist once the panels are made.
    switcher->LoadDialogPanels();
    for (eKind each : kCleansingOptionKinds) {
        utils->SetText(GetFindWhatWidgetID(each), findWhat, kTrue);
        utils->SetText(GetChangeToWidgetID(each), changeTo, kTrue);
    }
    switcher->SwitchDialogPanelByID(GetPanelWidgetID(kind));
}

WidgetID TBUIEditCleansingOptionDialogController::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // kInvalidWidgetID means the fields are accepted, another ID names the box at fault.
    // ApplyDialogFields also returns early without these utilities, so nothing gets stored in this
    // case.
    if (!utils) return kInvalidWidgetID;
    const eKind kind = GetCurrentKind();
    const WidgetID findBox = GetFindWhatWidgetID(kind);
    const WidgetID changeBox = GetChangeToWidgetID(kind);
    const PMString findWhat = utils->GetText(findBox);
    const PMString changeTo = utils->GetText(changeBox);
    // The list joins its pairs with "=" and ";" doubled inside the texts: two forms would be
    // read back as other pairs. Where the option will stand in the list is not known here,
    // so it is checked as a later pair.
    PMString whole = GetPrefix(kind);
    // The check sees the find-what text as it will be stored: ";a" on the regex panel is tested as
    // "REGEX:;a", which no longer starts with a semicolon.
    whole.Append(findWhat);
    switch (TBUICleansingListText::Unwritable(WideString(whole), WideString(changeTo), false)) {
    case TBUICleansingListText::kFindStartsWithSemicolon:
        return CleansingOptionRefuse("0x53500kTBCleansingFindStartsWithSemicolonKey", PMString(), findBox);
    case TBUICleansingListText::kChangeStartsWithEquals:
        return CleansingOptionRefuse("0x53500kTBCleansingChangeStartsWithEqualsKey", PMString(), changeBox);
    case TBUICleansingListText::kWritable: break;
    }
    // Plain text is not compiled, so the list's own rules are the only ones it has to meet.
    if (kind == kPlainText) return kInvalidWidgetID;
    // The engines drop a pattern that does not compile without a word: it is refused here,
    // as the model will read it (caret codes converted).
    Utils<ITBRegExUtils> regex;
    if (!regex) return kInvalidWidgetID;
    // The conversion works on a copy made for the check alone. Applying reads the box again and
    // stores the text as typed.
    PMString pattern = findWhat;
    if (Utils<ITBUtils> general; general) general->ConvertFromUI(pattern);
    PMString message;
    // The engine number follows the prefix, 1 for "REGEX:" and 2 for "REGEXV2:". On refusal the
    // message becomes the detail of the alert.
    if (regex->CheckPattern(pattern, kind == kRegex ? 1 : 2, message)) return kInvalidWidgetID;
    return CleansingOptionRefuse("0x53500kTBCleansingPatternInvalidKey", message, findBox);
}

void TBUIEditCleansingOptionDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    const eKind kind = GetCurrentKind();
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IStringListData> pair(this, IID_ISTRINGLISTDATA);
    if (!utils || !pair) return;
    // The prefix stripped at the start is put back, so "[0-9]+" on the version 2 panel is stored
    // as "REGEXV2:[0-9]+" and GetKind finds the same kind when the pair is opened again.
    PMString findWhat = GetPrefix(kind);
    findWhat.Append(utils->GetText(GetFindWhatWidgetID(kind)));
    findWhat.SetTranslatable(kFalse);
    // Find-what goes first and change-to second, the positions InitializeDialogFields reads them
    // from.
    pair->Set({findWhat, CleansingOptionUntranslated(utils->GetText(GetChangeToWidgetID(kind)))});
}
