// The commands of a template item's script label that add pictures from the product's data.

#include "TBProductStyle.h"

void TBProductStyle::ZorvImages_SCRIPTLABEL(IHierarchy*, ITBProductGroupWrapper*, ITBXMLNode*)
{
    NotYet("ZorvImages_SCRIPTLABEL");
}

void TBProductStyle::ImportIMAGES_SCRIPTLABEL(IHierarchy*, ITBProductGroupWrapper*, ITBXMLNode*)
{
    NotYet("ImportIMAGES_SCRIPTLABEL");
}
