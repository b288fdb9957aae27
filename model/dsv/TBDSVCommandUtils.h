#pragma once
// What the view commands share: the view their item list names, a part of it, and the
// notification their observers hear.

#include "base/UID.h"
#include "objectmodel/IDs.h"
#include "objectmodel/InterfacePtr.h"

class ICommand;
class IPMUnknown;

namespace TBDSVCommandUtils {

// Item 0 of the command's item list; an invalid reference when the list is empty.
UIDRef GetView(const ICommand* command);

// The interface `I` of the command's view; nil without a view or that part.
template <class I>
InterfacePtr<I> QueryViewPart(const ICommand* command, PMIID iid = I::kDefaultIID)
{
    const UIDRef view = GetView(command);
    if (!view.GetDataBase() || view.GetUID() == kInvalidUID) return InterfacePtr<I>();
    return InterfacePtr<I>(view, iid);
}

// Sends `change` on `protocol` through the view's subject, the command as changer; a view
// without a subject hears nothing.
void NotifyView(ICommand* command, MessageID change, PMIID protocol);

// Which option of the view changed, and so how its rows follow it.
// kCachedRows: the rows a permanent cache holds were changed by hand (a drop of rows), and
// follow the cache as it now is.
enum class Change { kSort, kGrouping, kStatusFilters, kFilter, kColumns, kCachedRows };

// Brings the view's rows in line with the option that changed, through its utilities.
void RebuildRows(IPMUnknown* view, Change change);

}  // namespace TBDSVCommandUtils
