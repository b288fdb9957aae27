// The messages of the field command language's compilation errors; each names the command
// or the part of the text at fault in "~1".

#include "TBID.h"
#include "TBResourceParts.h"

namespace {

void AddFieldCommandsResources(PlugInResources& r)
{
    AddTBStrings(r, {
                        {"0x53500kTBCmdOpenParenthesisErrKey", "The command ~1 must be followed by \"(\"."},
                        {"0x53500kTBCmdBadIntegerErrKey", "\"~1\" is not a valid whole number for this command."},
                        {"0x53500kTBCmdTooManyParametersErrKey", "The command ~1 was given too many parameters."},
                        {"0x53500kTBCmdTooFewParametersErrKey", "The command ~1 was given too few parameters."},
                        {"0x53500kTBCmdUnterminatedLiteralErrKey", "The quoted text \"~1\" has no closing quote."},
                        {"0x53500kTBCmdUnterminatedParameterErrKey",
                         "The command parameter \"~1\" is not followed by \",\" or \")\"."},
                        {"0x53500kTBCmdNestedTooDeeplyErrKey",
                         "The calls inside the command ~1 are nested more than 256 deep."},
                        {"0x53500kTBCmdStalledErrKey", "The command ~1 gave no result."},
                        {"0x53500kTBCmdComparisonOperatorErrKey",
                         "The command ~1 was given an unknown comparison operator."},
                        {"0x53500kTBDataSourceNotFoundErrKey", "The data source \"~1\" was not found."},
                        {"0x53500kTBRecordTooLargeErrKey",
                         "The record \"~1\" needs ~2, more than the space available."},
                        {"0x53500kTBCmdNotDuringStartupErrKey",
                         "The command ~1 cannot be run while the application starts."},
                        {"0x53500kTBCmdNoHandlerErrKey", "The command ~1 has no handler."},
                        {"0x53500kTBCmdDecimalPlacesErrKey",
                         "\"~1\" decimal places are more than a number can be rounded to (at most 100)."},
                        {"0x53500kTBCmdTableTooLargeErrKey",
                         "The table would take more than ~1 rows or ~2 columns (the settings \"Maximum Table "
                         "Rows\" and \"Maximum Table Columns\")."},
                        {"0x53500kTBCmdOutOfMemoryErrKey",
                         "There is not enough memory to run the commands of the field \"~1\"."},
                    });
    for (ErrorStringTable& table : r.fErrorStringTables) {
        if (table.fID != kTBErrorStringTableRsrcID) continue;
        table.fEntries.push_back({kTBCmdOpenParenthesisErr, "0x53500kTBCmdOpenParenthesisErrKey"});
        table.fEntries.push_back({kTBCmdBadIntegerErr, "0x53500kTBCmdBadIntegerErrKey"});
        table.fEntries.push_back({kTBCmdTooManyParametersErr, "0x53500kTBCmdTooManyParametersErrKey"});
        table.fEntries.push_back({kTBCmdTooFewParametersErr, "0x53500kTBCmdTooFewParametersErrKey"});
        table.fEntries.push_back({kTBCmdUnterminatedLiteralErr, "0x53500kTBCmdUnterminatedLiteralErrKey"});
        table.fEntries.push_back({kTBCmdUnterminatedParameterErr, "0x53500kTBCmdUnterminatedParameterErrKey"});
        table.fEntries.push_back({kTBCmdNestedTooDeeplyErr, "0x53500kTBCmdNestedTooDeeplyErrKey"});
        table.fEntries.push_back({kTBCmdStalledErr, "0x53500kTBCmdStalledErrKey"});
        table.fEntries.push_back({kTBCmdComparisonOperatorErr, "0x53500kTBCmdComparisonOperatorErrKey"});
        table.fEntries.push_back({kTBDataSourceNotFoundErr, "0x53500kTBDataSourceNotFoundErrKey"});
        table.fEntries.push_back({kTBRecordTooLargeErr, "0x53500kTBRecordTooLargeErrKey"});
        table.fEntries.push_back({kTBCmdNotDuringStartupErr, "0x53500kTBCmdNotDuringStartupErrKey"});
        table.fEntries.push_back({kTBCmdNoHandlerErr, "0x53500kTBCmdNoHandlerErrKey"});
        table.fEntries.push_back({kTBCmdDecimalPlacesErr, "0x53500kTBCmdDecimalPlacesErrKey"});
        table.fEntries.push_back({kTBCmdTableTooLargeErr, "0x53500kTBCmdTableTooLargeErrKey"});
        table.fEntries.push_back({kTBCmdOutOfMemoryErr, "0x53500kTBCmdOutOfMemoryErrKey"});
    }
}

}  // namespace

TB_RESOURCE_PART(AddFieldCommandsResources)
