// The class factory's makers of XML nodes and class mappers.

#include "TBClassMakers.h"
#include "TBXMLClassMapper.h"
#include "TBXMLNode.h"

REGISTER_CLASS_MAKER(fNewXMLNode, []() -> ITBXMLNode* { return new TBXMLNode; })
REGISTER_CLASS_MAKER(fNewXMLClassMapperOfParent,
                     [](ITBXMLClassMapper* parent, const PMString& name) -> ITBXMLClassMapper* {
                         return new TBXMLClassMapper(parent, name);
                     })
REGISTER_CLASS_MAKER(fNewXMLClassMapperOfParser,
                     [](ITBXMLParser* parser, const PMString& name, ITBXMLClassMapper::eMode mode)
                         -> ITBXMLClassMapper* { return new TBXMLClassMapper(parser, name, mode); })
REGISTER_CLASS_MAKER(fNewXMLClassMapperOfNode,
                     [](ITBXMLNode* node, ITBXMLClassMapper::eMode mode) -> ITBXMLClassMapper* {
                         return new TBXMLClassMapper(node, mode);
                     })
REGISTER_CLASS_MAKER(fNewXMLClassMapper, []() -> ITBXMLClassMapper* { return new TBXMLClassMapper; })
