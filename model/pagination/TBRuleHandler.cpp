/*
 * Gathers rule items, each with a counted reference to its product, and later places them again in
 * a single pass. CanAdd and Add belong to the gathering phase, and Process then walks the
 * collected positions in order. It edits a local copy of the style's item list and writes that
 * copy back only after the last rule has succeeded, which is why an early return leaves the
 * style's list untouched.
 */
#include "TBRuleHandler.h"

#include "ITBFormattingRulesMgr.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "ITBRulePersistData.h"
#include "TBError.h"
#include "TBID.h"

#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// The bit of the template's process flags that places every registered rule again.
constexpr int32 kUpdateEveryRule = 0x20;

}  // namespace

TBRulePosition::TBRulePosition(const UIDRef& item, ITBProductGroupWrapper* product) : fItem(item), fProduct(product)
{
    if (fProduct) fProduct->AddRef();
}

TBRulePosition::TBRulePosition(const TBRulePosition& other) : fItem(other.fItem), fProduct(other.fProduct)
{
    if (fProduct) fProduct->AddRef();
}

TBRulePosition& TBRulePosition::operator=(const TBRulePosition& other)
{
    if (this == &other) return *this;
    // The new product is counted before the old one is let go, so assigning between two positions
    // that share a product never lets its count dip in between.
    if (other.fProduct) other.fProduct->AddRef();
    if (fProduct) fProduct->Release();
    fItem = other.fItem;
    fProduct = other.fProduct;
    return *this;
}

TBRulePosition::~TBRulePosition()
{
    if (fProduct) fProduct->Release();
}

bool16 TBRuleHandler::CanAdd(IHierarchy* item)
{
    InterfacePtr<ITBRulePersistData> rule(item, IID_ITBRULEPERSISTDATA);
    return rule && !rule->GetRuleName().empty() ? kTrue : kFalse;
}

void TBRuleHandler::Add(IHierarchy* item, ITBProductGroupWrapper* product)
{
    if (item) fPositions.emplace_back(::GetUIDRef(item), product);
}

bool16 TBRuleHandler::Process(PMString& error)
{
    // These checks come before the loop, so a missing style, database or rules manager throws even
    // when no rule is registered.
    if (!fStyle) throw TBError(__FILE__, __LINE__);
    UIDList list = fStyle->GetUIDList();
    IDataBase* db = list.GetDataBase();
    if (!db) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITBFormattingRulesMgr> rules(db, db->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
    if (!rules) throw TBError(__FILE__, __LINE__);
    const bool updateAll = (fStyle->GetProcessFlags() & kUpdateEveryRule) != 0;
    for (const TBRulePosition& position : fPositions) {
        rules->AssignWrapperToRule(position.fItem, position.fProduct);
        UIDList items(position.fItem);
        bool16 changed = kFalse;
        ErrorCode result = kSuccess;
        if (!updateAll) result = rules->UpdatePageItemIfNecesary(items, changed, error, nullptr);
        // A rule that could not be placed again fails the run like any other rule error,
        // rather than leaving its old content in place unnoticed.
        if (result == kSuccess && !changed)
            result = rules->UpdatePlacedRule(position.fItem, items, error, nullptr, kTrue, kFalse);
        if (result != kSuccess) return kFalse;
        const int32 at = list.Location(position.fItem.GetUID());
        if (at < 0) continue;
        // With a list of 10, 11, 12 and rule 11 now placed as 20 and 21, the list becomes 10, 12,
        // 20, 21. An item already listed is not added twice.
        list.Remove(at);
        for (int32 i = 0; i < items.Length(); ++i)
            if (list.Location(items[i]) < 0) list.Append(items[i]);
    }
    fStyle->SetUIDList(list);
    return kTrue;
}
