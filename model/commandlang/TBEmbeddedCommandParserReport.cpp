// The command reference: every command users can call, with its description, parameters and
// example, as a report of the workspace.

#include "TBEmbeddedCommandParser.h"

#include "ITBClassFactory.h"
#include "ITBLogFile.h"
#include "TBError.h"

#include "objectmodel/Utils.h"

#include <memory>

namespace {

PMString CommandReportText(const char* text)
{
    PMString converted(text, PMString::kDontTranslateDuringCall);
    converted.SetTranslatable(kFalse);
    return converted;
}

}  // namespace

void TBEmbeddedCommandParser::ReportCommands()
{
    StringList names;
    StringList descriptions;
    StringList parameters;
    StringList examples;
    GetAvailableFunctionList(names, descriptions, parameters, examples, 0);
    Utils<ITBClassFactory> factory;
    if (!factory) throw TBError(__FILE__, __LINE__);
    const std::unique_ptr<ITBLogFile> report(factory->NewLogFile(CommandReportText("Commands")));
    // The first entry stays empty.
    report->NewEntry(nullptr);
    for (size_t i = 0; i < names.size(); ++i) {
        for (StringList* list : {&names, &descriptions, &parameters, &examples}) (*list)[i].SetTranslatable(kFalse);
        report->NewEntry(nullptr);
        report->AppendToEntry(CommandReportText("Command"), names[i]);
        report->AppendToEntry(CommandReportText("Description"), descriptions[i]);
        report->AppendToEntry(CommandReportText("Parameters"), parameters[i]);
        report->AppendToEntry(CommandReportText("Example"), examples[i]);
    }
    if (report->WriteToWorkspaceReportsFolder(CommandReportText("Commands.xml"))) report->OpenInBrowser();
}
