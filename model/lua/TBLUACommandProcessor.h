#pragma once
// The Lua command processor: one per run. It makes a Lua state, hands the caller's named
// values in as globals, runs the command text and gives back the result text and the
// values the script changed. The run's context (project, record, field, execution
// context) is stored for the script objects that work on it.

#include "ITBXPathUtils.h"
#include "TBLUARunValues.h"
#include "TBRefCountedList.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <string>

class IDataBase;
class IDFile;
class ITBField;
class ITBFieldDefinition;
class ITBFieldDefinitionList;
class ITBHTMLTable;
class ITBProductGroupWrapper;
class ITBProductStyle;
class ITBLUAExecutionContext;
class ITBProject;
class ITBRecord;
class ITBRecordList;
class TBLUARECORDSET;
struct lua_State;
class TBCustomReportAttribute;

class TBLUACommandProcessor : public TBLUARunValues {
public:
    // Which of Lua's own libraries a state gets, and which object methods. Scripts the user
    // keeps (menus, events, files, providers) get them all, and so do those of a data source's
    // field settings (field programs, table scripts, Lua custom fields), which run confined
    // besides (SetConfined). Lua that comes with data or documents (labels, document scripts,
    // settings files) gets none that reach outside the state: no io, debug, package, require,
    // dofile, loadfile, binary chunks or sockets, of os only time, date, clock and difftime,
    // and none of the methods that write files, open programs, reach the network or change a
    // data source's settings. The blocks of a story's text get that, and none of the methods
    // that change the document or the data besides (TBLUARefusedMethods).
    enum eLibraryProfile : int32 { kFullLibraries = 0, kTextContentLibraries = 1, kTextBlockLibraries = 2 };

    // The availability bits of the script object types, in the order they are registered.
    static constexpr int32 kFieldBit = 0x2;
    static constexpr int32 kRecordBit = 0x4;
    static constexpr int32 kSelectionBit = 0x8;
    static constexpr int32 kTextBit = 0x10;
    static constexpr int32 kFrameBit = 0x20;
    static constexpr int32 kTableBit = 0x40;
    static constexpr int32 kCellBit = 0x80;
    static constexpr int32 kDataSourceBit = 0x100;
    static constexpr int32 kContentBit = 0x200;
    static constexpr int32 kXMLBit = 0x400;
    static constexpr int32 kRecordSetBit = 0x800;
    static constexpr int32 kDocumentBit = 0x1000;
    static constexpr int32 kSocketsBit = 0x2000;
    static constexpr int32 kLinkBit = 0x4000;
    static constexpr int32 kProgressBarBit = 0x8000;
    static constexpr int32 kJSONBit = 0x10000;
    static constexpr int32 kFormattingRuleBit = 0x20000;
    static constexpr int32 kDialogBit = 0x40000;
    static constexpr int32 kHTTPBit = 0x80000;
    static constexpr int32 kMenuBit = 0x100000;
    static constexpr int32 kVersionsBit = 0x400000;
    static constexpr int32 kSetFieldContentBit = 0x800000;

    explicit TBLUACommandProcessor(eCommandAvailability availability);
    ~TBLUACommandProcessor();
    TBLUACommandProcessor(const TBLUACommandProcessor&) = delete;
    TBLUACommandProcessor& operator=(const TBLUACommandProcessor&) = delete;
    // Writes and shows the reference of the Lua commands, through the utility service.
    static void ReportCommands();

