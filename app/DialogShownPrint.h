#pragma once
// What a dialog showed the job's user, printed as the panel and versions jobs record the
// dialogs their --user lines meet.

#include "ui/ScriptedDialogUser.h"

#include <iosfwd>
#include <string>

class IDialog;

// What a dialog showed as the job's user left it: after its script line when it stays open,
// and as it closes, with the button that closed it (the dialog listener of the panel jobs).
void PrintDialogShown(IDialog* dialog, ScriptedDialogUser::DialogMoment moment, const std::string& shown,
                      std::ostream& out);
