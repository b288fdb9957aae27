#pragma once
// A link from a document to the file or resource its content came from, as a file: its
// name and the state it is in now. Carried by links and by link resources (a link answers
// for its resource). The state is read from the file system each time it is asked.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "links/LinksIDs.h"
#include "links/NameInfo.h"
#include "objectmodel/IPMUnknown.h"

class IDataLink : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDATALINK;

    enum StateType : int32 {
        kNormal = 0,     // the linked file is where it was and unchanged
        kOutOfDate = 1,  // the file changed since it was placed
        kMissing = 2,    // the file cannot be found (or the resource reached)
        kEmbedded = 3,   // the content is kept in the document
    };

    virtual StateType GetCurrentState() const = 0;
    // The file (empty for a resource that is no file).
    virtual NameInfo GetNameInfo() const = 0;
    // The file's host path, or the resource's URI when it is no file.
    virtual PMString GetFullName() const = 0;
};
