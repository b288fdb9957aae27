/*
 * Fills the text tag dialog from its input collection and, when confirmed, checks the fields and
 * writes the tag to the calling dialog's collection. An input collection with no tag means a new
 * tag; one tag means that very object is edited. Typed values go into a scratch tag first, so a
 * refused check leaves the edited tag unchanged. The writing happens in ValidateDialogFields, as
 * its last step, and not in ApplyDialogFields.
 */
#include "TBUITextTagDialogController.h"

#include "ITBClassFactory.h"
#include "ITBTextTag.h"
#include "ITBTextTagCollection.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUITextTagDialogController, kTBUITextTagDialogControllerImpl)

namespace {

// Names typed by the user are data, not string keys, so a copy marked as not translatable is used.
PMString TextTagUntranslated(const PMString& text)
{
    PMString shown(text);
    shown.SetTranslatable(kFalse);
    return shown;
}

}  // namespace

// The controller holds one reference on the scratch tag for its whole life, released in the
// destructor. Without the class factory the tag stays nil, and the other methods test for that.
TBUITextTagDialogController::TBUITextTagDialogController(IPMUnknown* boss) : CDialogController(boss)
{
    if (Utils<ITBClassFactory> factory; factory) fScratchTag = factory->NewTextTag();
    if (fScratchTag) fScratchTag->AddRef();
}

TBUITextTagDialogController::~TBUITextTagDialogController()
{
    if (fScratchTag) fScratchTag->Release();
}

ITBTextTagCollection* TBUITextTagDialogController::GetOwnerCollection() const
{
    InterfacePtr<IPointerData> held(this, IID_IPOINTERDATA);
    auto* owner = held ? static_cast<IPMUnknown*>(held->Get()) : nullptr;
    InterfacePtr<ITBTextTagCollection> tags(owner, IID_ITBTEXTTAGCOLLECTION);
    // The local pointer's reference ends here. The result stays good because the calling dialog
    // holds the collection while it waits for this one.
    return tags.get();
}

void TBUITextTagDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBTextTagCollection> input(this, IID_ITBTEXTTAGCOLLECTION);
    if (!input) return;
    fIsNew = input->CountTags() == 0 ? kTrue : kFalse;
    const ITBTextTag* shown = fIsNew ? fScratchTag : input->GetNthTag(0);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils || !shown) return;
    utils->SetUntranslatedText(kTBUITagNameWidgetID, TextTagUntranslated(shown->GetTagName()), kTrue);
    // Any stored value but 1 shows item 0. The action below works alike: 1 and 2 show their own
    // item, while 0 or, say, 5 shows item 0.
    utils->SelectIndex(kTBUITagAffectsWidgetID, shown->GetAffects() == 1 ? 1 : 0, kTrue, kTrue);
    const int32 action = shown->GetAction();
    utils->SelectIndex(kTBUITagActionWidgetID, action == 1 || action == 2 ? action : 0, kTrue, kTrue);
    utils->SetUntranslatedText(kTBUITagStyleSheetWidgetID, TextTagUntranslated(shown->GetStylesheetName()), kTrue);
}

// Reads the fields into the scratch tag, checks it, and writes it out if all checks pass.
// Returning a widget keeps the dialog open on it; kInvalidWidgetID lets it close.
WidgetID TBUITextTagDialogController::ValidateDialogFields(IActiveContext*)
{
    ITBTextTagCollection* owner = GetOwnerCollection();
    InterfacePtr<ITBTextTagCollection> input(this, IID_ITBTEXTTAGCOLLECTION);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!owner || !input || !utils || !fScratchTag) return kInvalidWidgetID;
    ITBTextTag* edited = input->CountTags() == 1 ? input->GetNthTag(0) : nullptr;
    const ITBTextTag* shown = edited ? edited : fScratchTag;
    // Both text boxes are read before either is rewritten below, or the typed values would be
    // lost.
    fScratchTag->SetTagName(TextTagUntranslated(utils->GetText(kTBUITagNameWidgetID)));
    fScratchTag->SetStylesheetName(TextTagUntranslated(utils->GetText(kTBUITagStyleSheetWidgetID)));
    // An edited tag's fields show its stored values again, which the user sees when a check
    // below keeps the dialog open.
    utils->SetUntranslatedText(kTBUITagNameWidgetID, TextTagUntranslated(shown->GetTagName()), kTrue);
    // With no valid item selected, the scratch tag keeps the value it had; the same goes for the
    // action.
    if (const int32 affects = utils->GetSelectedIndex(kTBUITagAffectsWidgetID); affects == 0 || affects == 1)
        fScratchTag->SetAffects(affects);
    if (const int32 action = utils->GetSelectedIndex(kTBUITagActionWidgetID); action >= 0 && action <= 2)
        fScratchTag->SetAction(action);
    utils->SetUntranslatedText(kTBUITagStyleSheetWidgetID, TextTagUntranslated(shown->GetStylesheetName()), kTrue);

    if (fScratchTag->GetTagName().IsEmpty()) return kTBUITagNameWidgetID;
    if (fScratchTag->GetStylesheetName().IsEmpty()) return kTBUITagStyleSheetWidgetID;
    // Two tags of one name would leave the text styler to pick one of them: a rename onto
    // another tag's name is refused as a new tag of that name is.
    const ITBTextTag* namesake = nullptr;
    // The edited tag is left out, so it may keep its own name. With tags Bold and Note, editing
    // Bold and leaving its name passes, while renaming it to Note is refused. For a new tag
    // `edited` is nil and every tag counts.
    for (int32 i = 0; !namesake && i < owner->CountTags(); ++i) {
        const ITBTextTag* other = owner->GetNthTag(i);
        if (other && other != edited && other->GetTagName() == fScratchTag->GetTagName()) namesake = other;
    }
    if (namesake) {
        CAlert::ErrorAlert(PMString("0x53500kTBTagAlreadyExistsStringKey"));
        return kTBUITagNameWidgetID;
    }

    if (fIsNew) {
        Utils<ITBClassFactory> factory;
        ITBTextTag* made = factory ? factory->NewTextTag() : nullptr;
        if (!made) return kInvalidWidgetID;
        // The collection gets a separate object, since the scratch tag stays with the controller.
        // The local reference covers the copy and the append and is then given back.
        made->AddRef();
        made->CopyFrom(fScratchTag);
        owner->AppendTag(made);
        made->Release();
    } else if (edited) {
        // The object is shared with the calling dialog's working collection, so the change is
        // there as soon as it is copied.
        edited->CopyFrom(fScratchTag);
    }
    return kInvalidWidgetID;
}

// The tag was written while the fields were checked.
void TBUITextTagDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&) {}
