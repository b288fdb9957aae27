#include "TBReports.h"

#include "../commandlang/TBEmbeddedCommandParser.h"

#include "objectmodel/InterfaceFactory.h"

TBReports::TBReports(IPMUnknown* boss) : CPMUnknown<ITBReports>(boss) {}

void TBReports::ReportCommands() const
{
    TBEmbeddedCommandParser::ReportCommands();
}

REGISTER_IMPLEMENTATION(TBReports, kTBReportsImpl)
