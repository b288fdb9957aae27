#pragma once
// Reading the head of the view package a page item keeps (on the utility boss): the name of
// the data source the packaged view belongs to, for code that must find that data source
// before any view of it exists.

#include "TBID.h"

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class UIDRef;
class WideString;

class ITBDSVPackageReader : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVPACKAGEREADER;

    // 0 with the name of the packaged view's data source, or the error code of an item
    // without a package.
    virtual ErrorCode GetDataSourceName(const UIDRef& item, WideString& name) const = 0;
};
