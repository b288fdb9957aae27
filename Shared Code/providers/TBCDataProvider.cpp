/*
 * Supplies the common answers of a data provider: logging, options, URLs and tabular data are
 * refused with fixed results, while three calls do real work. SaveToXML walks all records of the
 * project through a temporary view into an XML tree, Preconfigure replays stored preferences as
 * options, and KeyFieldNames splits a comma-separated option into names. The refusals differ in
 * form, being an error code, kFalse or nil, so callers have to test each by its own type.
 */
#include "TBCDataProvider.h"

#include "TBError.h"

#include "ITBDSVUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBRefCountedPtr.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <sstream>
#include <string>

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
    // The result is a reference, so the empty text must outlive the call; one static object serves
    // all providers.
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

ErrorCode TBCDataProvider::SaveToXML(ITBXMLParser* parser, PMString& error)
{
    // Cleared first so that no old message remains. Failures other than a caught TBError return a
    // code with the text still empty.
    error.clear();
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (!project || !utils) return kFailure;
    // The records go through a view of their own, which the user never sees.
    const UIDRef view = utils->NewDSV(PMString("_____", PMString::kDontTranslateDuringCall), kTrue, kFalse);
    InterfacePtr<ITBDSVUtils> viewUtils(view, IID_ITBDSVUTILS);
    if (!viewUtils) return kFailure;
    // Stays a failure unless the walk finishes, which also covers a missing factory, wrapper or
    // root node: the walk is skipped and the view is still closed.
    ErrorCode result = kFailure;
    InterfacePtr<ITBProductGroupWrapperFactory> factory(view, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    TBRefCountedPtr<ITBProductGroupWrapper> all(factory ? factory->QueryWrapperForAll() : nullptr, kFalse);
    ITBXMLNode* root = parser && parser->GetRootNode() ? parser->GetRootNode()->GetUniqueChildNode(
                                                             PMString("root", PMString::kDontTranslateDuringCall), kTrue)
                                                       : nullptr;
    // The view goes whatever the walk met (a field whose XML does not parse), the project
    // stays open: it was open before the report.
    try {
        if (all.get() && root) {
            all->WalkWrapper(root);
            result = kSuccess;
        }
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        // An error that carries the success code must not pass for success, so it becomes
        // kFailure; any other code goes through unchanged.
        result = failure.GetErrorCode() != kSuccess ? failure.GetErrorCode() : kFailure;
    }
    viewUtils->ForceClose();
    return result;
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
    // Any value other than kSuccess tells the caller that nothing was downloaded; the file and the
    // text are not touched.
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
    // Without a preference manager there is nothing to apply, which is not an error.
    if (!preferences) return kSuccess;
    // The provider's own name selects its preferences, so the count, keys and values below must
    // all be read with this same scope.
    const PMString scope(GetName(), PMString::kDontTranslateDuringCall);
    const int32 count = preferences->Length(scope);
    // Pairs are applied in index order and the answer of SetOption is ignored, so a refused option
    // does not stop the ones after it.
    for (int32 i = 0; i < count; ++i)
        SetOption(WideString(preferences->GetKeyByIndex(i, scope)), WideString(preferences->GetValueByIndex(i, scope)));
    return kSuccess;
}

void TBCDataProvider::GetAvailableOptions(K2Vector<Option>&) {}

// Order and duplicates are kept, and blanks inside a name stay: "id, part no ,,id" gives "id",
// "part no", "id". An empty option gives an empty list.
std::vector<PMString> TBCDataProvider::KeyFieldNames(const WideString& option)
{
    std::vector<PMString> keys;
    std::istringstream list(PMString(option).GetUTF8String());
    for (std::string item; std::getline(list, item, ',');) {
        const size_t first = item.find_first_not_of(" \t");
        // An empty or blank item has no first character, and substr would throw for npos, so it is
        // skipped before the trim.
        if (first == std::string::npos) continue;
        // For " id " the first character is at 1 and the last at 2, so the length is 2 - 1 + 1 =
        // 2.
        keys.push_back(PMString(item.substr(first, item.find_last_not_of(" \t") - first + 1),
                                PMString::kDontTranslateDuringCall));
    }
    return keys;
}
