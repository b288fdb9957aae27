#pragma once
// The base of every data provider: what is the same for all providers (interactive flag,
// last error, configuration time stamp, dirty flag, logging defaults, preconfiguration
// from the preferences). Concrete providers derive from it and implement the reading and
// writing of their kind of source. It is compiled into each plug-in that has providers.

#include "ITBDataProvider.h"
#include "objectmodel/CPMUnknown.h"

#include <vector>

class TBCDataProvider : public CPMUnknown<ITBDataProvider> {
public:
    explicit TBCDataProvider(IPMUnknown* boss);

    bool16 IsCombined() override { return kFalse; }
    bool16 GetInteractive() override { return fInteractive; }
    void SetInteractive(bool16 interactive) override { fInteractive = interactive; }
    const PMString& GetLastErrorText() override { return fLastErrorText; }
    void SetLastErrorText(const PMString& text) override { fLastErrorText = text; }

    void SetXMLConfigurationTimestamp(uint64 stamp) override { fXMLConfigurationTimestamp = stamp; }
    uint64 GetXMLConfigurationTimestamp() override { return fXMLConfigurationTimestamp; }
    void SetDirty(bool16 dirty) override { fDirty = dirty; }
    // Always true: a project rewrites a provider's configuration unless the provider
    // itself knows better.
    bool16 GetDirty() override { return kTrue; }
    bool16 Reserved5(void*, void*, bool16, bool16) override { return kTrue; }
    bool16 Reserved6(void*) override { return kTrue; }

    // The base provider keeps no event log.
    ErrorCode SetLoggingStatement(const PMString& statement) override;
    const PMString& GetLoggingStatement() override;
    bool16 IsLogging() override { return kFalse; }
    ErrorCode LogEvent(ITBProject::eEventType type, const PMString& text, ITBProductGroupWrapper* wrapper) override;
    ErrorCode LogEvent(const K2Vector<WideString>& names, const K2Vector<WideString>& values,
                       ITBProductGroupWrapper* wrapper) override;
    bool16 Reserved7() override { return kTrue; }

    // The data source's records, as the product/group tree of all of them, under the element
    // "root" of the parser's document, through a view made for the purpose and closed
    // afterwards; 1 when a step fails (`error` stays empty).
    ErrorCode SaveToXML(ITBXMLParser* parser, PMString& error) override;
    bool16 SetOption(const WideString& key, const WideString& value) override;
    bool16 GetOption(const WideString& key, WideString& value) override;
    bool16 HandlesURL(const PMString& url, ITBField* field) override;
    PMString TranslateURL(const PMString& url) override { return url; }
    ErrorCode DownloadURL(const PMString& url, IDFile& file, PMString* error) override;
    ITBTabularData* QueryTabularData(PMString& error) override;
    bool16 ExportTabularData(const IDFile& file, ITBTabularData* data, PMString& error) override;
    // Every preference stored under the provider's name becomes an option, in the order
    // of the scope.
    ErrorCode Preconfigure() override;
    PMString DescribeRecordsOfKeys(const K2Vector<PMString>&) override { return PMString(); }
    void AdjustURL(PMString&) override {}
    bool16 Reserved8(void*, void*, void*) override { return kTrue; }
    // The base accepts no option of its own: it appends nothing.
    void GetAvailableOptions(K2Vector<Option>& options) override;
    // A data source of this kind needs key fields.
    bool16 NoKeyFieldsRequired() override { return kFalse; }

protected:
    // The field names of a "KeyFields" option, comma-separated, each trimmed of spaces and
    // tabs; empty names are left out, so an empty option names none (the first column).
    static std::vector<PMString> KeyFieldNames(const WideString& option);

private:
    bool16 fInteractive = kTrue;
    PMString fLastErrorText;
    uint64 fXMLConfigurationTimestamp = 0;
    bool16 fDirty = kFalse;
};
