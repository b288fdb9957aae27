#include "SpaceUsageDemo.h"

#include "ITBPreferences.h"
#include "ITBSpaceUsageReport.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

bool ShowSpaceUsageReport(const UIDRef& document, std::ostream& out)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    Utils<ITBSpaceUsageReport> report;
    IDFile workspace;
    if (!preferences || !report || !FileUtils::PMStringToIDFile(preferences->GetProjectHome(), workspace)) {
        out << "The space usage report could not be made: no workspace.\n";
        return false;
    }
    const std::filesystem::path file = workspace.GetPath() / "Tabrova Zodi Reports" / "Space Usage Report.xml";
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    PMString notPosted;
    const bool posted = report->ReportSpaceUsage(document, &notPosted);
    std::ifstream in(file);
    std::string line;
    std::string firstRecord;
    while (firstRecord.empty() && std::getline(in, line))
        if (line.find("<record ") != std::string::npos) firstRecord = line.substr(line.find('<'));
    if (firstRecord.empty()) {
        out << "The space usage report could not be written to " << file.string() << "\n";
        return false;
    }
    InterfacePtr<IDocument> named(document, IID_IDOCUMENT);
    out << "Space usage report of " << (named ? named->GetName().GetUTF8String() : std::string("the document"))
        << " written to " << file.filename().string() << ", first record line:\n  " << firstRecord << "\n";
    out << "Posted: " << (posted ? "yes" : "no (" + notPosted.GetUTF8String() + ")") << "\n\n";
    return true;
}
