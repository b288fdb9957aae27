#pragma once
// The Lua runs that the subsystems below the Lua integration need beyond the utility
// service's Lua entry points (ITBUtils), on the utility boss: a command run in a product or
// group wrapper's context, the Lua text processor over a story range, and the compare
// function through which table sorts call a script's compare function.

#include "ITBUtils.h"
#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

#include <string>

class ITBField;
class ITBHTMLTable;
class ITBLUAExecutionContext;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class ITextModel;

class ITBLUARuns : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBLUARUNS;

    using Variables = ITBUtils::Variables;
    using Availability = ITBUtils::Availability;
    // Whether `a` sorts before `b` by the global function `name` of the script running on
    // this thread. Throws TBError (code 1) when there is no such run or function, when the
    // function fails or answers no boolean (TBLUACommandProcessor::LUA_COMPAREPROC).
    using ScriptCompare = bool16 (*)(const std::string& name, const PMString& a, const PMString& b);

    // Runs `command` with `variables` as globals for `project`, `record`, `field` and
    // `context` (each nil accepted), as the utility service's Lua entry points do. 1 on
    // success with `result` (nil accepted) as below; 0 with the error message.
    virtual int16 RunCommand(const PMString& command, Variables& variables, ITBProject* project, ITBRecord* record,
                             ITBField* field, ITBLUAExecutionContext* context, PMString* result,
                             Availability availability) const = 0;

    // As RunCommand, for the table the script made: the console its print calls wrote when
    // there is one, else the table it presented, with one reference for the caller; nil when
    // it made neither. A failed run answers nil with the error message in `error` (nil
    // accepted).
    virtual ITBHTMLTable* QueryTable(const PMString& command, Variables& variables, ITBProject* project,
                                     ITBRecord* record, ITBField* field, PMString* error,
                                     Availability availability) const = 0;

    // Runs `command` with `variables` as globals, `wrapper` (borrowed; nil accepted) as the
    // run's context wrapper, the one its FORMATTINGRULE objects place rules for, and
    // `project` as its project. 1 on success, with `result` (nil accepted) holding the last
    // value the command returned when it is a string or a number; 0 with the error message.
    virtual int16 RunCommandInWrapperContext(const PMString& command, Variables& variables,
                                             ITBProductGroupWrapper* wrapper, ITBProject* project, PMString* result,
                                             Availability availability) const = 0;

    // The Lua text processor over the `length` characters from `start` of `story`, for the
    // record of `wrapper` (nil accepted): every block between the start and end markers is
    // replaced by what its code returns. `delta` becomes the range's new length minus its
    // old one and `processed` tells whether a block was found. 0 on success; otherwise
    // nonzero with `error` saying why, and the story as it was before the call.
    virtual int32 ProcessText(ITBProductGroupWrapper* wrapper, ITextModel* story, int32 start, int32 length,
                              int32 flags, int32& delta, PMString& error, int16& processed) const = 0;
    // Runs `script` once for the story range with `variables` as its globals, read back
    // afterwards (text and numbers): 0. A script that fails raises TBError (code 1) with the
    // script's message, which `error` receives too.
    virtual int32 ProcessLUA(ITBProductGroupWrapper* wrapper, ITextModel* story, int32 start, int32 length, int32 flags,
                             const PMString& script, PMString& error, Variables& variables) const = 0;

    // Asked once per sort: a sort calls it for every pair.
    virtual ScriptCompare GetScriptCompare() const = 0;
};