    void SetProject(ITBProject* project) { fProject = project; }
    void SetRecord(ITBRecord* record) { fRecord = record; }
    void SetField(ITBField* field) { fField = field; }
    void SetExecutionContext(ITBLUAExecutionContext* context) { fContext = context; }
    // The Lua text processor whose blocks the run executes (borrowed), or nil.
    void SetTextProcessor(class TBLUATextProcessor* processor) { fTextProcessor = processor; }
    // The text processor of the run of the state, or nil.
    static class TBLUATextProcessor* Get_TBLUATextProcessor(lua_State* state);
    // The product or group the run works on; the processor holds a reference to it.
    void AddToContext(ITBProductGroupWrapper* wrapper);
    ITBProductGroupWrapper* GetContextWrapper() const { return fWrapper; }
    void SetLibraryProfile(eLibraryProfile profile) { fProfile = profile; }
    eLibraryProfile GetLibraryProfile() const { return fProfile; }
    // Confines the run to code that comes as text with the data: it loads text chunks only
    // (the command and `load` alike; no `string.dump`, no debug library), is stopped after a
    // number of instructions and gets a cap on memory (TBLUARunLimits). Either limit fails the
    // run with the script error "<chunk>:<line>: ..." of the line it reached. With an
    // execution context the runs share a confined state of the context's.
    void SetConfined(bool16 confined) { fConfined = confined; }
    bool16 IsConfined() const { return fConfined; }
    ITBProject* GetProject() const { return fProject; }
    ITBRecord* GetRecord() const { return fRecord; }
    ITBField* GetField() const { return fField; }
    eCommandAvailability GetAvailability() const { return fAvailability; }
    bool16 Offers(int32 bit) const { return (static_cast<int32>(fAvailability) & bit) != 0; }
    ITBLUAExecutionContext* GetExecutionContext() const { return fContext; }

    // Set by scripts that produce placeholder content; callers clear it before a run.
    void SetPlaceholderFlag(bool16 flag) { fPlaceholder = flag; }
    bool16 GetPlaceholderFlag() const { return fPlaceholder; }
    // The data sources other than the run's own that the script read (exact names, once each).
    void RegisterExternalDataSource(const PMString& name);
    const K2Vector<PMString>& GetExternalDataSources() const { return fExternalDataSources; }
    // The table `print` writes to, made on first use; dropped when the script presents a
    // result table. The processor holds one reference to each.
    ITBHTMLTable* GetConsole();
    ITBHTMLTable* PeekConsole() const { return fConsole; }
    void SetResultTable(ITBHTMLTable* table);
    ITBHTMLTable* GetResultTable() const { return fResultTable; }

    // A state with Lua's libraries of the processor's profile, the module path and the
    // `tbrequire` loader, the object types of the availability, the global functions and
    // `__this__` naming this processor. Nil when Lua could not make it. The caller closes it
    // (luaClose), and keeps the processor alive as long as the state.
    lua_State* New_lua_State(bool16 addRequireFolder);
    static void luaClose(lua_State* state);
    // The processor named by the state's `__this__`, or nil.
    static TBLUACommandProcessor* Get_this(lua_State* state);
    // Appends "<folder>/?.lua" to the state's module path.
    static void AppendRequirePath(lua_State* state, const IDFile& folder);
    void AddProjectScriptsPath(lua_State* state) const;
    void AddWorkspaceScriptsPath(lua_State* state) const;
    // The process-wide settings "EnableSockets" and "UseThreads" of the scope "Tabrova",
    // read by the first processor of the process.
    static bool16 WantsSockets() { return fWantSockets; }
    static bool16 WantsThreads() { return fWantThreads; }
    // Tests only: the settings are read again by the next processor made.
    static void ForgetSettings() { fSocketsOrNot = kFalse; }

