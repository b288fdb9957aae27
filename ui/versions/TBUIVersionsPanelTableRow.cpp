#include "TBUIVersionsPanelTableRow.h"
