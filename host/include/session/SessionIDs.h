#pragma once
// IDs of the session module: subjects and observers, idle tasks, responders and document
// signals, start-up services, the session, the application and the workspace. Numbers
// the plug-ins use keep their value; the module's own come from 0xF03000-0xF03FFF.

#include "objectmodel/IDs.h"

// Interfaces.
constexpr PMIID IID_ISUBJECT{0x119};              // ISubject: a boss others watch
constexpr PMIID IID_IOBSERVER{0x11A};             // IObserver: the usual ID observers attach under
constexpr PMIID IID_IACTIVECONTEXT{0x122};        // IActiveContext on the session (also its protocol)
constexpr PMIID IID_IIDLETASKMGR{0x14F};          // IIdleTaskMgr: the session's idle-task manager
constexpr PMIID IID_IIDLETASK{0x1F2};             // IIdleTask: one idle task
constexpr PMIID IID_IDOCUMENTSIGNALDATA{0xE1E};   // IDocumentSignalData: the document a signal is about
constexpr PMIID IID_IWORKSPACEUIFLAG{0x16412};    // IWorkspaceUIFlag: workspace switch read by preference pages
constexpr PMIID IID_ISESSIONENVIRONMENT{0x10D};   // ISessionEnvironment: the user's and the system's settings
constexpr PMIID IID_ISESSION{0xF03001};           // ISession: workspace, application, active context
constexpr PMIID IID_IAPPLICATION{0xF03002};       // IApplication: the application and its state
constexpr PMIID IID_IWORKSPACE{0xF03003};         // IWorkspace: marks the session workspace boss
constexpr PMIID IID_IRESPONDER{0xF03004};         // IResponder: answers document signals
constexpr PMIID IID_ISIGNALMGR{0xF03005};         // ISignalMgr: the signal being broadcast
constexpr PMIID IID_ISTARTUPSHUTDOWN{0xF03006};   // IStartupShutdownService: start-up and shut-down halves

// Protocols other modules broadcast on the session's objects (protocols are interface IDs).
constexpr PMIID IID_IDOCUMENTLIST_PROTOCOL{0xE01};      // documents opened and closed (session subject)
constexpr PMIID IID_IPAGEITEMCHANGE_PROTOCOL{0x244};    // page-item and rule changes
constexpr PMIID IID_IDOCUMENTOPEN_PROTOCOL{0x23C};      // a document being opened
constexpr PMIID IID_ILAYOUTVIEWLAZY_PROTOCOL{0x1D04A};  // lazy notifications of a layout view
constexpr MessageID kLayoutViewSpreadChangedMessage{0x1D04A};  // on that protocol: the view shows another spread
// The layers the view shows changed (message: the layer command's class), lazily.
constexpr PMIID IID_ILAYOUTVIEWLAYERS_PROTOCOL{0x305};

// Interfaces of the application and session named here, implemented by other modules.
constexpr PMIID IID_IAPPLICATIONPANELCALL{0x10B};  // the application's panel-related call
constexpr PMIID IID_ILAYOUTWINDOWCOUNT{0x16436};   // open layout windows

// Boss classes.
constexpr ClassID kSessionBoss{0xF03001};    // the execution context's session
constexpr ClassID kAppBoss{0xF03002};        // the application
constexpr ClassID kWorkspaceBoss{0xF03003};  // the session workspace, root of the workspace database

// Implementations.
constexpr ImplementationID kCSubjectImpl{0xF03010};                    // ISubject, declarable on any boss
constexpr ImplementationID kSessionImpl{0xF03011};                     // ISession
constexpr ImplementationID kApplicationImpl{0xF03012};                 // IApplication
constexpr ImplementationID kWorkspaceImpl{0xF03013};                   // IWorkspace
constexpr ImplementationID kIdleTaskMgrImpl{0xF03014};                 // IIdleTaskMgr
constexpr ImplementationID kActiveContextImpl{0xF03015};               // IActiveContext
constexpr ImplementationID kWorkspaceUIFlagImpl{0xF03016};             // IWorkspaceUIFlag (persistent)
constexpr ImplementationID kLazyStartupShutdownProviderImpl{0xF03017}; // provider of a lazy start-up service
constexpr ImplementationID kSessionEnvironmentImpl{0xF03018};          // ISessionEnvironment

// Services.
constexpr ServiceID kStartupShutdownService{0x107};                // start-up at launch, shut-down at quit
constexpr ServiceID kLazyStartupShutdownService{0xF03001};         // start-up at the first idle slice
constexpr ServiceID kDeleteStoryRespService{539};                  // a story is being deleted
constexpr ServiceID kAfterNewDocSignalResponderService{0xE0C};     // a document was created
constexpr ServiceID kAfterOpenDocSignalResponderService{0xE0F};    // a document was opened
constexpr ServiceID kBeforeSaveDocSignalResponderService{0xE10};   // a document is about to be saved
constexpr ServiceID kBeforeSaveAsDocSignalResponderService{0xE12}; // ... about to be saved under a new name
constexpr ServiceID kBeforeCloseDocSignalResponderService{0xE19};  // a document is about to be closed

// Messages.
constexpr MessageID kActiveContextChangedMessage{0xF03001};  // the active context changed (IActiveContext::ContextChange)

// What changed in the active context (ContextChange::fChangedPart): the document, named by
// the number of the document interface.
constexpr PMIID kActiveContextDocumentPart{0xE02};
