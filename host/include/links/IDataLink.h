#pragma once
// A link from a document to the file or resource its content came from. Only the link
// state is named so far; the links module gives the interface its operations.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class IDataLink : public IPMUnknown {
public:
    enum StateType : int32 {
        kNormal = 0,     // the linked file is where it was and unchanged
        kOutOfDate = 1,  // the file changed since it was placed
        kMissing = 2,    // the file cannot be found
        kEmbedded = 3,   // the content is kept in the document
    };
};
