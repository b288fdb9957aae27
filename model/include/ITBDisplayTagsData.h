#pragma once
// How field markers are shown in a document's views, carried by the set-tags-viewing
// command. Until an option is set the markers are shown.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class ITBDisplayTagsData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDISPLAYTAGSDATA;

    enum eDisplayOptions : int32 {
        kMarkersHidden = 0,  // markers are not drawn
        kMarkersShown = 1,   // markers are drawn
    };

    virtual void Set(eDisplayOptions option) = 0;
    virtual eDisplayOptions Get() const = 0;
};
