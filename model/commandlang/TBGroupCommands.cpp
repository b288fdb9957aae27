#include "TBGroupCommands.h"

void TBGroupCommands::Register(TBCommandHandler*) {}
