#pragma once
// The commands that hand work to companion modules: SQL to the relational module,
// EVALUATEXPATH and APPLYXSLT to the XML module, CALLSCRIPT to the host's script engine.
// Each fails with its module-missing error when the module is not installed.

#include "TBCommandHandlers.h"

#include "base/PMString.h"

class TBModuleCommands {
public:
    TBModuleCommands() = delete;
    static void Register(TBCommandHandler* table);

    // The name of the script engine CALLSCRIPT runs in; every parser shares it.
    static const PMString kEngineName;
    // `text` as a quoted script string literal that holds no raw line break.
    static PMString PrepareString(const PMString& text);
};
