#pragma once
// The view package kept with a page item: the settings of a data source view stored in the
// item's black-box data under the plug-in's key, headed by the name of its data source.
// Only reading that name is here so far; packing a view and unpacking it into one are not.

#include "base/BaseTypes.h"
#include "base/UID.h"
#include "base/WideString.h"

class TBDSVBlackBox {
public:
    TBDSVBlackBox() = delete;

    // The black-box key of the package (the plug-in's ID).
    static constexpr uint32 kPackageKey = 0x53500;
    // GetDataSourceName's answer for an item that keeps black-box data but has no package.
    static constexpr ErrorCode kNoPackage = 1;

    // kSuccess and the name when the item has a package; kNoPackage and an empty name when
    // it has none; kFailure with `name` untouched when the item keeps no black-box data or
    // the package does not start with a readable name.
    static ErrorCode GetDataSourceName(const UIDRef& item, WideString& name);
};
