// The reference of the Lua commands, which the utility service writes and shows.

#include "TBLUACommandProcessor.h"

#include "ITBUtils.h"

#include "objectmodel/Utils.h"

void TBLUACommandProcessor::ReportCommands()
{
    Utils<ITBUtils> utils;
    if (utils) utils->ReportLUA();
}
