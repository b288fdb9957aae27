/*
 * Handles requests to show a file, open a file or open a URL by leaving a kExternal event in the
 * HeadlessUser record; nothing is launched. A registry keyed by extension and role names the
 * application for a file, and OpenFileForExtension records an open only when that lookup finds
 * one.
 */
#include "user/ExternalApplications.h"

#include "user/HeadlessUser.h"

#include <map>
#include <string>
#include <utility>

namespace {

void RecordRequest(const char* action, const PMString& target, const PMString& application)
{
    UserEvent event;
    event.fKind = UserEventKind::kExternal;
    event.fAction = action;
    event.fText = target;
    event.fAnswerText = application;
    HeadlessUser::Get().Record(std::move(event));
}

using Registrations = std::map<std::pair<std::string, int32>, PMString>;

Registrations& Registered()
{
    // Built on first use and shared by later calls. HeadlessUser::Reset does not touch it, so
    // changes made through SetApplicationFor outlast a reset.
    static Registrations registered{
        {{"html", ExternalApplications::kViewerRole}, PMString("Browser", PMString::kDontTranslateDuringCall)},
        {{"xlsx", ExternalApplications::kEditorRole}, PMString("Spreadsheet", PMString::kDontTranslateDuringCall)},
        {{"txt", ExternalApplications::kEditorRole}, PMString("Text Editor", PMString::kDontTranslateDuringCall)},
    };
    return registered;
}

// Extensions are matched without their dot and whatever their case.
std::string ExtensionKey(const PMString& extension)
{
    std::string key = extension.GetUTF8String();
    // Just one leading dot goes: ".TXT" and "txt" both end up as "txt", while "..txt" becomes
    // ".txt".
    if (!key.empty() && key[0] == '.') key.erase(0, 1);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

}  // namespace

void ExternalApplications::ShowFile(const PMString& path)
{
    RecordRequest("show-file", path, PMString());
}

void ExternalApplications::OpenFile(const PMString& path, const PMString& application)
{
    RecordRequest("open-file", path, application);
}

void ExternalApplications::OpenURL(const PMString& url)
{
    RecordRequest("open-url", url, PMString());
}

PMString ExternalApplications::GetApplicationFor(const PMString& extension, Role role)
{
    const auto found = Registered().find({ExtensionKey(extension), role});
    return found == Registered().end() ? PMString() : found->second;
}

void ExternalApplications::SetApplicationFor(const PMString& extension, Role role, const PMString& application)
{
    // An empty name unregisters the pair. That keeps empty values out of the map, so an empty
    // result from GetApplicationFor can mean that none is registered.
    if (application.IsEmpty()) {
        Registered().erase({ExtensionKey(extension), role});
        return;
    }
    Registered()[{ExtensionKey(extension), role}] = application;
}

bool16 ExternalApplications::OpenFileForExtension(const PMString& path, const PMString& extension, Role role)
{
    const PMString application = GetApplicationFor(extension, role);
    if (application.IsEmpty()) return kFalse;
    OpenFile(path, application);
    return kTrue;
}
