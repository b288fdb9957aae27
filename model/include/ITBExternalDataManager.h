#pragma once
// The external sources of a combined data source, on that project's object. Records of a
// combined project build their keys through it, and field definitions find the source they
// came from by their field prefix.
//
// Only the sources are kept so far; the links between them and the joining of their records
// come with the combined data provider.

#include "ITBExternalDataSource.h"
#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

#include <memory>

class ITBExternalDataManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBEXTERNALDATAMANAGER;

    using SourcePtr = std::shared_ptr<ITBExternalDataSource>;

    virtual int32 CountExternalDataSources() const = 0;
    // Empty past the end.
    virtual SourcePtr GetNthExternalDataSource(int32 index) const = 0;
    // A new, empty source, not yet added.
    virtual SourcePtr CreateExternalDataSource() const = 0;
    virtual void AddExternalDataSource(const SourcePtr& source) = 0;
    // The source whose name equals `name` exactly; empty when none does.
    virtual SourcePtr GetExternalDataSource(const PMString& name) const = 0;
    // The first source whose field prefix `fieldName` starts with (case-sensitive; an empty
    // prefix matches every name); empty when none does.
    virtual SourcePtr FindDataSourceByFieldName(const PMString& fieldName) const = 0;

    // The field every combined record carries to name the source it came from.
    virtual const PMString& GetDataSourceFieldName() const = 0;
    virtual void SetDataSourceFieldName(const PMString& name) = 0;
};
