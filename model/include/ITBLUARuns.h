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
class ITBFieldDefinitionList;
class ITBHTMLTable;
class ITBLUAExecutionContext;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class ITBRecordList;
class ITextModel;
struct lua_State;

class ITBLUARuns : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBLUARUNS;

    using Variables = ITBUtils::Variables;
    using Availability = ITBUtils::Availability;
    // Whether `a` sorts before `b` by the global function `name` of the script running on
    // this thread. Throws TBError (code 1) when there is no such run or function, when the
    // function fails or answers no boolean (TBLUACommandProcessor::LUA_COMPAREPROC).
    using ScriptCompare = bool16 (*)(const std::string& name, const PMString& a, const PMString& b);

    // What a run may reach of the system. The user's own scripts get the whole standard
    // library. A script that came with a document, a template, a rule set or a settings file,
    // or with data, reaches no files, processes, network or loaded code, as the Lua text
    // processor's runs, and none of the object methods that write files, open programs, reach
    // the network or change a data source's settings; it is confined: stopped after a number
    // of instructions and held to a memory cap, with an error the caller shows.
    enum Access : int32 { kWithoutSystemAccess = 0, kSystemAccess = 1 };

    // Runs `command` with `variables` as globals for `project`, `record`, `field` and
    // `context` (each nil accepted), as the utility service's Lua entry points do, with the
    // `access` given (the user's own scripts' when left out). 1 on success with `result` (nil
    // accepted) as below; 0 with the error message.
    virtual int16 RunCommand(const PMString& command, Variables& variables, ITBProject* project, ITBRecord* record,
                             ITBField* field, ITBLUAExecutionContext* context, PMString* result,
                             Availability availability, Access access = kSystemAccess) const = 0;

    // As RunCommand, for the table the script made: the console its print calls wrote when
    // there is one, else the table it presented, with one reference for the caller; nil when
    // it made neither. A failed run answers nil with the error message in `error` (nil
    // accepted).
    virtual ITBHTMLTable* QueryTable(const PMString& command, Variables& variables, ITBProject* project,
                                     ITBRecord* record, ITBField* field, PMString* error,
                                     Availability availability, Access access = kSystemAccess) const = 0;

    // Runs `command` with `variables` as globals, `wrapper` (borrowed; nil accepted) as the
    // run's context wrapper, the one its FORMATTINGRULE objects place rules for, its first
    // record (and that record's first field) as the run's record, and `project` as its
    // project, with the `access` given. 1 on success, with `result` (nil
    // accepted) holding the last value the command returned when it is a string or a number;
    // 0 with the error message.
    virtual int16 RunCommandInWrapperContext(const PMString& command, Variables& variables,
                                             ITBProductGroupWrapper* wrapper, ITBProject* project, PMString* result,
                                             Availability availability, Access access) const = 0;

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

    // Runs `command` for the first record of `wrapper` (nil accepted): its project, record
    // and first field, with that record's wrapper as the run's context wrapper. Without one
    // the run has no context. As RunCommand otherwise, with the `access` given.
    virtual int16 RunCommandForWrapper(const PMString& command, Variables& variables, ITBProductGroupWrapper* wrapper,
                                       PMString* result, Availability availability,
                                       Access access = kSystemAccess) const = 0;
    // Runs `command`, which must return a RECORDSET: its records are copied into `records`
    // and its field definitions into `definitions` (each nil accepted). 0 with "Unexpected
    // return from Script was NULL" for nil, "Unexpected return from Script, expected new
    // RECORDSET but was NULL" for anything else or nothing, or the run's error. The run's
    // state is closed on every path.
    virtual int16 RunCommandForRecords(const PMString& command, Variables& variables, ITBRecordList* records,
                                       ITBFieldDefinitionList* definitions, PMString* result,
                                       Availability availability) const = 0;
    // As QueryTable without project, record and field, except that a failed run still
    // answers the table it made (one reference for the caller) with the error in `error`.
    virtual ITBHTMLTable* QueryTableBasic(const PMString& command, Variables& variables, PMString* error,
                                          Availability availability) const = 0;
    // Calls the function held by the registry reference `reference` (when above 0) or else
    // the global `name` in `state`, with `variables` as arguments (or, with `asGlobals`, as
    // globals) and `tableEntries` (nil accepted) written into the table of a table-reference
    // variable first; dotted names make sub-tables. 1 with `variables` replaced by what the
    // one result gives ("boolean", "string", "integer", "number", or one text per entry of a
    // table); 0 with `error` saying which function failed and why. The state stays open.
    virtual int16 RunMethod(lua_State* state, PMString& name, int reference, Variables& variables, PMString& error,
                            Variables* tableEntries, int16 asGlobals) const = 0;
    // Runs `command` in a state of its own, then its function `name` without arguments: 1
    // with the result variables as one text ("{ 'string': '7' , ... }", empty for none); 0
    // with the error. The state is closed on every path.
    virtual int16 ExecuteMethod(const PMString& command, const PMString& name, std::string& resultText,
                                PMString& error) const = 0;
    // Lets `command` rewrite `records` and their `definitions` through a table: 1 when it
    // ran; 0 with its error in `result` and both lists as they were when it failed.
    virtual int16 PreprocessRecords(const PMString& command, ITBFieldDefinitionList* definitions,
                                    ITBRecordList* records, PMString& result, Availability availability) const = 0;

    // The reference of the Lua commands, "LUADOC.HTML" with its stylesheet "ldoc.css", written
    // into the workspace's reports folder and opened in the browser. False when there is no
    // workspace or a file could not be written; a page written before stays as it was.
    virtual bool16 ReportLUA() const = 0;
    // Unpacks the documentation of the host-scripting interface into the folder "Tabrova
    // Zodi Scripting Documentation" of the workspace's project home when it does not hold
    // this package yet (its "cdts.txt" names the package). True with `indexPath` the site's
    // index.html; false, with it empty, when the package could not be written (an alert says
    // which file).
    virtual bool16 ExpandScriptDocumentation(PMString& indexPath) const = 0;
};
