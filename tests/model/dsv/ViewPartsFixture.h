#pragma once
// A running host with one open project ("Products") for the tests of a view's parts: their
// XML forms as compact text, their stream forms through a memory stream, and records made
// of real fields.

#include "fields/DefinitionListFixture.h"
#include "records/RecordFixture.h"

#include "ITBClassFactory.h"
#include "ITBXMLAttribute.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBXMLClassMapper.h"

#include "base/MemoryStream.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <gtest/gtest.h>

#include <string>

class ViewPartsFixture : public DefinitionListFixture {
protected:
    static std::string Text(const PMString& text) { return text.GetUTF8String(); }

    // `<name a=v ...>children</name>`, attributes in their order, no quotes.
    static std::string Dump(const ITBXMLNode* node)
    {
        std::string out = "<" + Text(node->GetName());
        for (int32 i = 0; i < node->NoOfAttributes(); ++i) {
            const ITBXMLAttribute* attribute = node->GetNthAttribute(i);
            out += " " + Text(attribute->GetName()) + "=" + Text(attribute->GetValue());
        }
        out += ">";
        for (int32 i = 0; i < node->NoOfChildren(); ++i) out += Dump(node->GetNthChild(i));
        return out + "</" + Text(node->GetName()) + ">";
    }

    // What `part` writes onto an element named `element`.
    template <class Part>
    static std::string WriteXML(Part* part, const char* element)
    {
        TBRefCountedPtr<ITBXMLNode> node(Utils<ITBClassFactory>()->NewXMLNode(), kTrue);
        node->SetName(PMString(element));
        TBRefCountedPtr<ITBXMLClassMapper> mapper(new TBXMLClassMapper(node.get(), ITBXMLClassMapper::eWrite), kTrue);
        part->ReadWriteXML(mapper.get());
        return Dump(node.get());
    }

    // Lets `part` read `xml`, whose document element is `element`. False when the mapper
    // raised its rule violation (a missing mandatory attribute).
    template <class Part>
    static bool ReadXML(Part* part, const char* element, const std::string& xml)
    {
        InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        const std::string document = "<tabrova>" + xml + "</tabrova>";
        EXPECT_TRUE(
            parser->ParseBuffer(reinterpret_cast<const uchar*>(document.data()), static_cast<int32>(document.size())));
        try {
            TBRefCountedPtr<ITBXMLClassMapper> mapper(
                new TBXMLClassMapper(parser.get(), PMString(element), ITBXMLClassMapper::eRead), kTrue);
            part->ReadWriteXML(mapper.get());
        } catch (const TBXMLClassMapper::RuleViolationException&) {
            return false;
        }
        return true;
    }

    // Writes `from` through its persistent read-write function and reads the bytes into `into`.
    template <class Part>
    static void StreamInto(Part* from, Part* into, ImplementationID implementation)
    {
        MemoryStream out;
        from->ReadWrite(&out, implementation);
        MemoryStream in(out.GetBytes());
        into->ReadWrite(&in, implementation);
    }

    template <class Interface>
    static InterfacePtr<Interface> NewPart(ClassID boss)
    {
        return InterfacePtr<Interface>(static_cast<Interface*>(CreateObject(boss, Interface::kDefaultIID)));
    }

    RecordFixture fRecords;
};
