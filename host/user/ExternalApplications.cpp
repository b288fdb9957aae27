#include "user/ExternalApplications.h"

#include "user/HeadlessUser.h"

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