    // Runs `command` with `variables` as globals: in a new state, or with an execution context
    // in a thread of the context's state (setting "UseThreads"), its compiled chunk kept by
    // the context. The text's encrypted sections are decrypted and its typographic quotes
    // straightened first. Success (1): `result` (may be nil) gets the last value the command
    // returned when it is a string or a number, and the text, number and record-set
    // variables are read back. Failure (0): `result` gets the error rewritten by
    // PrettyUpError; the variables keep their values. The flag changes nothing.
    int16 RunCommand(const PMString& command, K2Vector<Variable>& variables, PMString* result, bool16 flag = kFalse);
    // As RunCommand in a new state that stays open as the run's state (GetCurrentState) for
    // the caller, which calls into it later and closes it.
    int16 RunCommandNoClose(const PMString& command, K2Vector<Variable>& variables, PMString* result);
    // Closes the state RunCommandNoClose left open, and makes the run that was in progress
    // before it the current one again. Nothing when no state is open; the destructor calls it.
    void CloseKeptState();
    // Keeps the state RunCommandNoClose left open for later calls, but makes the run that was
    // in progress before it the current one again (a menu file's state lives on after its
    // load, other runs come and go).
    void SetAsideKeptState();
    lua_State* GetKeptState() const { return fKeptState; }
    // The menu items MENU.add registers with while a menu file runs (borrowed); nil for runs
    // that are no menu file's.
    void SetLuaActions(class ITBLuaActions* actions) { fLuaActions = actions; }
    class ITBLuaActions* GetLuaActions() const { return fLuaActions; }
    static void RegisterMENU(lua_State* state);
    // How many values the command of the state RunCommandNoClose left open returned.
    int KeptResultCount() const { return fKeptResults; }
    // Sets each variable of an object kind (a TABLE, FRAME, RECORDSET, ...) as the global of
    // its name in `state`, for this processor's context: a Lua status, the message on the
    // stack when it is not 0.
    int AddObjectVariables(lua_State* state, K2Vector<Variable>& objects) const { return AddVariables(state, objects); }
    // What a Lua error value says, as text (false when it is no string or number).
    static bool ErrorText(lua_State* state, int index, PMString& text);
    // Lets `command` rewrite the records and their definitions through the table "table":
    // row 0 the definitions' names (header cells), then one row per record of its fields' raw
    // contents. Afterwards each column is a definition named by its row-0 text and each
    // further row a record. A failing script changes nothing: false with its error in
    // `result`.
    bool16 ProcessRecords(const PMString& command, ITBFieldDefinitionList* definitions, ITBRecordList* records,
                          PMString& result);
    // Runs `command`, which selects records and returns them as a RECORDSET, with `context`
    // (nil accepted) as the run's context wrapper: true with `selection` a new top-level group
    // (the caller's) of one selected product per record, in record order; false with `error`
    // set and `selection` nil when the script fails or returns no RECORDSET.
    bool16 RunDataSelectionCommand(const PMString& command, PMString& error, ITBProductGroupWrapper* context,
                                   ITBProductGroupWrapper** selection);
    // Sets the global "datasource" of the state to a DATASOURCE over `project`.
    static void SetGlobalDataSource(lua_State* state, ITBProject* project);
    // Runs a script file's text as it is, in a thread of `parent` or (nil) a new state. A
    // `path` names the chunk, so that errors the script catches itself name its file.
    int16 RunStandAloneScript(lua_State* parent, const PMString& script, K2Vector<Variable>& variables,
                              PMString* result, const std::string& path = {});
    // False, `result` untouched, when the file cannot be read. UTF-16 with either byte-order
    // mark, UTF-8 (a mark dropped) and otherwise ISO 8859-1.
    int16 RunStandAloneScript(lua_State* parent, const IDFile& file, K2Vector<Variable>& variables, PMString* result);
    static PMString DecodeScriptBytes(const std::string& bytes);
    // "[string \"<excerpt>\"]:<line>: <message>" becomes "<line>: <message>", two line feeds and
    // the excerpt; snip calls become "...".
    static void PrettyUpError(PMString& message);
    // The first block between `startMarker` and the first `endMarker` after it.
    static bool FindBlockBounds(const PMString& text, const std::u16string& startMarker,
                                const std::u16string& endMarker, int& start, int& end);
    // Replaces every block by what its code returns in the run's state (its error message
    // when it fails, nothing when it returns neither a string nor a number).
    bool16 ProcessSubCommmandBlocks(PMString& text);
    // Runs a host script file with the host's runner for it: the runner's error code, 1 when
    // no runner takes the file.
    static int32 RunJSXScript(const PMString& path, bool16 flag);
    static lua_State* GetCurrentState() { return fL; }
    // Takes the RECORDSET a script left on top of the run's state (RunCommandNoClose): its
    // records are copied into `records` and its field definitions into `definitions` (each
    // may be nil). False with `error` (may be nil) set when the top value is nil or no
    // RECORDSET.
    static bool16 GetRecordsAndDefinitionsList(ITBRecordList* records, ITBFieldDefinitionList* definitions,
                                               PMString* error);

    // The processor of the run in progress (for functions that need its context), or nil.
    static TBLUACommandProcessor* GetCurrent() { return fCurrent; }

