// The panel menu's report of where a picture field's image was looked for.

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBLogFile.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBUIRightMouseMenuContext.h"
#include "TBUIRightClickMenuActions.h"
#include "TBUIUntranslated.h"
#include "base/IDFile.h"
#include "drawing/StringUtils.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

#include <algorithm>
#include <memory>

namespace {

// Longer searched paths may have been cut short by the system's path limit.
constexpr int32 kRightClickLongestSafePath = 250;

PMString RightClickReportLiteral(const char* text) { return PMString(text, PMString::kDontTranslateDuringCall); }

// The report's file name: the field's name with ".xml", a separator in the name kept as "_" so
// that the whole name, not its last part, names the file.
PMString RightClickReportFileName(const PMString& fieldName)
{
    // Each character maps to one character, so two field names can give the same file name: "A/B"
    // and "A:B" both become "A_B.xml".
    PMString name;
    for (int32 i = 0; i < fieldName.CharCount(); ++i) {
        const textchar unit = fieldName[i];
        name.AppendW(unit == '/' || unit == '\\' || unit == ':' ? textchar('_') : unit);
    }
    name.Append(RightClickReportLiteral(".xml"));
    name.SetTranslatable(kFalse);
    return name;
}

}  // namespace

// Builds one report entry per distinct searched path, then one for the found path when `found` is
// not null, and opens the report once it is written. True means the file was written and the
// browser was asked to show it.
bool TBUIRightClickMenuActions::WriteImageSearchPathsReport(const PMString& fieldName,
                                                            const K2Vector<PMString>& searched, const PMString* found)
{
    Utils<ITBClassFactory> factory;
    const std::unique_ptr<ITBLogFile> report(factory ? factory->NewLogFile(RightClickReportLiteral("Image Search Paths"))
                                                     : nullptr);
    // Without a class factory or a log file this ends silently; the alert further down covers a
    // failed write alone.
    if (!report) return false;
    K2Vector<PMString> written;
    for (const PMString& path : searched) {
        // Keeps the order of the search and drops empty and repeated paths: A, "", B, A gives
        // entries for A and B.
        if (path.IsEmpty() || std::find(written.begin(), written.end(), path) != written.end()) continue;
        report->NewEntry(nullptr);
        report->AppendToEntry("Image Search Paths", TBUIUntranslated(path));
        // A path of exactly 250 characters still reads "Not Found"; from 251 on the note carries
        // the warning.
        report->AppendToEntry("Notes", RightClickReportLiteral(path.CharCount() <= kRightClickLongestSafePath
                                                                   ? "Not Found"
                                                                   : "Not Found - WARNING: Path may be too long"));
        written.push_back(path);
    }
    if (found) {
        report->NewEntry(nullptr);
        report->AppendToEntry("Image Search Paths", TBUIUntranslated(*found));
        report->AppendToEntry("Notes", RightClickReportLiteral("Found"));
    }
    const PMString fileName = RightClickReportFileName(fieldName);
    if (!report->WriteToWorkspaceReportsFolder(fileName)) {
        PMString message("0x53500kTBRightClickReportNotWrittenKey");
        // The key must become its text before the file name is put in, since the placeholder is in
        // the translated string.
        message.Translate();
        StringUtils::ReplaceStringParameters(&message, fileName);
        CAlert::ErrorAlert(message);
        return false;
    }
    report->OpenInBrowser();
    return true;
}

void TBUIRightClickMenuActions::ReportImageSearchPaths(ITBUIRightMouseMenuContext* context)
{
    ITBProject* project = context->GetProject();
    ITBRecord* record = context->GetRecord();
    ITBField* field = context->GetField();
    // A report needs all three, so a context missing one of them ends here without a message.
    if (!project || !record || !field) return;
    IDFile file;
    int16 substitute = 0;
    K2Vector<PMString> searched;
    PMString found;
    const bool16 wasFound = field->GetImagePath(project, record, file, &substitute, &searched, &found);
    // `found` is passed on only when the field reported success; a null pointer leaves out the
    // "Found" entry.
    WriteImageSearchPathsReport(field->GetName(), searched, wasFound ? &found : nullptr);
}
