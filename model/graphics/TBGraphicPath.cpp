#include "TBGraphicUtils.h"

#include "base/PMString.h"
#include "links/IDataLink.h"
#include "links/ILink.h"
#include "objectmodel/InterfacePtr.h"

bool16 TBGraphicUtils::GetGraphicPath(const UIDRef& frame, PMString& path)
{
    UIDRef content;
    if (!GetContentUIDRef(frame, content)) return kFalse;
    InterfacePtr<ILink> link(QueryLink(content));
    if (!link) return kFalse;
    // The link answers for its resource; an embedded image keeps the path it came from.
    InterfacePtr<IDataLink> dataLink(link, IID_IDATALINK);
    if (!dataLink) return kFalse;
    const PMString name = dataLink->GetFullName();
    if (name.IsEmpty()) return kFalse;
    path = name;
    return kTrue;
}