    // Whether `a` sorts before `b` by the script's global function `name`, called in the state
    // of the run in progress on this thread with both texts as UTF-8 strings; that state's
    // stack is left as it was found. Throws TBError (code 1): "callback <name> not found" when
    // no run is in progress or the global is no function, the function's own error message or
    // "callback <name> failed (err = <status>)" when it fails, "callback <name> should return
    // true or false". It is called from inside table sorts, whose C++ frames a Lua error's long
    // jump would skip: the object method that started the sort raises it in the script.
    static bool16 LUA_COMPAREPROC(const std::string& name, const PMString& a, const PMString& b);

    // Pushes a RECORDSET of its own list holding the records of `records` (none when nil) and
    // the definitions `definitions` (referenced; nil for none), bound to `project` when one is
    // given. Answers the number of values pushed.
    static int32 l_RECORDSET_constructor(lua_State* state, ITBProject* project, ITBRecordList* records,
                                         ITBFieldDefinitionList* definitions);
    // As above over the records of `records`, without field definitions.
    static int32 l_RECORDSET_constructor(lua_State* state, ITBProject* project,
                                         const TBRefCountedList<ITBRecord>& records);
    // Pushes a RECORD over the record, bound to `project` (nil allowed).
    static int32 push_RECORD(lua_State* state, ITBProject* project, ITBRecord* record);
    // Sets the field of a record that belongs to no data source from the value at `index`: a
    // text or number as its content, a TABLE as its tabular data (a plain field is replaced in
    // the record by a data field that can keep it). The field that holds the value now.
    static ITBField* l_FIELD_setcontent_helper(ITBRecord* record, ITBField* field, lua_State* state, int32 index);
    // The data of the TABLE at `index`; Lua's type error for anything else.
    static class TBLUAData* l_CheckTABLE(lua_State* state, int32 index);
    // Pushes an XML object over the UTF-8 text, parsed by the XML module's XPath utilities:
    // raises "xml data provider not available" without the module, "error parsing xml - ..."
    // for text that is no XML.
    static int32 l_XML_constructor(lua_State* state, const char* bytes, size_t length);
    // The CONTENT at `index`; Lua's type error for anything else. Raises as Fail does.
    static class TBLUACONTENT* l_CheckCONTENT(lua_State* state, int32 index);
    // Pushes an XMLNODE over the node (nil allowed) of the utilities; a reference held on both.
    static int32 l_XMLNODE_constructor(lua_State* state, ITBXPathUtils* utilities, ITBXPathUtils::INodeWrapper* node);
    // Pushes a FIELD over the field of the record, bound to `project` (nil allowed).
    static int32 push_FIELD(lua_State* state, ITBProject* project, ITBRecord* record, ITBField* field);
    // A field definition (one reference for the caller) from the table on top of the stack:
    // its keys are the attribute names of a definition's XML element, with "tabularxsl" and
    // "tabularlua" its two child elements; what it leaves out keeps its default. `index` is
    // not used. Raises "invalid string" for a key or value that is no text.
    static ITBFieldDefinition* NewFieldDefintion(lua_State* state, int32 index);
    // A record (one reference for the caller) with one field per definition, filled from the
    // table that lua_next(state, index) walks (-2 for the table on top before the call): a
    // definition takes the value named after it, else the value at its 1-based position, else
    // stays empty. Booleans become "true"/"false", other non-texts "<type> not allowed here";
    // a key that is neither a string nor an integer raises "unexpected index type provided".
    // The record's key is not built.
    static ITBRecord* NewRecord(ITBFieldDefinitionList* definitions, lua_State* state, int32 index);
    // Pushes a TABLE over `table` (a new empty one when nil; one reference taken), with the
    // project, record, field and tabular data of `context` when given. Nil and nothing pushed
    // without a processor in the state.
    static ITBHTMLTable* Push_TBHTMLTable(lua_State* state, ITBHTMLTable* table, const class TBLUAData* context);
    // A measurement at `index`: a number as points, a text in the workspace's horizontal unit
    // or any of the host's units. False, `points` untouched, when no unit reads the text;
    // raises "invalid string" for a value that is neither.
    static bool Get_UOM2(lua_State* state, int index, PMReal& points);
    // As Get_UOM2 with the units of the document of `database` (the workspace's when nil), its
    // horizontal or vertical unit first.
    static bool Get_UOM(lua_State* state, IDataBase* database, int index, bool16 horizontal, PMReal& points);
    // As Get_UOM2, a text converted once per execution context; raises "cannot convert <text>
    // to points" when no unit reads it.
    static PMReal GetCachedParamPoints(lua_State* state, int index);
    // Pushes a FRAME naming the page item.
    static void PushFrame(lua_State* state, const UIDRef& item);
    // A FRAME for the page item, its coordinates from its page; always pushes one value.
    static void l_FRAME_constructor(lua_State* state, const UIDRef& item);
    // A FRAME of a formatting rule's run: coordinates from `origin` (pasteboard), the rule's
    // item as its container.
    static void l_FRAME_constructor(lua_State* state, const UIDRef& item, const PMPoint& origin,
                                    const UIDRef& container);
    // The data of the FRAME at `index`; the standard type error for any other value.
    static class TBLUAFRAMEData* l_CheckFRAME(lua_State* state, int32 index);
    // As l_CheckFRAME, true when the FRAME holds data.
    static bool16 l_IsFRAME(lua_State* state, int32 index);
    static void RegisterFRAME(lua_State* state);
    // The data of the FIELD, RECORD or DATASOURCE at `index` (tested in that order, never
    // raising), with `typeName` set to its metatable's name; nil, `typeName` unchanged, for
    // any other value.
    static class TBLUAData* luaL_check_tbobjectdata(lua_State* state, int index, std::string& typeName);
    // Pushes a DATASOURCE over the project (one reference taken; nil allowed).
    static int32 l_DATASOURCE_constructor(lua_State* state, ITBProject* project);
    // Pushes a DATASOURCE that owns `data`.
    static int32 l_DATASOURCE_constructor(lua_State* state, class TBLUAData* data);
    static class TBLUAData* l_CheckDATASOURCE(lua_State* state, int32 index);
    // Pushes a RECORDSET object that owns `set`.
    static void PushRecordSetObject(lua_State* state, TBLUARECORDSET* set);
    // Pushes a LINK (metatable "Tabrova LINK") holding its own copy of the attribute.
    static int32 l_LINK_constructor(lua_State* state, const TBCustomReportAttribute* link);
    // Push a DOCUMENT or SELECTION; false, nothing pushed, when the run does not offer the type.
    static bool16 PushDocument(lua_State* state, const UIDRef& document);
    static bool16 PushSelection(lua_State* state, ITBProductGroupWrapper* wrapper);
    // The data of the DOCUMENT at `index` (its document member); Lua's type error for
    // anything else.
    static class TBLUAData* l_CheckDOCUMENT(lua_State* state, int32 index);
    // The wrapper of the SELECTION at `index`; nil when the value is none or holds none.
    static ITBProductGroupWrapper* l_CheckSELECTION(lua_State* state, int32 index);
    // The record set of the RECORDSET at `index`, or nil when the value is none.
    static TBLUARECORDSET* l_CheckRECORDSET(lua_State* state, int32 index);
    // Pushes a FORMATTINGRULE (metatable "Tabrova FORMATTINGRULE") over the placed rule item.
    static int32 l_FORMATTINGRULE_constructor(lua_State* state, const UIDRef& item, ITBProductStyle* style);
    // The object of the FORMATTINGRULE at `index` (the standard type error for another value);
    // nil for an empty userdata.
    static class TBLUAFORMATTINGRULE* l_CheckFORMATTINGRULE(lua_State* state, int32 index);

