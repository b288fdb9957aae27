#pragma once
// A fresh XML parser of the model's own, with an empty tree; null when the XML module is not
// available, which each caller reports in its own way.

#include "ITBXMLParser.h"
#include "TBID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

inline InterfacePtr<ITBXMLParser> NewParser()
{
    return InterfacePtr<ITBXMLParser>(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
}
