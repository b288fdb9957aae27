#include "TBGroupScriptCommands.h"

#include "TBGroupRun.h"

void TBGroupScriptCommands::Register(TBCommandHandler*) {}