    // Pushes a DIALOG over its own copy of `data` (widgets and rows deep-copied, no change
    // requests): what a dialog's callbacks are handed. The copy lets go of none of the
    // references it copied.
    static int32 push_DIALOG(lua_State* state, class IGenericDlgData* data);
    // The object of the DIALOG at `index`: an argument error for anything else, "invalid
    // dialog" for a DIALOG whose object is gone.
    static class TBLUADIALOG* l_CheckDIALOG(lua_State* state, int index);
    // The string identifier at `index`, lower-cased; an argument error at `position` for a
    // value that is no string or an empty one. Inside a guarded handler only.
    static std::string l_DIALOG_get_id(lua_State* state, int index, int position);
    // The size a dialog gets whose width or height is not given: from the widgets' extent,
    // with room for the OK and Cancel buttons the dialog places itself; 600 without widgets.
    static void l_DIALOG_auto_generate_dlog_size(PMPoint& size, class IGenericDlgData* data);
    // "<base>_<random>_id", lower-cased, drawn until no widget of `data` has it.
    static std::string l_DIALOG_auto_generate_id(const PMString& base, class IGenericDlgData* data);

    // One per script object type; each makes the type's metatable "Tabrova <TYPE>" once and
    // sets it as the global <TYPE>.
    static void RegisterFIELD(lua_State* state);
    static void RegisterRECORD(lua_State* state);
    static void RegisterRECORDSET(lua_State* state);
    static void RegisterSELECTION(lua_State* state);
    static void RegisterTEXT(lua_State* state);
    static void RegisterVERSIONS(lua_State* state);
    static void RegisterDOCUMENT(lua_State* state);
    static void RegisterDATASOURCE(lua_State* state);
    static void RegisterLINK(lua_State* state);
    static void RegisterFORMATTINGRULE(lua_State* state);
    static void RegisterHTTP(lua_State* state);
    static void RegisterPROGRESSBAR(lua_State* state);
    static void RegisterTABLE(lua_State* state);
    static void RegisterCELL(lua_State* state);
    static void RegisterXML(lua_State* state);
    static void RegisterXMLNODE(lua_State* state);
    static void RegisterCONTENT(lua_State* state);
    // The DIALOG functions that need no dialog: "alert", "choosefile", "choosefolder" and
    // "saveas", set into the DIALOG table of the state.
    static void RegisterDIALOGAlerts(lua_State* state);

