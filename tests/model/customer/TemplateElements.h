#pragma once
// The "idms" elements of a template XML text, as the template import reads them (read-mode
// mappers); the parser is kept with them, since they stand on its tree.

#include "ITBClassFactory.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLParser.h"
#include "TBRefCountedPtr.h"
#include "TBXMLHelpers.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <string>

struct TemplateElements {
    explicit TemplateElements(const std::string& xml) : fParser(NewParser())
    {
        if (!fParser ||
            !fParser->ParseBuffer(reinterpret_cast<const uchar*>(xml.data()), static_cast<int32>(xml.size())))
            return;
        TBRefCountedPtr<ITBXMLClassMapper> root(
            Utils<ITBClassFactory>()->NewXMLClassMapper(fParser->GetRootNode(), ITBXMLClassMapper::eRead), kTrue);
        TBRefCountedPtr<ITBXMLClassMapper> top(root->GetChildNodeMapper(PMString("template-import"), kTrue), kFalse);
        top->ReadCollectionOf(fElements, PMString("idms"), 0, 100);
    }

    InterfacePtr<ITBXMLParser> fParser;
    TBRefCountedList<ITBXMLClassMapper> fElements;
};
