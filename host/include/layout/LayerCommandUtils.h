#pragma once
// The layer commands: what each takes and does. Each function answers a filled command (one
// reference for the caller; null when its class is not registered) to process with
// CmdUtils::ProcessCommand. All are undoable.

#include "base/PMString.h"
#include "base/UID.h"

class ICommand;

namespace LayerCommandUtils {
// kNewLayerCmdBoss (0x304): item list = the document; IStringData = the name (empty: "Layer n",
// the first n no layer has). The layer goes in front of the others, with its spread layer on
// every spread and master spread, and becomes the active layer. After processing, the item list
// holds the new document layer.
ICommand* CreateNewLayerCmd(const UIDRef& document, const PMString& name = PMString());
// kShowLayerCmdBoss (0x308): item list = document layers; IBoolData = show.
ICommand* CreateShowLayerCmd(const UIDList& layers, bool16 show);
// kLockLayerCmdBoss: item list = document layers; IBoolData = lock.
ICommand* CreateLockLayerCmd(const UIDList& layers, bool16 lock);
// kDeleteLayerCmdBoss (0x30B): item list = document layers. Each goes with its spread layers and
// their items (deleted as by kDeletePageItemCmdBoss). A document keeps at least one layer:
// deleting them all fails.
ICommand* CreateDeleteLayerCmd(const UIDList& layers);
// kSetLayerColorCmdBoss: item list = document layers; IIntData = the index of an interface
// colour (LayerColorUtils), one out of range failing the command.
ICommand* CreateSetLayerColorCmd(const UIDList& layers, int32 color);
// kSetActiveLayerCmdBoss (0x322): item list = the layer to make active.
ICommand* CreateSetActiveLayerCmd(const UIDRef& layer);
}  // namespace LayerCommandUtils
