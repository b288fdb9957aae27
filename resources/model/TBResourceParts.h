#pragma once
// The plug-in's resources are declared in parts, one per area of the plug-in (its boss
// classes, add-ins and English strings), each in its own file under resources/model/.
// A part registers itself from a static initialiser:
//
//   namespace { void AddPreferencesResources(PlugInResources& r) { r.fClasses.push_back(...); } }
//   TB_RESOURCE_PART(AddPreferencesResources)
//
// TBResources() gathers every part the first time the host asks for the resources.

#include "objectmodel/Resources.h"

using TBResourcePart = void (*)(PlugInResources& resources);
bool AddTBResourcePart(TBResourcePart part);

// English strings of a part go into the plug-in's one string table.
void AddTBStrings(PlugInResources& resources, std::initializer_list<StringTableEntry> entries);

#define TB_RESOURCE_PART(Function) \
    [[maybe_unused]] static const bool Function##_added_ = AddTBResourcePart(&Function);
