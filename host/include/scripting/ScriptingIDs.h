#pragma once
// IDs of the scripting module: script managers and their engines, runners, script
// arguments, scriptable objects and their labels. Numbers the plug-ins use keep their
// value; the module's own come from 0xF0D000-0xF0DFFF.

#include "base/BaseTypes.h"
#include "objectmodel/IDs.h"

// Four-character codes of the scripting object model ('pgit').
using ScriptID = uint32;

// Boss classes.
constexpr ClassID kJavaScriptManagerBoss{0x13407};      // the JavaScript manager: provider, ".jsx" runner, preferences
constexpr ClassID kJavaScriptEngineBoss{0xF0D001};      // the JavaScript manager's engine and its preferences
constexpr ClassID kScriptRequestDataBoss{0xF0D002};     // what a finished script run answered
constexpr ClassID kSetScriptLabelCmdBoss{0xF0D003};     // command: sets one script label on each item of its list
constexpr ClassID kCallbackScriptRunnerBoss{0xF0D004};  // runs the C++ callbacks that tests map to script paths
constexpr ClassID kTextScriptBoss{0xF0D005};            // a range of a story as a script object
constexpr ClassID kScriptEngineBoss{0xF0D006};          // an engine of a plug-in's manager and its preferences
constexpr ClassID kScriptDOMManagerBoss{0x15F01};       // the manager whose engine contexts get the object model's description
constexpr ClassID kApplicationScriptBoss{0xF0D007};     // the application as a script object
constexpr ClassID kCellScriptBoss{0xF0D008};            // a table cell as a script object: its text range (IScriptTextRange)

// Interfaces.
constexpr PMIID IID_ISCRIPTMANAGER{0x7701};  // IScriptManager: a scripting language's manager and its engines
// IScript: a scriptable object. The plug-ins also name a label store 0x7703 in a few places;
// here labels answer only under IID_ISCRIPTLABEL (0x770B), and 0x7703 is IScript alone.
constexpr PMIID IID_ISCRIPT{0x7703};
constexpr PMIID IID_ISCRIPTPREFERENCES{0x7708};        // IScriptPreferences: user interaction, name format, locale
constexpr PMIID IID_ISCRIPTLABEL{0x770B};              // IScriptLabel: key/value labels of an object
constexpr PMIID IID_ISCRIPTUTILS{0x7715};              // IScriptUtils: runners, managers, labels (utility boss)
constexpr PMIID IID_ISCRIPTARGS{0x7719};               // IScriptArgs: named script arguments (utility boss)
constexpr PMIID IID_ISCRIPTRUNNER{0xF0D001};           // IScriptRunner: runs script files of its extensions
constexpr PMIID IID_ISCRIPTREQUESTDATA{0xF0D002};      // IScriptRequestData: the values a script run answered
constexpr PMIID IID_ISETSCRIPTLABELCMDDATA{0xF0D003};  // ISetScriptLabelCmdData: key and value to set
constexpr PMIID IID_ISCRIPTPROVIDER{0xF0D004};         // IScriptProvider: properties a plug-in adds to objects
constexpr PMIID IID_ISCRIPTENGINEUTILS{0x15F06};       // IScriptEngineUtils: named script engines (utility boss)
constexpr PMIID IID_ISCRIPTTEXTRANGE{0xF0D005};        // IScriptTextRange: the story range a text script object stands for
constexpr PMIID IID_ISCRIPTERRORUTILS{0x770C};         // IScriptErrorUtils: a property request's refused value (utility boss)
constexpr PMIID IID_ISCRIPTDOMUTILS{0xF0D006};         // IScriptDOMUtils: the object model's description and requests (utility boss)

// Services.
constexpr ServiceID kScriptManagerService{0x7701};  // providers are script managers (IScriptManager on the boss)
constexpr ServiceID kScriptProviderService{0xF0D001};  // providers add script properties (IScriptProvider on the boss)

