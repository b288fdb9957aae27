/*
 * Serves clipboard reads and writes from the text HeadlessUser holds, and records each one as a
 * kClipboard event that carries the text in fAnswerText, whichever way it went.
 */
#include "user/ExternalClipboard.h"

#include "user/HeadlessUser.h"

namespace {

void RecordClipboard(const char* action, const PMString& text)
{
    UserEvent event;
    event.fKind = UserEventKind::kClipboard;
    event.fAction = action;
    event.fAnswerText = text;
    HeadlessUser::Get().Record(std::move(event));
}

}  // namespace

PMString ExternalClipboard::GetText()
{
    PMString text = HeadlessUser::Get().GetClipboardText();
    RecordClipboard("read", text);
    return text;
}

void ExternalClipboard::SetText(const PMString& text)
{
    HeadlessUser::Get().SetClipboardText(text);
    RecordClipboard("write", text);
}
