/*
 * Fetches a version file over HTTP, picks the entries for the running host and tells the user how
 * they compare with the plug-in's own version. The helpers that read the XML throw CheckFailed
 * when something is missing, so CheckForUpdates can be written as a straight sequence with one
 * handler that shows the failure alert. Report does the comparison for one entry and decides
 * whether a download address may be opened.
 */
#include "TBUIUpdateCheck.h"

#include "ITBURLAccess.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "user/CAlert.h"
#include "user/ExternalApplications.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>

#ifndef TZ_UPDATE_CHECK_SERVER
// Used only if the build does not define a server itself.
#define TZ_UPDATE_CHECK_SERVER "https://updates.tabrova.invalid"
#endif

namespace {

// Serves twice: as the name of the file that is fetched and as the name of the element looked for
// at its top.
constexpr const char* kProduct = "TabrovaZodi";
// The plug-in's own version; its build number is the part of the build string in brackets.
constexpr std::array<int32, 3> kOwnVersion{17, 0, 0};
constexpr const char* kBuildString = "20211027(24841)";

// Takes the digits between the brackets. In "20211027(24841)" they stand at 8 and 14, so five
// characters from 9 are read, giving 24841. A string without a proper pair, or with something else
// between, gives 0, which makes an offered build above 0 count as newer when the version is equal.
int32 OwnBuildNumber()
{
    const PMString build(kBuildString);
    const int32 open = build.IndexOfWChar(u'(');
    const int32 close = build.IndexOfWChar(u')');
    if (open < 0 || close <= open) return 0;
    bool error = false;
    const int32 number = build.Substring(open + 1, close - open - 1).GetAsNumber(&error);
    return error ? 0 : number;
}

// Applied to both sides of a comparison, so that spacing and case do not keep a host from matching
// its entry.
PMString Normalised(PMString text)
{
    text.StripWhiteSpace(PMString::kAllWhiteSpace);
    text.ToLower();
    return text;
}

// The key is translated here, so the function passed in receives text that is ready to show.
void Alert(void (*show)(const PMString&), const char* key)
{
    PMString message(key);
    message.Translate();
    show(message);
}

void Information(const PMString& message)
{
    CAlert::InformationAlert(message);
}

void Error(const PMString& message)
{
    CAlert::ErrorAlert(message);
}

// "scheme://host[:port]" of an address, lower-cased; empty when it has none.
PMString Origin(const PMString& address)
{
    const int32 scheme = address.IndexOfString(PMString("://"));
    if (scheme <= 0) return PMString();
    // The search starts after the three characters of "://", or their own slashes would end the
    // origin. With the mark at 5 it starts at 8; an address with no further slash is taken whole.
    int32 end = address.IndexOfWChar(u'/', scheme + 3);
    if (end < 0) end = address.CharCount();
    PMString origin = address.Substring(0, end);
    origin.ToLower();
    return origin;
}

// Thrown inside the check for every failure, caught at its end.
struct CheckFailed {};

// Returns the first child of that name. A null node is accepted and fails like a missing child, so
// calls can be nested without a test between them.
ITBXMLNode* Child(ITBXMLNode* node, const char* name)
{
    if (!node || node->NoOfChildren(PMString(name)) == 0) throw CheckFailed{};
    return node->GetNthChild(0, PMString(name));
}

PMString Attribute(ITBXMLNode* node, const char* name)
{
    PMString value;
    if (!node->GetAttributeValueByName(PMString(name), value)) throw CheckFailed{};
    return value;
}

int32 Number(ITBXMLNode* node, const char* name)
{
    // Text that is not a number fails the check instead of passing as some value.
    bool error = false;
    const int32 value = Attribute(node, name).GetAsNumber(&error);
    if (error) throw CheckFailed{};
    return value;
}

// Reports one entry for this host.
void Report(ITBXMLNode* entry, const PMString& server)
{
    const std::array<int32, 4> offered{Number(entry, "major"), Number(entry, "minor"), Number(entry, "step"),
                                       Number(entry, "build")};
    const std::array<int32, 4> own{kOwnVersion[0], kOwnVersion[1], kOwnVersion[2], OwnBuildNumber()};
    // Arrays compare element by element, and the first difference decides. Against 17, 0, 0, 24841
    // an offer of 17, 0, 1, 100 is newer despite its lower build, while 17, 0, 0, 24841 is not, as
    // equal does not count.
    if (!(offered > own)) {
        Alert(&Information, "0x53500kTBCheckForUpdatesLatestVersionStringKey");
        return;
    }
    // Read only for a newer build, so an entry for the current version may lack the attribute; for
    // a newer one its absence fails the check, whereas an empty value leads to the contact
    // message.
    const PMString download = Attribute(entry, "downloadurl");
    // Only an address where the check itself came from is offered for opening.
    if (download.IsEmpty() || Origin(download) != Origin(server)) {
        Alert(&Information, "0x53500kTBCheckForUpdatesNewVersionContactUsStringKey");
        return;
    }
    PMString question("0x53500kTBCheckForUpdatesNewVersionAvailableStringKey");
    question.Translate();
    if (CAlert::ModalAlert(question, PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kQuestionIcon) == 1)
        ExternalApplications::OpenURL(download);
}

}  // namespace

