#pragma once
// What a user sets for a data source, apart from its provider: the named parameters the
// provider's requests and the field commands fill in ("{{name}}" or "{{name:default}}"
// placeholders), and switches about formatting rules, images referenced by URL and tabular
// fields. On the project object; kept in the data source's "UserDatasource.xml" (element
// "userdatasource").
#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBXMLClassMapper;

class ITBUserDataProviderData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUSERDATAPROVIDERDATA;

    struct Parameter {
        PMString fName;
        PMString fValue;          // the user's value, or the default while none was given
        PMString fOriginalValue;  // the default of the placeholder it was found in
    };
    using ParameterList = K2Vector<Parameter>;

    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    virtual void CopyParametersFrom(const ITBUserDataProviderData* other) = 0;
    virtual void SetXMLConfigurationTimestamp(uint64 timestamp) = 0;
    virtual uint64 GetXMLConfigurationTimestamp() const = 0;

    // Parameters, in order; names need not be unique and look-ups by name (case ignored)
    // take the first.
    virtual void ClearParameters() = 0;
    virtual int32 GetParameterCount() const = 0;
    virtual void AddParameter(const Parameter& parameter) = 0;
    // `index` below the count.
    virtual void GetParameter(int32 index, Parameter& parameter) const = 0;
    virtual void SetParameter(int32 index, const Parameter& parameter) = 0;
    virtual bool16 SetParameterValueByName(const PMString& name, const PMString& value) = 0;
    // Writes the current value of the parameter and answers true when one of that name exists.
    virtual bool16 GetParameterValueByName(const PMString& name, PMString& value) const = 0;
    virtual const ParameterList& GetParameters() const = 0;
    virtual void SetParameters(const ParameterList& parameters) = 0;
    // True when `parameters` holds as many parameters as this object and a parameter of exactly
    // the name (case counts) of each of this object's.
    virtual bool16 CompareParameterNames(const ParameterList& parameters) const = 0;
    // `parameters` becomes the list, each keeping the value of this object's first parameter
    // of exactly its name, where there is one.
    virtual void AdoptTheseParameters(const ParameterList& parameters) = 0;
    // Each of `parameters` takes the value of this object's parameter of its name (case
    // ignored), where there is one; names and original values stay.
    virtual void CopyParameterValues(ParameterList& parameters) const = 0;
    // The placeholders of the texts, each name once (case ignored; the first wins), at most
    // four from each text.
    virtual void GetParametersFromStrings(const K2Vector<PMString>& texts, ParameterList& parameters) const = 0;
    virtual void GetParametersFromString(const PMString& text, ParameterList& parameters) const = 0;
    // Replaces the placeholders of the stored parameters in `text` by their values; true
    // when there is any stored parameter.
    virtual bool16 PopulateWithParameters(PMString& text) const = 0;
    // The query element of `text`, what stands between "[[" and a later "]]", into `query`
    // (emptied first); false when there is none or it is empty.
    virtual bool16 ExtractQueryElement(PMString& query, const PMString& text) const = 0;

    virtual void SetFormattingRulesOnUpdateDocument(bool16 apply) = 0;
    virtual bool16 GetFormattingRulesOnUpdateDocument() const = 0;
    virtual void SetAlwaysDownloadLatest(bool16 always) = 0;
    virtual bool16 GetAlwaysDownloadLatest() const = 0;
    virtual void SetDeleteOnSynchronize(bool16 remove) = 0;
    virtual bool16 GetDeleteOnSynchronize() const = 0;
    virtual void SetPreventDownload(bool16 prevent) = 0;
    virtual bool16 GetPreventDownload() const = 0;
    virtual void SetUpdateTablesStructureForTabularFields(bool16 update) = 0;
    // The preference "UpdateTabularFieldStructure" ("always" or "never") overrides the switch.
    virtual bool16 GetUpdateTablesStructureForTabularFields() const = 0;
    // The workspace's "ReportFormat" setting (section "Tabrova") into `format`; false, and
    // `format` untouched, without a workspace, its settings or a value.
    virtual bool16 GetReportFormat(PMString& format) const = 0;
};
