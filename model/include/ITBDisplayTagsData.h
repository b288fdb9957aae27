#pragma once
// How field markers are shown in a document's views, carried by the set-tags-viewing
// command. Only the options are declared so far; the field-marker subsystem gives the
// data its operations.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class ITBDisplayTagsData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDISPLAYTAGSDATA;

    enum eDisplayOptions : int32 {
        kMarkersHidden = 0,  // markers are not drawn
        kMarkersShown = 1,   // markers are drawn
    };
};
