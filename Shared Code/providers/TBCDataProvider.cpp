#include "TBCDataProvider.h"

#include "ITBPreferenceManager.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

namespace {

// What the base answers for the logging it does not do.
constexpr ErrorCode kNotLoggingErr = 0x53595;

}  // namespace

TBCDataProvider::TBCDataProvider(IPMUnknown* boss) : CPMUnknown<ITBDataProvider>(boss) {}

ErrorCode TBCDataProvider::SetLoggingStatement(const PMString&)
{
    return kNotLoggingErr;
}

const PMString& TBCDataProvider::GetLoggingStatement()
{
    static const PMString empty;
    return empty;
}

ErrorCode TBCDataProvider::LogEvent(ITBProject::eEventType, const PMString&, ITBProductGroupWrapper*)
{
    return kNotLoggingErr;
}

ErrorCode TBCDataProvider::LogEvent(const K2Vector<WideString>&, const K2Vector<WideString>&, ITBProductGroupWrapper*)
{
    return kNotLoggingErr;
}

ErrorCode TBCDataProvider::SaveToXML(ITBXMLParser*, PMString& error)
{
    error = PMString("Writing a data source as XML needs its temporary views, which are not available.",
                     PMString::kDontTranslateDuringCall);
    return 1;
}

bool16 TBCDataProvider::SetOption(const WideString&, const WideString&)
{
    return kFalse;
}

bool16 TBCDataProvider::GetOption(const WideString&, WideString&)
{
    return kFalse;
}

bool16 TBCDataProvider::HandlesURL(const PMString&, ITBField*)
{
    return kFalse;
}

ErrorCode TBCDataProvider::DownloadURL(const PMString&, IDFile&, PMString*)
{
    return 1;
}

ITBTabularData* TBCDataProvider::QueryTabularData(PMString&)
{
    return nullptr;
}

bool16 TBCDataProvider::ExportTabularData(const IDFile&, ITBTabularData*, PMString&)
{
    return kFalse;
}

ErrorCode TBCDataProvider::Preconfigure()
{
    InterfacePtr<ITBPreferenceManager> preferences(QuerySessionPreferences<ITBPreferenceManager>());
    if (!preferences) return kSuccess;
    const PMString scope(GetName(), PMString::kDontTranslateDuringCall);
    const int32 count = preferences->Length(scope);
    for (int32 i = 0; i < count; ++i)
        SetOption(WideString(preferences->GetKeyByIndex(i, scope)), WideString(preferences->GetValueByIndex(i, scope)));
    return kSuccess;
}

void TBCDataProvider::GetAvailableOptions(K2Vector<Option>&) {}
