/*
 * Runs work for one data source at a time with alerts off, then turns the global error it leaves
 * into one line of text. The lines gather in fFailures across calls, and Report puts them all into
 * a single alert.
 */
#include "TBUIDataSourceBatch.h"

#include "ITBProject.h"
#include "TBUIUntranslated.h"
#include "commands/ErrorUtils.h"
#include "drawing/StringUtils.h"
#include "user/CAlert.h"

void TBUIDataSourceBatch::Run(const ITBProject* project, const std::function<void()>& work)
{
    const bool16 shown = CAlert::GetShowAlerts();
    CAlert::SetShowAlerts(kFalse);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    work();
    CAlert::SetShowAlerts(shown);
    const ErrorCode code = ErrorUtils::PMGetGlobalErrorCode();
    if (code == kSuccess) return;
    PMString why = ErrorUtils::PMGetGlobalErrorString();
    // An error with no string of its own is described by the text for its code.
    if (why.empty()) why = ErrorUtils::PMGetErrorString(code);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    PMString line = TBUIUntranslated(project ? project->GetProjectName() : PMString());
    if (!why.empty()) {
        why.Translate();
        line.Append(": ");
        line.Append(why);
    }
    // The break goes between entries only, so the first failure starts the text.
    if (!fFailures.empty()) fFailures.Append("\n");
    fFailures.Append(line);
}

void TBUIDataSourceBatch::Report() const
{
    if (fFailures.empty()) return;
    PMString message("0x53500kTBUpdateAllDataSourcesFailedKey");
    message.Translate();
    StringUtils::ReplaceStringParameters(&message, TBUIUntranslated(fFailures));
    CAlert::ErrorAlert(TBUIUntranslated(message));
}
