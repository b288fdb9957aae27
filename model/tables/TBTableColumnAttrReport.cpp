/*
 * Registers the column attribute report with the object model under its implementation ID.
 */
#include "TBTableColumnAttrReport.h"

#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBTableColumnAttrReport, kTBTableColumnAttrReportImpl)
