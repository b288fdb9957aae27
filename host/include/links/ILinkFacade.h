#pragma once
// What the user does with links, as a utility on the utility boss: their state, embedding,
// relinking, updating. Every change is a command, one step the user can undo.

#include "base/BaseTypes.h"
#include "base/UID.h"
#include "base/URI.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class ILink;

class ILinkFacade : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILINKFACADE;

    // State codes: available and up to date (kNormal, kEmbedded), out of date, missing,
    // inaccessible (a resource no handler here can reach).
    enum LinkState : int32 { kNormal = 0, kOutOfDate = 1, kEmbedded = 2, kMissing = 5, kInaccessible = 6 };

    // The link's state read now (`refresh` is accepted for callers that ask for a fresh
    // look; every answer is fresh). kMissing for a link without resource.
    virtual LinkState GetLinkState(const ILink* link, bool16 refresh = kTrue) const = 0;

    // Whether the file can be kept in the document: a link not embedded yet whose file is there.
    virtual bool16 CanEmbedLink(const ILink* link) const = 0;
    virtual ErrorCode EmbedLink(const ILink* link) = 0;
    // Whether `uri` names a file an import provider reads.
    virtual bool16 CanRelinkLink(const ILink* link, const URI& uri) const = 0;
    // The link (and its object's image size) follows `uri`; links sharing the old resource stay.
    virtual ErrorCode RelinkLink(const ILink* link, const URI& uri) = 0;
    // The links take their files as they are now (stamp, image size); embedded ones are left.
    virtual ErrorCode UpdateLinks(const UIDList& links) = 0;
};
