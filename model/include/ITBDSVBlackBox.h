#pragma once
// The view package: a data source view's settings kept with a page item in its black-box
// data, headed by the name of the view's data source, so that a view can be rebuilt from
// the item later. Failures answer their code with the message in `errorText`.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class PMString;
class UIDRef;

class ITBDSVBlackBox : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVBLACKBOX;

    // Stores this view's package on the page item, replacing any package it has.
    virtual ErrorCode Package(const UIDRef& pageItem, PMString& errorText) = 0;
    // Applies the page item's package to this view. The data source name at its head is
    // skipped: whoever made this view chose its project already.
    virtual ErrorCode Unpackage(const UIDRef& pageItem, PMString& errorText) = 0;
};
