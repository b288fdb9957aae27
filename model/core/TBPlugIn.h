#pragma once
// The model plug-in object: the single static object GetPlugIn hands the host. Its only
// behaviour of its own is the check of documents last edited while it was not loaded.

#include "objectmodel/PlugIn.h"

class TBPlugIn final : public PlugIn {
public:
    TBPlugIn();
    ~TBPlugIn() override;

    // Warns once when such a document holds field markers: their content may no longer
    // match. The document itself is left as it is.
    void FixUpData(IDocument* document) override;
};

// Touches every registration record of the library (see the definition for why).
int32 DontDeadStrip();
