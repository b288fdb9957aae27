#pragma once
// What the dialog manager tells a dialog it made: its type and resource.

#include "ui/IDialog.h"

namespace UIDialogs {
void DefineDialog(IDialog* dialog, IDialog::DialogType type, const RsrcSpec& resource);
}  // namespace UIDialogs
