#pragma once
// What kRestoreLinkCmdBoss restores: link `link` of `db` (a link, or a link resource: then
// every link of it) points at the file of `nameInfo` again. `formatName`, when not empty,
// becomes the resource's format name; `stamp` is the file's modification time in seconds
// since 1970 to record (0: the file's own); `state` kEmbedded keeps the file's bytes in the
// document, any other state leaves the link linked (its state is always read from the file).
// Set takes over `nameInfo` and `formatName`.

#include "base/PMString.h"
#include "base/UID.h"
#include "links/IDataLink.h"
#include "links/LinksIDs.h"
#include "links/NameInfo.h"
#include "objectmodel/IPMUnknown.h"

class IDataBase;

class IRestoreLinkCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IRESTORELINKCMDDATA;

    virtual void Set(IDataBase* db, UID link, NameInfo* nameInfo, PMString* formatName, uint32 stamp,
                     IDataLink::StateType state, int32 flags = 0) = 0;
    virtual IDataBase* GetDataBase() const = 0;
    virtual UID GetLink() const = 0;
    virtual const NameInfo* GetNameInfo() const = 0;  // null when none was given
    virtual const PMString* GetFormatName() const = 0;
    virtual uint32 GetStamp() const = 0;
    virtual IDataLink::StateType GetState() const = 0;
    virtual int32 GetFlags() const = 0;
};
