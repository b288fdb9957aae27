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

// Rebuilds the view's rows so that they follow its current sort, grouping and filters,
// keeping the selection and the open groups. A started view makes them afresh from its
// records; only a view that has not started yet may show its row cache.
void RebuildRows(IPMUnknown* view);

}  // namespace TBDSVCommandUtils
