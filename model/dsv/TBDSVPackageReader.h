#pragma once
// The data source a page item's view package names, read for code below the view model.

#include "ITBDSVPackageReader.h"

#include "objectmodel/CPMUnknown.h"

class TBDSVPackageReader : public CPMUnknown<ITBDSVPackageReader> {
public:
    explicit TBDSVPackageReader(IPMUnknown* boss) : CPMUnknown<ITBDSVPackageReader>(boss) {}

    ErrorCode GetDataSourceName(const UIDRef& item, WideString& name) const override;
};
