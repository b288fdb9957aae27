#include "ui/PalettePanelView.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(PalettePanelView, kPalettePanelViewImpl)
