#pragma once
// What a text attribute is and how it behaves in styles and composition. Every attribute
// class carries one; the host asks it whether the attribute belongs to paragraphs and
// for a description people (and document dumps) can read.

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class AttributeBossList;
class ICompositionStyle;
class IDataBase;
class IDrawingStyle;

class IAttrReport : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IATTRREPORT;

    virtual bool16 IsParagraphAttribute() const = 0;
    // Whether a local override stays when another style is applied.
    virtual bool16 LastsThroughStyleChange() const = 0;
    // Whether text typed after the attributed text takes it on.
    virtual bool16 AutomaticContinuation() const = 0;
    virtual bool16 CanBeInStyle() const = 0;
    virtual bool16 RequiresRecomposition() const = 0;
    // Hands the attribute's effect to the composer; attributes that do not shape text do nothing.
    virtual void TellComposition(ICompositionStyle* composition, IDrawingStyle* drawing) const = 0;
    // Appends a short description of the value ("12 pt") to `description`.
    virtual void AppendDescription(PMString* description, IDataBase* db, const AttributeBossList* list) const = 0;
};
