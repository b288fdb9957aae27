#pragma once
// The attributes of a table's cells that are neither text nor geometry: each cell's fill (a
// swatch name or a colour value) and fill tint (percent), its script labels (values under
// keys; the label attribute is the one under "label"), the vertical justification of its text,
// the weight, colour and tint of the stroke on each of its four edges, its four insets and
// the rotation of its text.
// They belong to the cell's grid ID, so they stay with the cell when rows around it are
// inserted or deleted; a merged cell keeps them on its anchor.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "tables/ITableModel.h"
#include "tables/TablesIDs.h"

class ITableCellAttributes : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLECELLATTRIBUTES;

    // A stroke or inset attribute is its property plus the edge (eEdge): kStrokeWeight +
    // kTopEdge is the weight of the top stroke, kInset + kLeftEdge the left inset. Weights,
    // tints and insets are decimal numbers, vertical justification an eVerticalJustification.
    enum eAttribute : int32 {
        kFill = 1,
        kLabel = 2,
        kVerticalJustification = 3,
        kFillTint = 4,
        kStrokeWeight = 10,
        kStrokeColor = 20,
        kStrokeTint = 30,
        kInset = 40,  // the space between the cell's edge and its text, in points
        kRotation = 50,  // the angle the cell's text is turned by, in degrees
    };
    enum eEdge : int32 { kLeftEdge = 0, kRightEdge = 1, kTopEdge = 2, kBottomEdge = 3 };
    // Where a cell's text sits between the cell's top and bottom.
    enum eVerticalJustification : int32 { kVJTop = 0, kVJCenter = 1, kVJBottom = 2, kVJJustify = 3 };

    static constexpr bool IsStrokeProperty(int32 attribute)
    {
        return attribute == kStrokeWeight || attribute == kStrokeColor || attribute == kStrokeTint;
    }
    static constexpr eAttribute StrokeAttribute(eAttribute property, eEdge edge)
    {
        return static_cast<eAttribute>(static_cast<int32>(property) + static_cast<int32>(edge));
    }
    static constexpr bool IsAttribute(int32 attribute)
    {
        if (attribute >= kFill && attribute <= kFillTint) return true;
        if (attribute == kRotation) return true;
        const int32 property = attribute - attribute % 10;
        return attribute > 0 && (IsStrokeProperty(property) || property == kInset) && attribute % 10 <= kBottomEdge;
    }
    // Every attribute, in the order dumps show them, each with its name there.
    static constexpr int32 kAttributeCount = 21;
    static constexpr eAttribute NthAttribute(int32 n)
    {
        return n < 4    ? static_cast<eAttribute>(kFill + n)
               : n < 20 ? StrokeAttribute(static_cast<eAttribute>(kStrokeWeight + 10 * ((n - 4) / 4)),
                                          static_cast<eEdge>((n - 4) % 4))
                        : kRotation;
    }
    static const char* GetName(eAttribute attribute);

    // Empty when the cell has none.
    virtual PMString Get(GridID cell, eAttribute attribute) const = 0;

    // For the table commands (journaled): an empty value takes the attribute away.
    virtual void Set(GridID cell, eAttribute attribute, const PMString& value) = 0;

    // The cell's script label under `key` (keys compare exactly); empty when it has none.
    // Get and Set of kLabel are the label under kLabelKey.
    static constexpr const char* kLabelKey = "label";
    virtual PMString GetLabel(GridID cell, const PMString& key) const = 0;
    // The keys the cell has labels under, in their sorted order.
    virtual K2Vector<PMString> GetLabelKeys(GridID cell) const = 0;
    // For the table commands (journaled): an empty value takes the label away.
    virtual void SetLabel(GridID cell, const PMString& key, const PMString& value) = 0;
    // For the delete-rows command (journaled): the cells are gone, and so are their attributes.
    virtual void CellsDeleted(const K2Vector<GridID>& cells) = 0;
};