    // Texts given per language. Each raises its script errors as Fail does, so it is called
    // from inside a Guarded function. The name of an interface language number (1 "enUS",
    // 2 "enGB", 3 "deDE", ... 40 "enIL"); empty for any other number.
    static void l_DIALOG_convertlocalidtostring(short id, PMString& name);
    // The text at `valueIndex`: a string or number as it is (not to be translated), or of a
    // table keyed by locale names the entry of the host's interface language, else the first
    // entry the walk meets. Raises "invalid argument type" for any other value, "invalid
    // string" for an entry that is no text and an error for a key that is no locale name.
    // `tableIndex` is the same value's position once one more value is pushed; the value is
    // found from `valueIndex` alone.
    static PMString l_DIALOG_get_locale_string(lua_State* state, int valueIndex, int tableIndex);
    // Appends the texts of the table at `valueIndex`: its plain texts, and of its tables keyed
    // by locale names the one of the interface language (names compared without case); when
    // that gives nothing, the first such table met. False, nothing appended, for a value that
    // is no table.
    static bool16 l_DIALOG_get_locale_string_list(lua_State* state, int valueIndex, int tableIndex,
                                                  K2Vector<PMString>& out);
    // Appends the numbers of the table at `valueIndex`, cut to whole numbers; other values, and
    // numbers no int holds, are skipped. False, nothing appended, for a value that is no table.
    static bool16 l_DIALOG_get_locale_int_list(lua_State* state, int valueIndex, K2Vector<int>& out);
    static void RegisterDIALOG(lua_State* state);

