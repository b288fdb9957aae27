#pragma once
// Where linked content came from: a URI ("file:" for files), the stamp of the file when
// the content was last taken from it (modification time and size), the format it was read
// as, and, once embedded, the file's bytes kept in the document.

#include "base/IDTime.h"
#include "base/PMString.h"
#include "base/URI.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <vector>

class ILinkResource : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILINKRESOURCE;

    // The state code of the link facade (ILinkFacade::LinkState), read from the file system
    // now: embedded; for a file, missing, out of date (its stamp changed) or normal; for any
    // other scheme what its state updater last found, inaccessible until it was asked.
    enum State : int32 { kNormal = 0, kOutOfDate = 1, kEmbedded = 2, kMissing = 5, kInaccessible = 6 };

    virtual const URI& GetURI() const = 0;
    // The file's name; with `full` its whole host path. For another scheme the URI text.
    virtual PMString GetName(bool16 full) const = 0;
    virtual const PMString& GetFormatName() const = 0;
    virtual IDTime GetStampTime() const = 0;
    virtual int64 GetStampSize() const = 0;
    virtual bool16 IsEmbedded() const = 0;
    virtual const std::vector<uint8>& GetEmbeddedData() const = 0;
    virtual State GetState() const = 0;

    // Changes (inside the link commands: journaled for undo).
    virtual void SetURI(const URI& uri) = 0;
    virtual void SetFormatName(const PMString& format) = 0;
    // The stamp of the file the URI names as it is now; a zero stamp when there is none.
    virtual void StampFromFile() = 0;
    virtual void SetStamp(const IDTime& time, int64 size) = 0;
    // What the scheme's state updater found for a resource that is no file; not kept with
    // the document (the next update asks again).
    virtual void SetAccessState(State state) = 0;
    // Kept bytes (embedded), or none (linked again).
    virtual void SetEmbeddedData(std::vector<uint8> bytes, bool16 embedded) = 0;
};
