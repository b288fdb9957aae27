#pragma once
// ITBDSVBlackBox on the view boss: the view package kept with a page item, stored in the
// item's black-box data under the plug-in's key: the name of the view's data source, then
// the view's sort, group, current filter, status filters and named filters as the view
// document its project writes ("datasource" first; no columns). Keeps no state.

#include "ITBDSVBlackBox.h"
#include "base/BaseTypes.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "objectmodel/CPMUnknown.h"

class TBDSVBlackBox : public CPMUnknown<ITBDSVBlackBox> {
public:
    // The black-box key of the package (the plug-in's ID).
    static constexpr uint32 kPackageKey = 0x53500;
    // GetDataSourceName's answer for an item that keeps black-box data but has no package.
    static constexpr ErrorCode kNoPackage = 1;
    // The view document's sections a package holds: sort, group, current filter, status
    // filters and named filters.
    static constexpr int32 kPackageSections = 0x02 | 0x04 | 0x08 | 0x10 | 0x20;

    explicit TBDSVBlackBox(IPMUnknown* boss);

    ErrorCode Package(const UIDRef& pageItem, PMString& errorText) override;
    // An item without a package is an internal failure; XML that does not parse answers
    // kFailure with the parser's message.
    ErrorCode Unpackage(const UIDRef& pageItem, PMString& errorText) override;

    // kSuccess and the name when the item has a package; kNoPackage and an empty name when
    // it has none; kTBUnhandledExceptionErr with `name` untouched when the item keeps no
    // black-box data or the package does not start with a readable name.
    static ErrorCode GetDataSourceName(const UIDRef& item, WideString& name);
    // Replaces the name at the head of the item's package, every other byte kept; writes
    // nothing when the item has no package or already names `name`.
    static ErrorCode SetDataSourceName(const UIDRef& item, const WideString& name);
};
