#include "ui/CPanelCreator.h"

#include "objectmodel/Boss.h"
#include "objectmodel/ObjectModel.h"
#include "ui/IControlView.h"
#include "ui/WidgetBuilder.h"

IControlView* CPanelCreator::CreatePanel()
{
    // The resource is the creator's plug-in's: the one its IPanelCreator was registered by.
    const Boss* boss = ::GetBoss(this);
    if (!boss) return nullptr;
    const int32 slot = boss->FindSlot(this);
    if (slot < 0) return nullptr;
    const PluginID plugin = ObjectModel::Get().GetOwningPlugIn(boss->GetSlots()[static_cast<size_t>(slot)].fImpl);
    return WidgetBuilder::BuildFromResource(RsrcSpec(std::string(), plugin, kViewRsrcType, GetPanelRsrcID()));
}
