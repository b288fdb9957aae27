#pragma once
// The scripted data provider "Test" of the model's tests, and the registration of such
// providers under names of a test's choosing as a plug-in of their own. Each provider class
// derives from the project boss, as every provider's class does, and carries a service
// provider that names it and this ITBDataProvider.
//
// What LoadRecords does is scripted through TestProviderScript(): the table it delivers,
// the code it answers, whether it gives a text, and it counts its calls.

#include "TBCDataProvider.h"
#include "objectmodel/InterfaceFactory.h"

#include <map>
#include <string>
#include <vector>

struct TBTestProviderScript {
    // A header naming the fields, then the records.
    std::vector<std::vector<std::string>> fTable;
    // The key fields; empty, the first column.
    std::vector<std::string> fKeyFields;
    // The rows go as UTF-8 cells, each as it is read, as a source reading a file gives them.
    bool fAsCells = false;
    // 0 delivers the table; any other code fails LoadRecords with that code.
    int32 fAnswer = 0;
    // Given to the caller's error text when not empty.
    std::string fErrorText;
    int32 fLoadCalls = 0;
    // What SaveRecords answers.
    int32 fSaveAnswer = 0;
    // Options the provider received, by key.
    std::map<std::string, std::string> fOptions;
};

// The one script every Test provider follows; reset by RegisterTestDataProviders.
TBTestProviderScript& TestProviderScript();

class TBTestDataProvider : public TBCDataProvider {
public:
    explicit TBTestDataProvider(IPMUnknown* boss);

    void SetOptions(int16) override {}
    int32 LoadRecords(ITBRecordList* records, ITBFieldDefinitionList* definitions, ITBProject::eSynchronizeType type,
                      PMString* error) override;
    int32 Reserved1(void*, void*, void*, void*) override { return 0; }
    int32 SaveRecords(ITBRecordList*, eSaveOptions) override { return TestProviderScript().fSaveAnswer; }
    PMString GetSpecifier() override { return fSpecifier; }
    void SetSpecifier(const PMString& specifier) override { fSpecifier = specifier; }
    void SetQuery(const PMString& query) override { SetSpecifier(query); }
    bool16 ReadWriteConfiguration(IPMStream*) override { return kTrue; }
    // The specifier, as the attribute "specifier".
    bool16 ReadWriteXML(ITBXMLClassMapper* mapper) override;
    // The name its class was registered under.
    const char* GetName() override;
    void GetDisplayName(PMString& name) override;
    bool16 Reserved2() override { return kTrue; }
    bool16 Reserved3() override { return kFalse; }
    void Reserved4(bool16) override {}
    bool16 SetOption(const WideString& key, const WideString& value) override;

private:
    PMString fSpecifier;
};

// The class of the n-th provider registered below.
ClassID TestProviderClass(int n);
// Registers one provider class per name, in order (at most eight), with `Provider` as its
// ITBDataProvider; resets the script.
template <class Provider = TBTestDataProvider>
void RegisterTestDataProviders(const std::vector<std::string>& names);

// What the template needs: the implementation record of `Provider` and the registration.
void RegisterTestDataProviderClasses(const std::vector<std::string>& names, const InterfaceFactory* provider);

template <class Provider>
void RegisterTestDataProviders(const std::vector<std::string>& names)
{
    static uint32 next = 0;
    static const uint32 number = next++;
    static InterfaceFactory record{ImplementationID{0xFE3F00u + number}, &CreateImplementation<Provider>,
                                   &DestroyImplementation<Provider>, []() -> size_t { return sizeof(Provider); }};
    RegisterTestDataProviderClasses(names, &record);
}
