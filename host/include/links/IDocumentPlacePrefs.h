#pragma once
// Which page of a placed document is placed, as an index from 0. On the session's workspace
// (persistent) and as the data of kSetDocumentPlacePrefsCmdBoss, which copies its value onto
// the workspace's in one undoable step.

#include "base/BaseTypes.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDocumentPlacePrefs : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENTPLACEPREFS;

    virtual void CopyPrefs(const IDocumentPlacePrefs* other) = 0;
    virtual void SetPageIndex(int32 index) = 0;
    virtual int32 GetPageIndex() const = 0;
};
