/*
 * Registers data provider classes that share one implementation and differ in class id and name,
 * and answers their calls from a single script that a test fills in. Registration notes the name
 * of each class in a map, and an object later finds its own name there by its class. LoadRecords
 * reads the script when it is called, so a test can change it between loads. Script and map last
 * as long as the process, and registration resets the script, so a test has to register first and
 * set up the script afterwards.
 */
#include "TBTestDataProvider.h"

#include "TBID.h"
#include "ITBXMLClassMapper.h"
#include "TBRecordTableBuilder.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

#include <string_view>

namespace {

constexpr PluginID kTestProvidersPluginID{0xFE3E00};
constexpr uint32 kFirstClass = 0xFE3E00;

// Built on first use. Registering again overwrites the names of the classes it covers; entries
// beyond a shorter list stay.
std::map<uint32, std::string>& NamesByClass()
{
    static std::map<uint32, std::string> names;
    return names;
}

// A class without an entry yields a reference to a static empty string, so callers can take
// c_str() of the result without a check.
const std::string& NameOf(const IPMUnknown* object)
{
    static const std::string none;
    const auto found = NamesByClass().find(::GetClass(object).Get());
    return found == NamesByClass().end() ? none : found->second;
}

class TBTestServiceProvider : public CServiceProvider {
public:
    explicit TBTestServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    void GetName(PMString* name) const override
    {
        if (name) *name = PMString(NameOf(this).c_str(), PMString::kDontTranslateDuringCall);
    }
    ServiceID GetServiceID() const override { return kTBDataProviderService; }
};

InterfaceFactory* ServiceFactory()
{
    // Static because the object model is given its address, which must stay valid after this
    // function returns.
    static InterfaceFactory record{ImplementationID{0xFE3EFFu}, &CreateImplementation<TBTestServiceProvider>,
                                   &DestroyImplementation<TBTestServiceProvider>,
                                   []() -> size_t { return sizeof(TBTestServiceProvider); }};
    return &record;
}

}  // namespace

TBTestProviderScript& TestProviderScript()
{
    static TBTestProviderScript script;
    return script;
}

TBTestDataProvider::TBTestDataProvider(IPMUnknown* boss) : TBCDataProvider(boss) {}

// Answers 0 on success, the scripted code if that is not 0, and 6 when the builder cannot take or
// deliver the rows. The scripted error text is written before the code is looked at, so a
// successful load can carry a text too.
int32 TBTestDataProvider::LoadRecords(ITBRecordList* records, ITBFieldDefinitionList* definitions,
                                      ITBProject::eSynchronizeType, PMString* error)
{
    TBTestProviderScript& script = TestProviderScript();
    ++script.fLoadCalls;
    if (error && !script.fErrorText.empty())
        *error = PMString(script.fErrorText.c_str(), PMString::kDontTranslateDuringCall);
    if (script.fAnswer != 0) return script.fAnswer;
    // An empty table counts as success and leaves both lists alone. The return also protects
    // front() below, which needs a row.
    if (script.fTable.empty()) return 0;

    auto texts = [](const std::vector<std::string>& row) {
        std::vector<PMString> out;
        for (const std::string& text : row) out.push_back(PMString(text.c_str(), PMString::kDontTranslateDuringCall));
        return out;
    };
    TBRecordTableBuilder builder(texts(script.fTable.front()), texts(script.fKeyFields));
    PMString failure;
    if (script.fAsCells) {
        // Begin has to succeed before cells are added. The cells are views into the script's own
        // strings, which stay in place during the load.
        if (!builder.Begin(failure, records)) {
            if (error) *error = failure;
            return 6;
        }
        for (size_t r = 1; r < script.fTable.size(); ++r)
            builder.AddCells(std::vector<std::string_view>(script.fTable[r].begin(), script.fTable[r].end()));
    } else {
        for (size_t r = 1; r < script.fTable.size(); ++r) builder.AddRow(texts(script.fTable[r]));
    }
    if (builder.Deliver(records, definitions, failure)) return 0;
    if (error) *error = failure;
    return 6;
}

bool16 TBTestDataProvider::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    mapper->ReadWriteAttribute(PMString("specifier", PMString::kDontTranslateDuringCall), fSpecifier, kFalse);
    return kTrue;
}

const char* TBTestDataProvider::GetName()
{
    // The pointer refers to the string in the map, so it is good until the class is registered
    // under another name.
    return NameOf(this).c_str();
}

void TBTestDataProvider::GetDisplayName(PMString& name)
{
    name = PMString(NameOf(this).c_str(), PMString::kDontTranslateDuringCall);
    name.Append(PMString(" provider", PMString::kDontTranslateDuringCall));
    name.SetTranslatable(kFalse);
}

bool16 TBTestDataProvider::SetOption(const WideString& key, const WideString& value)
{
    TestProviderScript().fOptions[PMString(key).GetUTF8String()] = PMString(value).GetUTF8String();
    return kTrue;
}

ClassID TestProviderClass(int n)
{
    // Ids are consecutive: n = 2 gives 0xFE3E02.
    return ClassID{kFirstClass + static_cast<uint32>(n)};
}

void RegisterTestDataProviderClasses(const std::vector<std::string>& names, const InterfaceFactory* provider)
{
    TestProviderScript() = TBTestProviderScript();
    // Both factories are registered before the resources, whose classes refer to them by
    // implementation id.
    ObjectModel::Get().RegisterFactory(kTestProvidersPluginID, ServiceFactory());
    ObjectModel::Get().RegisterFactory(kTestProvidersPluginID, provider);
    PlugInResources resources{kTestProvidersPluginID, "Test providers", {}, {}, {}, {}};
    for (size_t n = 0; n < names.size(); ++n) {
        const ClassID cls = TestProviderClass(static_cast<int>(n));
        NamesByClass()[cls.Get()] = names[n];
        resources.fClasses.push_back(
            {cls, kTBProjectBoss, {{IID_IK2SERVICEPROVIDER, ServiceFactory()->fImpl}, {IID_ITBDATAPROVIDER, provider->fImpl}}});
    }
    RegisterPlugInResources(resources);
}
