#include "TBPostLibraryDragIdler.h"

#include "ITBProductGroupWrapper.h"
#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "TBUpdateDocumentTagProcessor.h"

#include "commands/CmdUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

TBPostLibraryDragIdler::TBPostLibraryDragIdler(const UIDList& items, ITBProductGroupWrapper* wrapper,
                                               const UIDRef& target)
    : fItems(items), fWrapper(wrapper), fTarget(target)
{
    if (fWrapper) fWrapper->AddRef();
}

TBPostLibraryDragIdler::~TBPostLibraryDragIdler()
{
    if (fWrapper) fWrapper->Release();
}

UIDList TBPostLibraryDragIdler::LiveItems() const
{
    UIDList live(fItems.GetDataBase());
    IDataBase* db = fItems.GetDataBase();
    for (int32 i = 0; db && i < fItems.Length(); ++i)
        if (db->IsValidUID(fItems[i])) live.Append(fItems[i]);
    return live;
}

bool16 TBPostLibraryDragIdler::Process()
{
    // The document may have closed, or the items gone, since the drop.
    const UIDList items = LiveItems();
    if (items.IsEmpty() || !fWrapper) return kTrue;
    try {
        PopulateItems(items);
        ApplyRules(items);
    } catch (const TBError& error) {
        PMString message = error.GetErrorText();
        message.SetTranslatable(kFalse);
        CAlert::ErrorAlert(message);
    }
    return kTrue;
}

void TBPostLibraryDragIdler::PopulateItems(const UIDList& items) const
{
    Utils<ITBUtils> utils;
    if (!utils) return;
    CmdUtils::SequenceContext sequence;
    TBUpdateDocumentTagProcessor processor(fWrapper, nullptr);
    utils->DoTagProcessor(items, &processor, kFalse);
}

void TBPostLibraryDragIdler::ApplyRules(const UIDList& items) const
{
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<ITBRulePersistData> box(items.GetRef(i), IID_ITBRULEPERSISTDATA);
        InterfacePtr<ITBRuleFacade> rule(items.GetRef(i), IID_ITBRULEFACADE);
        const bool hasRule = (box && !box->GetRuleName().empty()) || (rule && rule->HasAppliedRule());
        if (hasRule)
            throw TBError(kTBUnexpectedErr,
                          PMString("TBPostLibraryDragIdler: applying the dropped items' formatting rules and the "
                                   "script event PostDropOnRuleSet is not available yet."),
                          kTrue);
    }
}
