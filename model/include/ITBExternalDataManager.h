#pragma once
// The external data of a combined data source, on that project's object: the other data
// sources of the workspace whose records it gathers, and the links (relationships) that join
// those records into the rows the user sees. The "Combined" provider keeps it in the
// project's configuration as the "datasources" and "links" elements.
//
// Sources and links are plain objects held by shared pointers.

#include "ITBExternalDataLink.h"
#include "ITBExternalDataSource.h"
#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

#include <memory>

class ITBFieldDefinitionList;
class ITBRecordList;
class ITBXMLClassMapper;
class RangeProgressBar;

class ITBExternalDataManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBEXTERNALDATAMANAGER;

    using SourcePtr = std::shared_ptr<ITBExternalDataSource>;
    using LinkPtr = std::shared_ptr<ITBExternalDataLink>;

    virtual bool16 HasExternalDataSources() const = 0;
    // The join: a new list of rows (proxy records pointing into `records`), owned by the
    // caller, from the combined lists LoadExternalData made; nil with the error's code and
    // message set. `records` and `fields` are not changed and must outlive the rows.
    virtual ITBRecordList* QueryLinkedRecordList(ITBRecordList* records, ITBFieldDefinitionList* fields,
                                                 int32& errorCode, PMString& errorMessage) = 0;
    // The field every combined record carries to name the source it came from ("datasource").
    virtual bool16 IsDataSourceFieldName(const PMString& name) const = 0;
    virtual const PMString& GetDataSourceFieldName() const = 0;
    virtual void SetDataSourceFieldName(const PMString& name) = 0;

    virtual int32 GetExternalDataSourceCount() const = 0;
    // Empty past the end.
    virtual SourcePtr GetNthExternalDataSource(int32 index) const = 0;
    // The first source whose name equals `name` exactly; empty when none does.
    virtual SourcePtr GetExternalDataSource(const PMString& name) const = 0;
    // The first source whose field prefix `fieldName` starts with (case-sensitive; an empty
    // prefix matches every name); empty when none does.
    virtual SourcePtr FindDataSourceByFieldName(const PMString& fieldName) const = 0;
    // The first source of that name; links that name it stay.
    virtual void RemoveExternalDataSource(const PMString& name) = 0;
    virtual void AddExternalDataSource(const SourcePtr& source) = 0;
    // A new source with empty texts, not added.
    virtual SourcePtr NewExternalDataSource() const = 0;

    virtual int32 GetExternalDataLinkCount() const = 0;
    // Empty past the end.
    virtual LinkPtr GetNthExternalDataLink(int32 index) const = 0;
    virtual void RemoveExternalDataLink(int32 index) = 0;
    virtual void AddExternalDataLink(const LinkPtr& link) = 0;
    // A new link with an empty "and" condition and join type 0, not added.
    virtual LinkPtr NewExternalDataLink() const = 0;
    // Whether some link starts rows (parent link ID -1).
    virtual bool16 HasRootExternalDataLink() const = 0;
    virtual void PrepareForEvaluation(ITBFieldDefinitionList* fields) = 0;

    // Gathers every source, in order, into `records` and `fields`: the data source field,
    // then each source's fields with its field prefix; each source is synchronised first
    // when it asks for it. 0, 2 when cancelled through `bar` (which may be nil), else the
    // error's code with its text in `errorMessage`; what earlier sources added stays.
    virtual int32 LoadExternalData(ITBRecordList* records, ITBFieldDefinitionList* fields, PMString& errorMessage,
                                   RangeProgressBar* bar) = 0;
    // The number of candidate records of the root links in the last gathered lists.
    virtual int32 GetProgressBarSteps(ITBRecordList* records) = 0;
    // Whether the data source named `dataSourceName`, taking these sources, would reach its
    // own records through them (its members, theirs as their configurations say, and so on):
    // the chain of names from it round to itself ("A -> B -> A"), or empty when none does.
    virtual PMString FindSourceCycle(const PMString& dataSourceName) const = 0;

    // "datasources" (one element per source, named like the data source field) and "links".
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
};
