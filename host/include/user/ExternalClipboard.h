#pragma once
// Plain text on the system clipboard, shared with other applications. The headless
// user's clipboard holds it; reads and writes are recorded.

#include "base/PMString.h"

class ExternalClipboard {
public:
    // Empty when the clipboard holds no text.
    static PMString GetText();
    static void SetText(const PMString& text);
};
