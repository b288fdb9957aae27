#pragma once
// Tells the activity service, where one is installed, that an activity runs for the life of
// the scope: begun on entry, ended on every exit.

#include "ITBActivityUtils.h"

#include "objectmodel/Utils.h"

class TBActivityScope {
public:
    explicit TBActivityScope(int32 code) : fCode(code)
    {
        Utils<ITBActivityUtils> activity;
        if (!activity) return;
        activity->BeginActivity(fCode);
        fBegun = true;
    }
    ~TBActivityScope()
    {
        if (!fBegun) return;
        Utils<ITBActivityUtils> activity;
        if (activity) activity->EndActivity(fCode);
    }
    TBActivityScope(const TBActivityScope&) = delete;
    TBActivityScope& operator=(const TBActivityScope&) = delete;

private:
    int32 fCode;
    bool fBegun = false;
};
