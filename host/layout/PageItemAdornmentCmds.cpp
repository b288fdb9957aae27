// Adding and removing an adornment class (IClassIDData) on every item of the item list.
// An item that cannot carry adornments fails the command before anything changes. Once done,
// the items' adornments hear that their look is to be drawn again.

#include "layout/IPageItemAdornmentList.h"
#include "layout/PageItemAdornmentUtils.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IClassIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <vector>

namespace {

// Holds the whole behaviour of both commands; the subclasses supply only the direction and the
// name.
class AdornmentCmd : public Command {
public:
    AdornmentCmd(IPMUnknown* boss, bool add, const char* name) : Command(boss), fAdd(add), fName(name) {}

protected:
    PMString CreateName() override { return PMString(fName, PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<IClassIDData> adornment(this, IID_ICLASSIDDATA);
        const UIDList& items = GetItemListReference();
        // The interfaces of all the items are gathered first, so a bad item at the end of the list
        // is found while the first is still untouched.
        std::vector<InterfacePtr<IPageItemAdornmentList>> lists;
        for (int32 i = 0; i < items.Length(); ++i) lists.emplace_back(items.GetRef(i), IID_IPAGEITEMADORNMENTLIST);
        const bool allLists = std::all_of(lists.begin(), lists.end(), [](const auto& list) { return bool(list); });
        // The test for an empty list is needed because all_of is true for an empty range: without
        // it, a command with no items would count as a success.
        if (!adornment || adornment->Get() == kInvalidClass || lists.empty() || !allLists) {
            // Do returns no value, so the failure is reported through the global error code.
            ErrorUtils::PMSetGlobalErrorCode(kFailure);
            return;
        }
        // PageItemAdornmentList ignores adding a class it has and removing one it lacks, so mixed
        // items are fine: if one of three already carries the class, adding changes the other two.
        for (const auto& list : lists) {
            if (fAdd)
                list->AddAdornment(adornment->Get());
            else
                list->RemoveAdornment(adornment->Get());
        }
    }

    // Reads the item list afresh, because the interfaces gathered in Do were local to it.
    void DoNotify() override
    {
        const UIDList& items = GetItemListReference();
        for (int32 i = 0; i < items.Length(); ++i) PageItemAdornmentUtils::InvalidateAdornments(items.GetRef(i));
    }

private:
    bool fAdd;
    // Only the pointer is kept. Both subclasses pass string literals, which last as long as the
    // program; a temporary string would dangle by the time CreateName runs.
    const char* fName;
};

class AddPageItemAdornmentCmd : public AdornmentCmd {
public:
    explicit AddPageItemAdornmentCmd(IPMUnknown* boss) : AdornmentCmd(boss, true, "Add Adornment") {}
};

class RemovePageItemAdornmentCmd : public AdornmentCmd {
public:
    explicit RemovePageItemAdornmentCmd(IPMUnknown* boss) : AdornmentCmd(boss, false, "Remove Adornment") {}
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(AddPageItemAdornmentCmd, kAddPageItemAdornmentCmdImpl)
REGISTER_HOST_IMPLEMENTATION(RemovePageItemAdornmentCmd, kRemovePageItemAdornmentCmdImpl)
