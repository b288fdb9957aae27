#pragma once
// The conditional text of story ranges, on the utility boss: the "@@if", "@@else" and
// "@@endif" blocks evaluated for a product or group wrapper, then the Lua code written into
// the range. For the subsystems that place text into cells and frames without the command
// language's own classes.

#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBProductGroupWrapper;
class ITextModel;

class ITBLogicUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBLOGICUTILS;

    // Evaluates the blocks of the `length` characters from `start` for `wrapper`, then runs
    // their Lua code with `luaWrapper` (either may be nil): 0, or the code of the first error,
    // whose text for the user goes into `userError`; the story keeps what the evaluation
    // changed before the failing step. Parse exceptions of malformed command structures pass
    // through to the caller.
    virtual int32 ProcessLogic(ITBProductGroupWrapper* wrapper, ITextModel* story, int32 start, int32 length,
                               ITBProductGroupWrapper* luaWrapper, PMString& userError) const = 0;
};
