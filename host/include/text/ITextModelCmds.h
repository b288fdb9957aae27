#pragma once
// The story's command factory. Each answer is a command with one reference for the
// caller, to be processed with CmdUtils::ProcessCommand; null when the arguments cannot
// make a command. Positions are checked when the command runs: a range outside the
// story, or one that would remove the final paragraph mark, fails the command.

#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

#include <boost/shared_ptr.hpp>

class AttributeBossList;
class ICommand;

class ITextModelCmds : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTMODELCMDS;

    // Inserts `text` at `position` (0 to TotalLength - 1); the new text takes the
    // attributes of the character before it (at 0: of the first character).
    virtual ICommand* InsertCmd(int32 position, const boost::shared_ptr<WideString>& text) = 0;
    // Deletes [start, start + length); the final paragraph mark cannot be deleted.
    virtual ICommand* DeleteCmd(int32 start, int32 length) = 0;
    // Applies the attributes of `list` to [start, start + length) of strand `strand`
    // (kCharAttrStrandBoss): each replaces the local override of its class.
    virtual ICommand* ApplyCmd(int32 start, int32 length, const boost::shared_ptr<AttributeBossList>& list,
                               ClassID strand) = 0;
};