    // The processor's bridge to the host's scripting object model, made and registered in
    // `state` at the first use (which leaves the state's stack as it was).
    class TBLUADOMWrapper* GetDOMWrapper(lua_State* state);
    // getdom(): the application's scripting object as an "Application".
    static int getdom(lua_State* state);
    // The scripting object of the page item ("TextFrame" or "PageItem"), or with a name at
    // index `nameIndex` of its document ("Document"), the application ("Application") or
    // any type so named. Raises as Fail does; pushes one value.
    static int l_generic_pageitem_dom(lua_State* state, const UIDRef& item, int nameIndex);
    // The scripting component's proxy of `name` ("Tabrova RECORD", ...) as the DOM object
    // `typeName`; raises "scripting module not available" without one.
    static int PushScriptingProxy(lua_State* state, const char* name, const char* typeName, ITBProject* project,
                                  ITBRecord* record, ITBField* field);
    // That type's metatable "Tabrova <TYPE>" on the stack, made the first time; a name its
    // method table lacks raises "<TYPE> has no method '<name>'".
    static void PushTypeMetatable(lua_State* state, const char* type);

private:
    static std::string PrepareText(const PMString& command);
    static int LoadAndCall(lua_State* state, const std::string& text, const std::string& path = {});
    int RunText(lua_State* state, class TBLUAExecutionContext* context, const PMString& command);
    // Runs the command on `thread` of `main`, whose variables are set, under `limits` when
    // the run is confined (nil otherwise), and reads the results.
    int16 RunPrepared(lua_State* main, lua_State* thread, class TBLUARunLimits* limits,
                      class TBLUAExecutionContext* context, const PMString& command, K2Vector<Variable>& variables,
                      PMString* result);
    int16 RunInContextThread(class TBLUAExecutionContext& context, const PMString& command,
                             K2Vector<Variable>& variables, PMString* result);
    static int16 Failed(lua_State* state, PMString* result, int status);
    int16 Succeeded(lua_State* state, int top, K2Vector<Variable>& variables, PMString* result);
    // Steps of New_lua_State, run in protected mode.
    static int PrepareState(lua_State* state);
    bool16 PrepareNewState(lua_State* state, bool16 addRequireFolder);
    void RegisterObjectTypes(lua_State* state) const;
    // Registers the object type of that name ("TABLE"), whatever the availability: false for
    // a name of no type.
    static bool RegisterTypeByName(lua_State* state, const char* type);
    static void RegisterGlobalFunctions(lua_State* state);
    static int TBRequire(lua_State* state);
    // Push every variable as its global, and read back the kinds that come back; each in
    // protected mode: a Lua status, the message on the stack when it is not 0.
    int AddVariables(lua_State* state, K2Vector<Variable>& variables) const;
    int GetVariables(lua_State* state, K2Vector<Variable>& variables) const;
    static int PushVariables(lua_State* state);
    static int ReadVariables(lua_State* state);
    // False when the kind pushes nothing; raises for a kind that fails the run.
    bool PushVariable(lua_State* state, const Variable& variable) const;
    bool PushScriptObjectVariable(lua_State* state, const Variable& variable) const;
    void DeleteDOMWrapper();

    // The run in progress and its state, saved and restored around every run so that runs
    // nest. Per thread: a state is only ever used by the thread running it.
    static thread_local TBLUACommandProcessor* fCurrent;
    static thread_local lua_State* fL;

    eCommandAvailability fAvailability;
    ITBProject* fProject = nullptr;
    ITBRecord* fRecord = nullptr;
    ITBField* fField = nullptr;
    ITBLUAExecutionContext* fContext = nullptr;
    ITBProductGroupWrapper* fWrapper = nullptr;
    class TBLUATextProcessor* fTextProcessor = nullptr;
    eLibraryProfile fProfile = kFullLibraries;
    bool16 fConfined = kFalse;
    bool16 fPlaceholder = kFalse;
    bool16 fAddRequireFolder = kFalse;
    ITBHTMLTable* fResultTable = nullptr;
    ITBHTMLTable* fConsole = nullptr;
    K2Vector<PMString> fExternalDataSources;
    // The state RunCommandNoClose left open, and the run it interrupted.
    lua_State* fKeptState = nullptr;
    TBLUACommandProcessor* fKeptPreviousCurrent = nullptr;
    lua_State* fKeptPreviousState = nullptr;
    int fKeptResults = 0;
    class ITBLuaActions* fLuaActions = nullptr;
    class TBLUADOMWrapper* fDOMWrapper = nullptr;

    static bool16 fSocketsOrNot;
    static bool16 fWantSockets;
    static bool16 fWantThreads;
};

// The value held to [low, high].
PMReal clamp(const PMReal& value, const PMReal& low, const PMReal& high);
