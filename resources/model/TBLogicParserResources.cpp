// The messages of the logic parser: each error's text goes into "^1" of the frame message.

#include "TBResourceParts.h"

namespace {

void AddLogicParserResources(PlugInResources& r)
{
    AddTBStrings(r, {
                        {"0x53500kTBLogicErrorKey", "The conditional text could not be evaluated: ^1"},
                        {"0x53500kTBLogicErrorInvalidNumberOfTokensKey",
                         "an @@if line needs a field or quoted text, an operator and a value."},
                        {"0x53500kTBLogicErrorUnterminatedFieldNameKey", "a field name has no closing \"}\"."},
                        {"0x53500kTBLogicErrorUnterminatedStringKey", "a quoted text has no closing quote."},
                        {"0x53500kTBLogicErrorUnknownOperatorKey",
                         "the operator is not one of =, <>, >, >=, <, <=, CONTAINS and DOESNOTCONTAIN."},
                        {"0x53500kTBLogicErrorInvalidNumericConstantKey", "a value without quotes is not a number."},
                        {"0x53500kTBLogicErrorTypeMismatchErrorKey", "a number is compared with a text."},
                        {"0x53500kTBLogicErrorDeleteCommandFailedKey", "text could not be deleted."},
                        {"0x53500kTBLogicErrorNoMoreCommandLinesKey", "a command line could not be read."},
                        {"0x53500kTBLogicErrorIfWithoutEndIfKey", "an @@if has no @@endif."},
                        {"0x53500kTBLogicErrorTooManyElsesKey", "an @@if has too many @@else lines."},
                        {"0x53500kTBLogicErrorElseWithoutMatchingIfKey", "an @@else stands outside an @@if block."},
                        {"0x53500kTBLogicErrorEndIfNoIfKey", "an @@endif stands outside an @@if block."},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddLogicParserResources)
