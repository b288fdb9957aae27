/*
 * Passes each palette request to the application's IPanelMgr, looked up afresh on every call.
 * Without a panel manager, the two creators return an empty PaletteRef, the bounds are a default
 * PMRect, and centring or resizing does nothing.
 */
#include "ui/PaletteRefUtils.h"

#include "UIAccess.h"

#include "ui/IPanelMgr.h"

PaletteRef PaletteRefUtils::NewFloatingTabGroupContainerPalette()
{
    auto panels = QueryApplicationInterface<IPanelMgr>();
    // kTrue asks for a floating container; it starts without tab groups.
    return panels ? panels->NewContainerPalette(kTrue) : PaletteRef();
}

PaletteRef PaletteRefUtils::NewTabGroupPalette(const PaletteRef& container)
{
    auto panels = QueryApplicationInterface<IPanelMgr>();
    return panels ? panels->NewTabGroup(container) : PaletteRef();
}

void PaletteRefUtils::CenterPaletteOnScreen(const PaletteRef& container)
{
    if (auto panels = QueryApplicationInterface<IPanelMgr>()) panels->CenterPalette(container);
}

void PaletteRefUtils::ResizePalette(const PaletteRef& container, const PMPoint& dimensions)
{
    if (auto panels = QueryApplicationInterface<IPanelMgr>()) panels->ResizePalette(container, dimensions);
}

PMRect PaletteRefUtils::GetPaletteBounds(const PaletteRef& container)
{
    auto panels = QueryApplicationInterface<IPanelMgr>();
    return panels ? panels->GetPaletteBounds(container) : PMRect();
}
