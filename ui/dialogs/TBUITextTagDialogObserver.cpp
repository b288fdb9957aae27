/*
 * Keeps the style list and the information text of the text tag dialog in line with its pop-ups
 * and style box. A change of the affects pop-up refills the list and then the text; a change of
 * the action or of the style box renews the text alone. Both the list and the description come
 * from the front document's styles, looked up afresh each time. Without a document the list is
 * empty and the text says there is no style information.
 */
#include "TBUITextTagDialogObserver.h"

#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBUIID.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "text/AttributeBossList.h"
#include "text/IAttrReport.h"
#include "text/IStyleGroupHierarchy.h"
#include "text/IStyleGroupManager.h"
#include "text/IStyleInfo.h"
#include "text/ITextAttributes.h"
#include "text/StyleUtils.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUITextTagDialogObserver, kTBUITextTagDialogObserverImpl)

namespace {

// The front document's style manager of the kind the affects pop-up names (item 1 paragraph
// styles, anything else character styles), one reference; nil without a document.
IStyleGroupManager* TextTagQueryStyleManager(ITBUIUtils* utils)
{
    // With nothing selected the index is not 1 either, so character styles are the default.
    const bool character = utils->GetSelectedIndex(kTBUITagAffectsWidgetID) != 1;
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    if (!front) return nullptr;
    return StyleUtils::QueryStyleGroupManager(::GetUIDRef(front.get()).GetDataBase(),
                                              character ? IStyleInfo::kCharacterStyle : IStyleInfo::kParagraphStyle);
}

// Replaces each occurrence in place; `search` must not be empty. The next look starts after the
// inserted text, so a replacement that contains `search` is not replaced again. In "Body + bold"
// the match is at 4 and the search goes on at 7.
void TextTagReplaceAll(PMString& text, std::u16string_view search, std::u16string_view replacement)
{
    std::u16string& units = text.Units();
    for (size_t at = units.find(search); at != std::u16string::npos; at = units.find(search, at + replacement.size()))
        units.replace(at, search.size(), replacement);
}

}  // namespace

void TBUITextTagDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    AttachToWidget(kTBUITagActionWidgetID, IID_ISTRINGLISTCONTROLDATA, panel);
    AttachToWidget(kTBUITagAffectsWidgetID, IID_ISTRINGLISTCONTROLDATA, panel);
    AttachToWidget(kTBUITagStyleSheetWidgetID, IID_ISTRINGLISTCONTROLDATA, panel);
    // The style box is watched through two interfaces, so both picking from its list and typing a
    // name renew the information text. AutoDetach has to drop both.
    AttachToWidget(kTBUITagStyleSheetWidgetID, IID_ITEXTCONTROLDATA, panel);
    // Sets up the first display, as no change message has come from the widgets yet.
    FillStyleList();
    UpdateStyleInfo();
}

void TBUITextTagDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    DetachFromWidget(kTBUITagActionWidgetID, IID_ISTRINGLISTCONTROLDATA, panel);
    DetachFromWidget(kTBUITagAffectsWidgetID, IID_ISTRINGLISTCONTROLDATA, panel);
    DetachFromWidget(kTBUITagStyleSheetWidgetID, IID_ISTRINGLISTCONTROLDATA, panel);
    DetachFromWidget(kTBUITagStyleSheetWidgetID, IID_ITEXTCONTROLDATA, panel);
}

void TBUITextTagDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(change, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    if (!view) return;
    const WidgetID widget = view->GetWidgetID();
    // Changing the kind changes both the styles on offer and what the name in the box refers to:
    // the same name is now looked up among the other kind of style. The message itself is not
    // examined; any change from these widgets counts.
    if (widget == kTBUITagAffectsWidgetID) {
        FillStyleList();
        UpdateStyleInfo();
    } else if (widget == kTBUITagActionWidgetID || widget == kTBUITagStyleSheetWidgetID) {
        UpdateStyleInfo();
    }
}

