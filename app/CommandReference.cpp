/*
 * Has the plug-in's reports service write the command reference and the records report, then reads
 * the written files back to judge success and to count what they hold. ShowCommandReference finds
 * the workspace, makes Commands.xml and, once that holds an entry, passes the reports folder to
 * ShowRecordsReport. The service calls give no result that is looked at here, so success rests on
 * the files' text. Each step prints its reason to the stream before it returns false.
 */
#include "CommandReference.h"

#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBReports.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace {

// A file that cannot be opened gives an empty string, which the caller takes as not written.
// Binary mode keeps "\r\n" as it stands, which the count of CSV lines relies on.
std::string FileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The catalogue's records report as the page the browser shows and as comma-separated values,
// chosen by the reports setting as a user would choose them. The page is made when the report is
// shown, which the server edition never does: the report is made as at a desktop, and the
// session's edition and the setting are put back after.
bool ShowRecordsReport(const std::filesystem::path& reports, std::ostream& out)
{
    Utils<ITBReports> service;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(PMString("Catalogue"), 0) : nullptr);
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    InterfacePtr<ISessionEnvironment> environment(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT);
    if (!service || !catalogue || !settings || !environment) {
        out << "The records report cannot be made: no reports service, catalogue or settings.\n";
        return false;
    }
    const PMString key("ReportFormat", PMString::kDontTranslateDuringCall);
    const PMString scope("Tabrova", PMString::kDontTranslateDuringCall);
    // Preset so that a usable format is put back below if the lookup leaves the value unchanged.
    PMString before("browser", PMString::kDontTranslateDuringCall);
    settings->GetKeyValue(key, before, scope);
    const int32 edition = environment->GetLocaleFeatureSet();
    environment->SetLocaleFeatureSet(ISessionEnvironment::kDesktopFeatureSet);
    // The report call takes no format, so the setting has to be changed before each call: the
    // first pass is for the page, the second for the CSV file.
    for (const char* format : {"browser", "csv"}) {
        settings->SetKeyValue(key, PMString(format, PMString::kDontTranslateDuringCall), scope, kFalse);
        service->ReportDatasourceRecords(::GetUIDRef(catalogue.get()), 1);
    }
    // Put back before the files are checked, so that the early return below cannot leave the
    // session changed.
    settings->SetKeyValue(key, before, scope, kFalse);
    environment->SetLocaleFeatureSet(edition);

    const std::string page = FileText(reports / "Catalogue.html");
    const std::string csv = FileText(reports / "Catalogue.csv");
    // The heading row, then a row per record.
    const size_t rows = Occurrences(page, "<tr");
    if (rows == 0 || csv.empty()) {
        out << "The records report was not written.\n";
        return false;
    }
    out << "Records report written to Tabrova Zodi Reports/Catalogue.html (" << rows
        << " rows: the heading, then one per record) and Tabrova Zodi Reports/Catalogue.csv ("
        << Occurrences(csv, "\r\n") << " lines).\n\n";
    return true;
}

}  // namespace

bool ShowCommandReference(std::ostream& out)
{
    Utils<ITBReports> reports;
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    IDFile workspace;
    // The order matters: preferences is tested before it is used, and workspace is filled by the
    // last test.
    if (!reports || !preferences || !FileUtils::PMStringToIDFile(preferences->GetProjectHome(), workspace)) {
        out << "The command reference cannot be written: no reports service or workspace.\n";
        return false;
    }
    reports->ReportEmbeddedCommands();
    const std::filesystem::path file = workspace.GetPath() / "Tabrova Zodi Reports" / "Commands.xml";
    std::ifstream in(file);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t entries = 0;
    // The tag is searched without its closing bracket, so entries with attributes count too.
    for (size_t at = xml.find("<entry"); at != std::string::npos; at = xml.find("<entry", at + 1)) ++entries;
    if (entries == 0) {
        out << "The command reference was not written.\n";
        return false;
    }
    out << "Command reference written to Tabrova Zodi Reports/Commands.xml: " << entries
        << " entries (an empty one, then one per command users can call).\n\n";
    // A failure here makes the whole call false, though Commands.xml stays written.
    return ShowRecordsReport(workspace.GetPath() / "Tabrova Zodi Reports", out);
}
