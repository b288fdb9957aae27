#pragma once
// A data provider object: what reads and writes one kind of data source. Providers are
// registered as service providers under kTBDataProviderService; an object of a
// provider's class answers this interface, and a project's boss carries its provider.
//
// The operations keep their order: providers built apart from this plug-in are called
// through it. Those marked "reserved" keep their place; nothing in the system calls them.

#include "ITBProject.h"
#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class IPMStream;
class ITBField;
class ITBFieldDefinitionList;
class ITBProductGroupWrapper;
class ITBRecordList;
class ITBTabularData;
class ITBXMLClassMapper;
class ITBXMLParser;

class ITBDataProvider : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDATAPROVIDER;

    // One option a provider accepts, with its value (or, in GetAvailableOptions, its
    // default). Only the value field that belongs to the type is meaningful.
    struct Option {
        // Other values exist for other value types.
        enum eType : int32 { kText = 0, kBoolean = 1, kInteger = 2, kChoice = 3, kReal = 4 };

        Option() = default;
        Option(const WideString& name, bool16 value, const WideString& description = WideString(),
               const WideString& category = WideString())
            : fName(name), fType(kBoolean), fBoolValue(value), fDescription(description), fCategory(category)
        {
        }
        Option(const WideString& name, int32 value, const WideString& description = WideString(),
               const WideString& category = WideString())
            : fName(name), fType(kInteger), fIntValue(value), fDescription(description), fCategory(category)
        {
        }
        // A text option; a caller makes it a choice option by setting fType to kChoice.
        Option(const WideString& name, const WideString& value, const WideString* choices,
               const WideString& description = WideString(), const WideString& category = WideString())
            : fName(name), fType(kText), fStringValue(value), fDescription(description), fCategory(category)
        {
            if (choices) fChoices = *choices;
        }
        Option(const WideString& name, const WideString& value, const WideString& description,
               const WideString& category = WideString())
            : fName(name), fType(kText), fStringValue(value), fDescription(description), fCategory(category)
        {
        }

        WideString fName;
        int32 fType = kText;
        PMReal fRealValue;
        WideString fStringValue;  // text and choice options
        int32 fIntValue = 0;
        bool16 fBoolValue = kFalse;
        WideString fChoices;  // comma-separated, choice options only
        WideString fDescription;
        WideString fCategory;
    };


    // The providers' own save options; the system passes them through.
    enum eSaveOptions : int32 { kSaveDefault = 0 };

    virtual bool16 IsCombined() = 0;
    virtual bool16 GetInteractive() = 0;
    virtual void SetInteractive(bool16 interactive) = 0;
    virtual const PMString& GetLastErrorText() = 0;
    virtual void SetLastErrorText(const PMString& text) = 0;
    // A project being created passes 3.
    virtual void SetOptions(int16 options) = 0;
    // Reads the source into `records` with `definitions`; 0 on success, else a code (6
    // a failure described in `error`, 2 or 4 a cancel) and nothing loaded.
    virtual int32 LoadRecords(ITBRecordList* records, ITBFieldDefinitionList* definitions,
                              ITBProject::eSynchronizeType type, PMString* error) = 0;
    virtual int32 Reserved1(void* a, void* b, void* c, void* d) = 0;
    virtual int32 SaveRecords(ITBRecordList* records, eSaveOptions options) = 0;
    virtual PMString GetSpecifier() = 0;
    virtual void SetSpecifier(const PMString& specifier) = 0;
    virtual void SetQuery(const PMString& query) = 0;
    virtual bool16 ReadWriteConfiguration(IPMStream* stream) = 0;
    // The provider's part of the project's "Datasource.xml", in either direction.
    virtual bool16 ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    // The fixed internal name: the key of the registry and of the provider's preferences.
    virtual const char* GetName() = 0;
    virtual void GetDisplayName(PMString& name) = 0;
    virtual bool16 Reserved2() = 0;
    virtual bool16 Reserved3() = 0;
    virtual void Reserved4(bool16 flag) = 0;
    virtual void SetXMLConfigurationTimestamp(uint64 stamp) = 0;
    virtual uint64 GetXMLConfigurationTimestamp() = 0;
    virtual void SetDirty(bool16 dirty) = 0;
    virtual bool16 GetDirty() = 0;
    virtual bool16 Reserved5(void* a, void* b, bool16 c, bool16 d) = 0;
    virtual bool16 Reserved6(void* a) = 0;
    virtual ErrorCode SetLoggingStatement(const PMString& statement) = 0;
    virtual const PMString& GetLoggingStatement() = 0;
    virtual bool16 IsLogging() = 0;
    virtual ErrorCode LogEvent(ITBProject::eEventType type, const PMString& text, ITBProductGroupWrapper* wrapper) = 0;
    virtual ErrorCode LogEvent(const K2Vector<WideString>& names, const K2Vector<WideString>& values,
                               ITBProductGroupWrapper* wrapper) = 0;
    virtual bool16 Reserved7() = 0;
    // Writes the whole data source as XML below an element "root" of the parser's document.
    virtual ErrorCode SaveToXML(ITBXMLParser* parser, PMString& error) = 0;
    virtual bool16 SetOption(const WideString& key, const WideString& value) = 0;
    virtual bool16 GetOption(const WideString& key, WideString& value) = 0;
    virtual bool16 HandlesURL(const PMString& url, ITBField* field) = 0;
    virtual PMString TranslateURL(const PMString& url) = 0;
    virtual ErrorCode DownloadURL(const PMString& url, IDFile& file, PMString* error) = 0;
    // A new reference, or nil.
    virtual ITBTabularData* QueryTabularData(PMString& error) = 0;
    virtual bool16 ExportTabularData(const IDFile& file, ITBTabularData* data, PMString& error) = 0;
    // Takes the preferences stored under the provider's name as its options.
    virtual ErrorCode Preconfigure() = 0;
    // Where the source holds the records of `keys`, each repeated key on a line of its own
    // naming the source and the lines of its records; empty where the source cannot tell.
    virtual PMString DescribeRecordsOfKeys(const K2Vector<PMString>& keys) = 0;
    virtual void AdjustURL(PMString& url) = 0;
    virtual bool16 Reserved8(void* a, void* b, void* c) = 0;
    // Appends the provider's options, each with its default, without emptying `options`.
    virtual void GetAvailableOptions(K2Vector<Option>& options) = 0;
    // Whether the provider's data sources can be saved without a key field (records it joins
    // from other sources are keyed by them).
    virtual bool16 NoKeyFieldsRequired() = 0;
    // The allowed values of a custom parameter whose default holds the query element
    // `query`: 0 with the list in `values`, else an error with `message` possibly set. The
    // model's own providers have no such lists: 1, both outputs untouched.
    virtual int32 QueryParameterValues(const PMString& /*query*/, K2Vector<PMString>& /*values*/,
                                       PMString& /*message*/)
    {
        return 1;
    }
    // Switches the provider's on/off option; what it means is the provider's own. The model's
    // own providers have none.
    virtual void SetProviderOption(bool16 /*on*/) {}
};
