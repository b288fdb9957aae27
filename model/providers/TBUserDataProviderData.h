/*
 * Declares the in-memory store for a data source's parameters and switches. Most accessors simply
 * set or return a field, while the methods that parse texts, match names or ask the workspace
 * preferences are in the source file. The parameter list is the shared state: lookups and text
 * replacement read it, and reading XML replaces it.
 */
#pragma once
// The user's settings of a data source (see ITBUserDataProviderData), on the project boss.

#include "ITBUserDataProviderData.h"

#include "objectmodel/CPMUnknown.h"

class TBUserDataProviderData : public CPMUnknown<ITBUserDataProviderData> {
public:
    explicit TBUserDataProviderData(IPMUnknown* boss);

    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    void CopyParametersFrom(const ITBUserDataProviderData* other) override;
    void SetXMLConfigurationTimestamp(uint64 timestamp) override { fTimestamp = timestamp; }
    uint64 GetXMLConfigurationTimestamp() const override { return fTimestamp; }

    void ClearParameters() override { fParameters.clear(); }
    int32 GetParameterCount() const override { return static_cast<int32>(fParameters.size()); }
    // Does not look for an existing parameter of that name; lookups by name then find the earlier
    // one.
    void AddParameter(const Parameter& parameter) override { fParameters.push_back(parameter); }
    void GetParameter(int32 index, Parameter& parameter) const override;
    void SetParameter(int32 index, const Parameter& parameter) override;
    bool16 SetParameterValueByName(const PMString& name, const PMString& value) override;
    bool16 GetParameterValueByName(const PMString& name, PMString& value) const override;
    // Returns the live list, not a copy, so a reference kept by the caller sees later changes.
    const ParameterList& GetParameters() const override { return fParameters; }
    void SetParameters(const ParameterList& parameters) override { fParameters = parameters; }
    bool16 CompareParameterNames(const ParameterList& parameters) const override;
    void AdoptTheseParameters(const ParameterList& parameters) override;
    void CopyParameterValues(ParameterList& parameters) const override;
    void GetParametersFromStrings(const K2Vector<PMString>& texts, ParameterList& parameters) const override;
    void GetParametersFromString(const PMString& text, ParameterList& parameters) const override;
    bool16 PopulateWithParameters(PMString& text) const override;
    bool16 ExtractQueryElement(PMString& query, const PMString& text) const override;

    void SetFormattingRulesOnUpdateDocument(bool16 apply) override { fFormattingRulesOnUpdate = apply; }
    bool16 GetFormattingRulesOnUpdateDocument() const override { return fFormattingRulesOnUpdate; }
    void SetAlwaysDownloadLatest(bool16 always) override { fAlwaysDownloadLatest = always; }
    bool16 GetAlwaysDownloadLatest() const override { return fAlwaysDownloadLatest; }
    void SetDeleteOnSynchronize(bool16 remove) override { fDeleteOnSynchronize = remove; }
    bool16 GetDeleteOnSynchronize() const override { return fDeleteOnSynchronize; }
    void SetPreventDownload(bool16 prevent) override { fPreventDownload = prevent; }
    bool16 GetPreventDownload() const override { return fPreventDownload; }
    void SetUpdateTablesStructureForTabularFields(bool16 update) override { fUpdateTablesStructure = update; }
    // May differ from the value last set, because a workspace preference of "always" or "never"
    // takes precedence. ReadWriteXML uses the field itself, so the override is not written to the
    // project's XML.
    bool16 GetUpdateTablesStructureForTabularFields() const override;
    bool16 GetReportFormat(PMString& format) const override;

private:
    // Returns null for an unknown name; the pointer must not outlive a change to the list.
    const Parameter* GetParameterByName(const PMString& name) const;

    // Only stored and handed back; nothing in this class compares it or acts on it.
    uint64 fTimestamp = 0;
    ParameterList fParameters;
    // The defaults of these switches also hold after reading XML that does not mention them.
    bool16 fFormattingRulesOnUpdate = kTrue;
    bool16 fAlwaysDownloadLatest = kFalse;
    bool16 fDeleteOnSynchronize = kFalse;
    bool16 fPreventDownload = kFalse;
    bool16 fUpdateTablesStructure = kTrue;
};
