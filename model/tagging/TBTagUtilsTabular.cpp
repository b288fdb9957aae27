// The tabular cell a field or tagged frame of a tabular field shows: the two identifiers of
// its computed-field command TABLESTR('field ID','record ID').

#include "TBTagUtils.h"

#include "ITBUtils.h"
#include "TBTabularData.h"

#include "objectmodel/Utils.h"

namespace {

// `second` receives the second identifier of the command, `first` the first.
bool16 SplitCommand(const PMString& command, PMString& second, PMString& first)
{
    return TBTabularData::_GetComputedFieldCommandIDs(command, first, second);
}

}  // namespace

bool16 TBTagUtils::GetTabularFieldChildIDs(ITextModel* story, int32 position, PMString& second, PMString& first)
{
    Utils<ITBUtils> utils;
    PMString command;
    if (!story || !utils || !utils->GetComputedContent(story, position, command) || command.IsEmpty()) return kFalse;
    return SplitCommand(command, second, first);
}

bool16 TBTagUtils::GetTabularFieldChildIDs(const UIDRef& item, PMString& second, PMString& first)
{
    Utils<ITBUtils> utils;
    PMString command;
    if (!utils || !utils->GetComputedFieldCommand(item, command)) return kFalse;
    return SplitCommand(command, second, first);
}
