#pragma once
// The paste warning: a site may put a text file "TagWarning.txt" into the workspace folder;
// when it is there and not empty, the user sees its text once a paste or duplicate has
// copied tagged content. One process waits in the idle queue at a time: the document
// command interceptor queues it when it sees a paste, and it shows the text, if due, once
// the host is idle again (the paste then done and named in the undo history).

#include "ITBIdleProcess.h"
#include "base/PMString.h"

class TBPasteWarningIdler : public ITBIdleProcess {
public:
    // Marks a process as waiting and remembers how much tagged content was copied so far.
    TBPasteWarningIdler();
    ~TBPasteWarningIdler() override;

    // Clears the waiting mark; when tagged content was copied since this process was made
    // and the front document's newest undo step is "Paste" or "Duplicate", shows the
    // warning text in an information alert. Always done (true).
    bool16 Process() override;

    // Reads the warning text from the workspace folder's "TagWarning.txt" (UTF-8, whole) and
    // arms the warning when the text is not empty. False when the file could not be read
    // completely (the warning then stays off).
    static bool16 Setup();

    static PMString fText;
    static bool16 fIsOperative;
    static bool16 fPasteWarningIdlerIsRegistered;
    // Field markers and field frames copied while the warning is armed, since start-up.
    static int32 gGlobalTagCopyCount;

private:
    int32 fTagCopyCount;
};