// Implementations.
constexpr ImplementationID kJavaScriptManagerProviderImpl{0xF0D010};  // provides kScriptManagerService
constexpr ImplementationID kJavaScriptManagerImpl{0xF0D011};          // IScriptManager of kJavaScriptManagerBoss
constexpr ImplementationID kJavaScriptRunnerImpl{0xF0D012};           // IScriptRunner for ".jsx" files (Duktape)
constexpr ImplementationID kScriptPreferencesImpl{0xF0D013};          // IScriptPreferences, for managers and engines
constexpr ImplementationID kScriptRequestDataImpl{0xF0D014};          // IScriptRequestData
constexpr ImplementationID kScriptUtilsImpl{0xF0D015};                // IScriptUtils
constexpr ImplementationID kScriptArgsImpl{0xF0D016};                 // IScriptArgs
constexpr ImplementationID kScriptLabelImpl{0xF0D017};                // IScriptLabel (persistent)
constexpr ImplementationID kPageItemScriptImpl{0xF0D018};             // IScript of page items
constexpr ImplementationID kSetScriptLabelCmdImpl{0xF0D019};          // ICommand of kSetScriptLabelCmdBoss
constexpr ImplementationID kSetScriptLabelCmdDataImpl{0xF0D01A};      // ISetScriptLabelCmdData
constexpr ImplementationID kCallbackScriptRunnerImpl{0xF0D01B};       // IScriptRunner of kCallbackScriptRunnerBoss
constexpr ImplementationID kScriptEngineUtilsImpl{0xF0D01C};          // IScriptEngineUtils (Duktape)
constexpr ImplementationID kScriptErrorUtilsImpl{0xF0D01D};           // IScriptErrorUtils
constexpr ImplementationID kDocumentScriptImpl{0xF0D01E};             // IScript of documents
constexpr ImplementationID kTableScriptImpl{0xF0D01F};                // IScript of tables
constexpr ImplementationID kTextScriptImpl{0xF0D020};                 // IScript of text
constexpr ImplementationID kScriptTextRangeImpl{0xF0D021};            // IScriptTextRange
constexpr ImplementationID kScriptDOMManagerProviderImpl{0xF0D022};   // provides kScriptManagerService for the object model
constexpr ImplementationID kScriptDOMManagerImpl{0xF0D023};           // IScriptManager of kScriptDOMManagerBoss
constexpr ImplementationID kScriptDOMUtilsImpl{0xF0D024};             // IScriptDOMUtils
constexpr ImplementationID kApplicationScriptImpl{0xF0D025};          // IScript of kApplicationScriptBoss
constexpr ImplementationID kCellScriptImpl{0xF0D026};                 // IScript of kCellScriptBoss
constexpr ImplementationID kPageScriptImpl{0xF0D027};                 // IScript of pages
constexpr ImplementationID kSpreadScriptImpl{0xF0D028};               // IScript of spreads
constexpr ImplementationID kStyleScriptImpl{0xF0D029};                // IScript of paragraph and character styles

// Script element IDs.
constexpr ScriptID kPageItemObjectScriptElement = 0x70676974;  // 'pgit': a page item
constexpr ScriptID kDocumentObjectScriptElement = 0x646F6375;  // 'docu': a document
constexpr ScriptID kTableObjectScriptElement = 0x7461626C;     // 'tabl': a table
constexpr ScriptID kTextObjectScriptElement = 0x63747874;      // 'ctxt': a range of text
constexpr ScriptID kApplicationObjectScriptElement = 0x63617070;  // 'capp': the application
constexpr ScriptID kTextFrameObjectScriptElement = 0x74786674;    // 'txtf': a page item that is a text frame
constexpr ScriptID kCellObjectScriptElement = 0x6363656C;         // 'ccel': a table cell
constexpr ScriptID kPageObjectScriptElement = 0x70616765;         // 'page': a document page
constexpr ScriptID kSpreadObjectScriptElement = 0x73707264;       // 'sprd': a spread of pages
constexpr ScriptID kRectangleObjectScriptElement = 0x63726563;    // 'crec': a rectangle that holds nothing
constexpr ScriptID kGraphicFrameObjectScriptElement = 0x67726672; // 'grfr': a frame for a picture
constexpr ScriptID kParagraphStyleObjectScriptElement = 0x7073746C;  // 'pstl': a paragraph style of a document
constexpr ScriptID kCharacterStyleObjectScriptElement = 0x6373746C;  // 'cstl': a character style of a document

// User-interaction levels (IScriptPreferences).
constexpr int32 kInteractWithAll = 0x65496E41;  // 'eInA': alerts and dialogs are shown
constexpr int32 kNeverInteract = 0x654E7672;    // 'eNvr': nothing waits for the user

// The name format and locale a new set of preferences starts with.
constexpr uint32 kJavaScriptNameFormat = 0xF0D001;  // names as the JavaScript object model spells them

// Error codes (ErrorCode values, not an ID space).
constexpr ErrorCode kScriptErrorCode = 0xF0D001;  // a script did not compile or threw; the run parameters say where
constexpr ErrorCode kScriptPropertyNotFoundErr = 0xF0D002;  // no provider adds that property to that object
constexpr ErrorCode kScriptWrongTypeErr = 0xF0D003;         // a value is not of the type asked for
constexpr ErrorCode kScriptBadValueErr = 0x770D;             // a value of the right type that the property cannot take
