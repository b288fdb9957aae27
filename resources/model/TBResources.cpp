/*
 * Gathers the registration functions of all resource parts while static initialisers run, then
 * calls each once on one PlugInResources object that stays constant afterwards. The base tables
 * and core entries go in before the parts, which append to them. A part registered after the first
 * TBResources() call is never run.
 */
#include "TBResources.h"

#include "TBID.h"
#include "TBResourceParts.h"
#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "text/TextIDs.h"

#include <vector>

namespace {

std::vector<TBResourcePart>& Parts()
{
    // A local static is built on first use, so a part's initialiser can register before this
    // file's own statics are set up.
    static std::vector<TBResourcePart> parts;
    return parts;
}

// The core framework's own declarations.
void AddCoreResources(PlugInResources& r)
{
    // The field-marker text attribute.
    r.fClasses.push_back({kTBTagBoundsAttrBoss, kInvalidClass, {{IID_ITBTAGBOUNDSATTRDATA, kTBTagBoundsAttrDataImpl}, {IID_IATTRSTATECOPY, kTBTagBoundsAttrStateCopyImpl}}});
    // The plug-in's error codes for the host's error strings.
    r.fClasses.push_back({kTBErrorStringServiceBoss,
                          kInvalidClass,
                          {{IID_IK2SERVICEPROVIDER, kErrorStringServiceProviderImpl},
                           {IID_IERRORSTRINGSERVICE, kTBErrorStringServiceImpl}}});
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBERRORUTILS, kTBErrorUtilsImpl}}});
}

}  // namespace

bool AddTBResourcePart(TBResourcePart part)
{
    Parts().push_back(part);
    return true;
}

void AddTBStrings(PlugInResources& resources, std::initializer_list<StringTableEntry> entries)
{
    auto& entriesOfTable = resources.fStringTables.front().fEntries;
    entriesOfTable.insert(entriesOfTable.end(), entries.begin(), entries.end());
}

const PlugInResources& TBResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kTBPluginID;
        r.fName = "Tabrova Zodi";
        // Both tables must exist before the loop below: AddTBStrings() takes front(), which is
        // undefined on an empty list.
        r.fStringTables = {TBEnglishStrings()};
        r.fErrorStringTables = {TBErrorStringTable()};
        AddCoreResources(r);
        // Registration order across files is unspecified, so no part may rely on another having
        // run.
        for (TBResourcePart part : Parts()) part(r);
        return r;
    }();
    return resources;
}
