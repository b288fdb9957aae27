#pragma once
// IDs of the selection module: the selection of each document view and of the application,
// its targets, the abstract and concrete selection bosses and the selection utilities.
// Numbers the plug-ins use keep their value; the module's own come from 0xF12000-0xF12FFF.

#include "objectmodel/IDs.h"

// Boss classes. The abstract boss carries the plug-ins' abstract suites (ASB add-ins), the
// concrete bosses their concrete suites (CSB add-ins) and the targets those read.
constexpr ClassID kAbstractSelectionBoss{0xF12001};  // one selection: its manager, integrator and subject
constexpr ClassID kLayoutSuiteBoss{0xF12002};        // concrete: page items selected (layout target)
constexpr ClassID kTextSuiteBoss{0xF12003};          // concrete: text selected (text and table targets: a caret in a cell is in its cell)
constexpr ClassID kDefaultSuiteBoss{0xF12004};       // concrete: a document with nothing selected
constexpr ClassID kTableSuiteBoss{0xF12005};         // concrete: table cells selected (table target; the text target empty)
constexpr ClassID kClipboardScrapRootBoss{0xF12006};    // root of the clipboard's scrap database: the copied stories
constexpr ClassID kTextScrapHandlerBoss{0xF12007};      // the clipboard's handler of copied text
constexpr ClassID kTableScrapHandlerBoss{0xF12008};     // the clipboard's handler of copied table cells

// Interfaces.
constexpr PMIID IID_ITEXTTARGET{0x27E};                // ITextTarget: a story and the selected range
constexpr PMIID IID_ISELECTIONUTILS{0x16103};          // ISelectionUtils (utility boss): the active selection
constexpr PMIID IID_ISELECTIONMANAGER{0xF12001};       // ISelectionManager: what one view has selected
constexpr PMIID IID_ILAYOUTTARGET{0xF12002};           // ILayoutTarget: the selected page items
constexpr PMIID IID_IINTEGRATORTARGET{0xF12003};       // IIntegratorTarget: the concrete suites of a selection
constexpr PMIID IID_IDOCUMENTSELECTION{0xF12004};      // the selection a document's view keeps (module's own)
constexpr PMIID IID_ISELECTIONEDITOBSERVER{0xF12005};  // the selection hearing of its own edits (module's own)
constexpr PMIID IID_ICLIPBOARDCONTROLLER{0x7514};      // IClipboardController (session): the clipboard
constexpr PMIID IID_ITEXTSCRAPDATA{0x227};             // ITextScrapData: the clipboard's scrap story
constexpr PMIID IID_ICLIPBOARDSCRAPHANDLER{0xF12006};  // IClipboardScrapHandler: one flavour of the clipboard
constexpr PMIID IID_ISCRAPSUITE{0x116};                // IScrapSuite (abstract selection): copy, paste, clear
constexpr PMIID IID_ITEXTSELECTIONSUITE{0x1D30F};      // ITextSelectionSuite (abstract selection): set the text selection

// Messages. Every change of a selection is told once on the session's subject, protocol
// IID_IACTIVECONTEXT (0x122); the changer is a SelectionMessage (selection/SelectionMessage.h)
// naming the selection, its kind and the targets that changed.
constexpr MessageID kSelectionChangedMessage{0xF12001};
// On the selection's own subject, protocol IID_ISELECTIONMANAGER: an edit touched what the
// selection shows; it checks itself when the edit is done.
constexpr MessageID kSelectionEditedMessage{0xF12002};

// Implementations.
constexpr ImplementationID kSelectionManagerImpl{0xF12010};
constexpr ImplementationID kLayoutTargetImpl{0xF12011};
constexpr ImplementationID kTextTargetImpl{0xF12012};
constexpr ImplementationID kIntegratorTargetImpl{0xF12013};
constexpr ImplementationID kSelectionUtilsImpl{0xF12014};
constexpr ImplementationID kDocumentSelectionImpl{0xF12015};
constexpr ImplementationID kSelectionEditObserverImpl{0xF12016};
constexpr ImplementationID kClipboardControllerImpl{0xF12017};
constexpr ImplementationID kClipboardScrapHandlerImpl{0xF12018};
constexpr ImplementationID kTextScrapDataImpl{0xF12019};
constexpr ImplementationID kScrapSuiteImpl{0x2F7110};
constexpr ImplementationID kTextSelectionSuiteImpl{0xF1201A};
