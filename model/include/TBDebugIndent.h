#pragma once
// Indents the debug log for the life of a scope: lines written inside a traced block
// appear one tab further in.

#include "ITBDebugUtils.h"
#include "objectmodel/Utils.h"

class TBDebugIndent {
public:
    TBDebugIndent()
    {
        Utils<ITBDebugUtils> log;
        if (!log) return;
        log->Indent();
        fIndented = true;
    }
    ~TBDebugIndent()
    {
        if (!fIndented) return;
        Utils<ITBDebugUtils> log;
        if (log) log->Outdent();
    }
    TBDebugIndent(const TBDebugIndent&) = delete;
    TBDebugIndent& operator=(const TBDebugIndent&) = delete;

private:
    // Outdents only what it indented, so the depth stays balanced when the service is missing.
    bool fIndented = false;
};
