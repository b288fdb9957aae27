#pragma once
// IDs of the commands module: commands, their processor and history, error strings.
// Numbers the plug-ins use keep their value; the module's own come from 0xF04000-0xF04FFF.

#include "objectmodel/IDs.h"
#include "objectmodel/ObjectModelIDs.h"

// Interfaces.
constexpr PMIID IID_ICOMMAND{0xF04001};              // ICommand: what every command boss carries
constexpr PMIID IID_IERRORSTRINGSERVICE{0xF04002};   // IErrorStringService: error code to string key
constexpr PMIID IID_ICOMMANDINTERCEPTOR{0xF04003};   // ICommandInterceptor: sees commands before they run
// ICommandMgr on a database's root object: undo-support switch, undo and redo. The same
// number is the protocol on which the root's subject hears of every command processed.
constexpr PMIID IID_ICOMMANDMGR{0x1012};
constexpr PMIID IID_ICOMMANDHISTORY{0x101A};         // ICommandHistory on the session: history per document
constexpr PMIID IID_ICOMMANDLIST{0x100F};            // ICommandList: the commands a compound command runs
constexpr PMIID IID_ISETBOOLCMDDATA{0xBF6F};         // ISetBoolCmdData: the object, flag and value to set

// Boss classes.
constexpr ClassID kCompoundCommandBoss{0x1017};  // runs, in order, the commands of its ICommandList
constexpr ClassID kSetBoolCmdBoss{0xBFAD};       // sets one flag of an object (ISetBoolCmdData)

// Messages on IID_ICOMMANDMGR; the changedBy pointer is the ICommand*.
constexpr MessageID kBeforeDoMessage{0x1005};  // a command is about to be processed
constexpr MessageID kAfterDoMessage{0x1006};   // a command has been processed (or has failed)

// The session workspace's subject hears of every command processed, once it is done (not
// of failed ones, nor of undo and redo): change = the command's class ID, changedBy = the
// ICommand*. The plug-ins know this protocol by the number of IIntData's interface (0x1002),
// so it is that constant under a second name, not a number of its own.
constexpr PMIID IID_IPROCESSEDCOMMAND_PROTOCOL = IID_IINTDATA;

// Services.
constexpr ServiceID kErrorStringService{0xF04001};  // providers answering IErrorStringService

// Implementations.
constexpr ImplementationID kCommandMgrImpl{0xF04010};      // ICommandMgr, declarable on any root object
constexpr ImplementationID kCommandHistoryImpl{0xF04011};  // ICommandHistory, for the session boss
constexpr ImplementationID kCompoundCommandImpl{0xF04012}; // ICommand of kCompoundCommandBoss
constexpr ImplementationID kCommandListImpl{0xF04013};     // ICommandList of kCompoundCommandBoss
constexpr ImplementationID kErrorStringServiceProviderImpl{0xF04014};  // provider of a plug-in's error-string service boss
constexpr ImplementationID kSetBoolCmdImpl{0x2F7107};                  // ICommand of kSetBoolCmdBoss
constexpr ImplementationID kSetBoolCmdDataImpl{0x2F7108};              // ISetBoolCmdData
constexpr ImplementationID kPersistBoolDataImpl{0x2F7109};  // IBoolData that journals: flags the command sets
