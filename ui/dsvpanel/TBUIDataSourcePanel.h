#pragma once
// The data source panel in its least form: the search box, the table and its two scroll
// bars (resource 700), made for one data source view and shown in a window of its own.

#include "base/PMString.h"

class IDialog;

namespace TBUIDataSourcePanel {

// The open panel (one reference), or nil when it cannot be made; the table shows the view
// named `viewName`.
IDialog* Open(const PMString& viewName);

}  // namespace TBUIDataSourcePanel
