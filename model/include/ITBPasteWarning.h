#pragma once
// The paste warning, on the utility boss: a site may put a text file "TagWarning.txt" into
// the workspace folder; when it is there and not empty, the user sees its text once a paste
// or duplicate has copied tagged content. The start-up service arms it, the document
// command interceptor queues it after each paste.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBPasteWarning : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPASTEWARNING;

    // Reads the warning text from the workspace folder and arms the warning when the text is
    // not empty. False when the file could not be read completely (the warning stays off).
    virtual bool16 Setup() const = 0;
    // A paste is about to run: queues the idle process that shows the warning once the host
    // is idle again, when the warning is armed and no such process waits yet.
    virtual void QueueAfterPaste() const = 0;
};
