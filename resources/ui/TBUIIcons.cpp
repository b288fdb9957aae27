// The icons of the table control's column header, of the default data provider preferences'
// scopes and of the versions panel's rows, embedded from resources/ui/icons.

#include "TBUIID.h"
#include "TBUIResources.h"

// Gathers the embedded pictures into one list that ties each resource number to its bytes and
// their length. The arrays are declared without a bound, so sizeof cannot measure them here and
// each needs the matching size variable below.
extern const unsigned char RowHeaderCorner_png[], RowHeaderCornerSecond_png[], SortAscending_png[],
    SortDescending_png[], KeyColumn_png[], CustomColumn_png[], DrawFlagColumn_png[], ScopeCollapsed_png[],
    ScopeExpanded_png[], Scope_png[], VersionShown_png[], VersionActiveLayer_png[];
// The types have to agree with the definitions, and those need external linkage, which a const at
// namespace scope lacks in C++ unless it is declared extern.
extern const unsigned long RowHeaderCorner_png_size, RowHeaderCornerSecond_png_size, SortAscending_png_size,
    SortDescending_png_size, KeyColumn_png_size, CustomColumn_png_size, DrawFlagColumn_png_size,
    ScopeCollapsed_png_size, ScopeExpanded_png_size, Scope_png_size, VersionShown_png_size,
    VersionActiveLayer_png_size;

// Array and size stand side by side in each entry because nothing else checks that they belong
// together; a new icon needs both declarations above and an entry here.
std::vector<IconResource> TBUITableIcons()
{
    return {
        {RsrcID(20133), RowHeaderCorner_png, RowHeaderCorner_png_size},
        {RsrcID(20152), RowHeaderCornerSecond_png, RowHeaderCornerSecond_png_size},
        {RsrcID(20134), SortAscending_png, SortAscending_png_size},
        {RsrcID(20136), SortDescending_png, SortDescending_png_size},
        {RsrcID(20151), KeyColumn_png, KeyColumn_png_size},
        {RsrcID(20154), CustomColumn_png, CustomColumn_png_size},
        {RsrcID(20160), DrawFlagColumn_png, DrawFlagColumn_png_size},
        {kTBUIScopeCollapsedIconRsrcID, ScopeCollapsed_png, ScopeCollapsed_png_size},
        {kTBUIScopeExpandedIconRsrcID, ScopeExpanded_png, ScopeExpanded_png_size},
        {kTBUIScopeIconRsrcID, Scope_png, Scope_png_size},
        {kTBUIVersionShownIconRsrcID, VersionShown_png, VersionShown_png_size},
        {kTBUIVersionActiveLayerIconRsrcID, VersionActiveLayer_png, VersionActiveLayer_png_size},
    };
}
