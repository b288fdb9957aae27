// The logic service (see ITBLogicUtils) over the logic parser.

#include "ITBLogicUtils.h"
#include "TBID.h"
#include "TBLogicParser.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class TBLogicUtils : public CPMUnknown<ITBLogicUtils> {
public:
    explicit TBLogicUtils(IPMUnknown* boss) : CPMUnknown<ITBLogicUtils>(boss) {}

    int32 ProcessLogic(ITBProductGroupWrapper* wrapper, ITextModel* story, int32 start, int32 length,
                       ITBProductGroupWrapper* luaWrapper, PMString& userError) const override
    {
        TBLogicParser logic(wrapper, story, start, length, luaWrapper);
        if (const int32 error = logic.Parse(); error != 0) {
            userError = logic.GetUserError();
            return error;
        }
        // A parser that has parsed stands at the end of its range, and its Lua step would see
        // nothing: the code of the branches kept runs through a parser of the range as it is now.
        TBLogicParser lua(wrapper, story, start, logic.GetLength(), luaWrapper);
        int16 processed = kFalse;
        if (const int32 error = lua.ParseLUA(processed); error != 0) {
            userError = lua.GetUserError();
            return error;
        }
        return 0;
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBLogicUtils, kTBLogicUtilsImpl)
