#pragma once
// What the cell, column and row options dialogs share: opening one for the panel that asked,
// radio groups shown by value or as mixed and read back, and their OK's one undo step.

#include "base/BaseTypes.h"
#include "base/PMString.h"

#include <initializer_list>

class IAbortableCmdSeq;
class IPMUnknown;
class ITBProject;
class ITBTableAttrSuite;
class ITBUIUtils;

class TBUITableAttributesDialogs {
public:
    // The dialog of `resource`, handed the view of the panel holding `widget`, opened modally
    // and waited for; `menuUtils` is the action component's boss.
    static void Open(int32 resource, IPMUnknown* menuUtils, IPMUnknown* widget);
    static ITBTableAttrSuite* QuerySuite();

    // The button of `value` (by position in `group`) selected, the others unselected; -1 sets
    // every button mixed; a value outside the group leaves all unselected.
    static void ShowRadioValue(ITBUIUtils* utils, std::initializer_list<uint32> group, int32 value);
    // The position of the first selected button, -1 when none is (mixed or all unselected).
    static int32 SelectedRadio(const ITBUIUtils* utils, std::initializer_list<uint32> group);

    // The project's field names (sorted) appended to `list`; a failure to list them is told.
    // False without the project's field list.
    static bool16 AddFieldNames(ITBUIUtils* utils, uint32 list, ITBProject* project);

    // One named undo step for an OK's suite calls: a call that fails takes back the calls
    // before it.
    class Step {
    public:
        explicit Step(const char* nameKey);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        // False once a call failed: the calls after it are not made.
        bool16 Ok() const { return fFailed ? kFalse : kTrue; }
        bool16 Check(ErrorCode result);

    private:
        IAbortableCmdSeq* fSequence = nullptr;
        bool fFailed = false;
    };
};