namespace TBUIUpdateCheck {

bool16 CheckForUpdates()
{
    return CheckForUpdates(PMString(TZ_UPDATE_CHECK_SERVER));
}

bool16 CheckForUpdates(const PMString& server)
{
    bool16 found = kFalse;
    try {
        PMString address(server);
        address.Append("/versioncheck/");
        address.Append(kProduct);
        address.Append(".xml");
        Utils<ITBURLAccess> http;
        char* data = nullptr;
        int32 length = 0;
        PMString error;
        if (!http) throw CheckFailed{};
        const int32 status = http->HTTPGetToMemory(address, &data, &length, &error, nullptr);
        // Takes over the buffer before the first test that can throw, so it is freed on each way
        // out. It must be freed with free, and the parser has to be done with it before the block
        // ends.
        const std::unique_ptr<char, decltype(&std::free)> body(data, &std::free);
        const int32 httpStatus = http->GetLastHTTPErrorCode();
        // An HTTP code of 0 is accepted when the call itself succeeded; otherwise the code must
        // lie in 200 to 299, so 304 or 404 fails.
        if (status != 0 || !data || (httpStatus != 0 && (httpStatus < 200 || httpStatus > 299))) throw CheckFailed{};

        InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        if (!parser || !parser->ParseBuffer(reinterpret_cast<const uchar*>(data), length, 0, nullptr))
            throw CheckFailed{};
        ITBXMLNode* versions = Child(Child(parser->GetRootNode(), kProduct), "versions");

        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        if (!application) throw CheckFailed{};
        const PMString release = Normalised(application->GetVersionName());
        const PMString platform = Normalised(application->GetPlatformName());
        const PMString kVersion("version");
        // The loop does not stop at a match: two entries for the same host are both reported, each
        // with its own alert.
        for (int32 i = 0; i < versions->NoOfChildren(kVersion); ++i) {
            ITBXMLNode* entry = versions->GetNthChild(i, kVersion);
            // An entry without this attribute throws, so it ends the whole check, even if it was
            // meant for another host.
            if (Normalised(Attribute(entry, "indesign")) != release) continue;
            if (Normalised(Attribute(entry, "platform")) != platform) continue;
            Report(entry, server);
            // Set only after Report returns; if Report throws, the handler below answers false.
            found = kTrue;
        }
        // A readable file with no entry for this host gives the same message as a failed fetch.
        if (!found) Alert(&Error, "0x53500kTBCheckForUpdatesUnableToCheckStringKey");
        return found;
    } catch (const CheckFailed&) {
        Alert(&Error, "0x53500kTBCheckForUpdatesUnableToCheckStringKey");
        return kFalse;
    }
}

}  // namespace TBUIUpdateCheck