void TBUITextTagDialogObserver::FillStyleList()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    // Cleared before the document is looked for, so styles of an earlier document or kind do not
    // stay in the list.
    utils->ClearList(kTBUITagStyleSheetWidgetID);
    InterfacePtr<IStyleGroupManager> manager(TextTagQueryStyleManager(utils.get()));
    InterfacePtr<IStyleGroupHierarchy> root(manager ? manager->QueryRootHierarchy() : nullptr);
    IDataBase* db = root ? ::GetDataBase(root.get()) : nullptr;
    if (!root || !db) return;
    UIDList nodes(db);
    // The descendants come as one list that holds style groups as well as styles; the loop keeps
    // the style nodes.
    root->GetDescendents(&nodes);
    for (int32 i = 0; i < nodes.Length(); ++i) {
        InterfacePtr<IStyleGroupHierarchy> node(UIDRef(db, nodes[i]), IID_ISTYLEGROUPHIERARCHY);
        if (!node || node->GetNodeKind() != IStyleGroupHierarchy::kStyleNode) continue;
        // The full path is shown, so styles of one name in different groups can be told apart. The
        // text in the box is later given to FindStyleByName.
        PMString name = StyleUtils::ToUIPath(node->GetFullPath());
        name.SetTranslatable(kFalse);
        utils->AddString(kTBUITagStyleSheetWidgetID, name, kTrue, kTrue);
    }
}

// Describes the style named in the box according to the chosen action: 0 starts with the name of
// the style it is based on, 1 lists the attributes alone, and 2 lists them joined by minus signs.
// A name that matches no style gives the fixed no-information text.
void TBUITextTagDialogObserver::UpdateStyleInfo()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    InterfacePtr<IStyleGroupManager> manager(TextTagQueryStyleManager(utils.get()));
    Utils<ITBUtils> tools;
    IDataBase* db = manager ? ::GetDataBase(manager.get()) : nullptr;
    PMString name = utils->GetText(kTBUITagStyleSheetWidgetID);
    name.SetTranslatable(kFalse);
    // A missing document, missing tools or an unknown name all end as an invalid UID, which leaves
    // both interfaces below nil. One test then covers every case.
    const UID uid = db && tools ? tools->FindStyleByName(manager.get(), name) : kInvalidUID;
    const UIDRef style(db, uid);
    InterfacePtr<ITextAttributes> attributes(uid.IsValid() ? style : UIDRef(), IID_ITEXTATTRIBUTES);
    InterfacePtr<IStyleInfo> info(uid.IsValid() ? style : UIDRef(), IID_ISTYLEINFO);
    if (!attributes || !info) {
        utils->SetText(kTBUITagStyleInfoWidgetID, PMString("0x53500kTBTagsDialogNoStyleInfoTextKey"), kTrue);
        return;
    }
    const int32 action = utils->GetSelectedIndex(kTBUITagActionWidgetID);
    PMString text;
    // A style based on nothing has an invalid UID here, and the text then begins with the first
    // attribute.
    if (action == 0 && info->GetBasedOn().IsValid()) {
        InterfacePtr<IStyleInfo> basedOn(UIDRef(db, info->GetBasedOn()), IID_ISTYLEINFO);
        if (basedOn) text = basedOn->GetName();
    }
    // The host's descriptions are bare ("pointsize 12"): they are joined the way the
    // information text reads, each after a " + ".
    const AttributeBossList& list = attributes->GetAttributes();
    for (int32 i = 0; i < list.CountBosses(); ++i) {
        InterfacePtr<IAttrReport> report(static_cast<IAttrReport*>(list.QueryBossN(i, IID_IATTRREPORT)));
        // Attributes that give no report or an empty description are skipped, so no doubled
        // separator appears.
        if (!report) continue;
        PMString description;
        report->AppendDescription(&description, db, &list);
        if (description.IsEmpty()) continue;
        // The separator goes in only when something precedes it. For action 0, a style based on
        // Body with "pointsize 12" and "bold" reads "Body + pointsize 12 + bold"; for action 1 it
        // reads "pointsize 12 + bold".
        if (!text.IsEmpty()) text.Append(" + ");
        text.Append(description);
    }
    // Done once the whole text is joined: "pointsize 12 + bold" becomes "pointsize 12 - bold".
    if (action == 2) TextTagReplaceAll(text, u" + ", u" - ");
    text.SetTranslatable(kFalse);
    utils->SetUntranslatedText(kTBUITagStyleInfoWidgetID, text, kTrue);
}
