/*
 * Copies, assigns and destroys table cells, whose text, spans and flags are held by value while
 * four attached objects are held by counted reference. Copies of a cell share those four objects,
 * so a change made inside one of them through one cell is seen through the other. Pointer changes
 * go through one helper that keeps the counts balanced. Assigning a different number to a span
 * also tells the table shape code that spans have changed.
 */
#include "TBHTMLTableCell.h"

#include "ITBCellFormattingOptions.h"
#include "ITBClassFactory.h"
#include "TBHTMLTableShape.h"
#include "objectmodel/Utils.h"

namespace {

template <class T>
void Share(T*& slot, T* object)
{
    if (slot == object) return;
    // The new object is counted before the old one is released, because that release may destroy
    // the old object and with it the last other reference to the new one.
    if (object) object->AddRef();
    if (slot) slot->Release();
    slot = object;
}

}  // namespace

TBHTMLTableCell::Span& TBHTMLTableCell::Span::operator=(int32 span)
{
    // Going from 1 to 3 is noted, while writing 3 over 3 is not, so rewriting the same span costs
    // no notice.
    if (span == fSpan) return *this;
    fSpan = span;
    TBHTMLTableShape::NoteSpanChange();
    return *this;
}

TBHTMLTableCell::TBHTMLTableCell(const TBHTMLTableCell& other)
    : fText(other.fText),
      fSecondaryText(other.fSecondaryText),
      fFree(other.fFree),
      fColSpan(other.fColSpan),
      fRowSpan(other.fRowSpan),
      fHeader(other.fHeader),
      fFooter(other.fFooter),
      fImage(other.fImage),
      fHidden(other.fHidden),
      fCommand(other.fCommand),
      fStyleName(other.fStyleName),
      fIndex(other.fIndex),
      fHorizontalMerge(other.fHorizontalMerge),
      fVerticalMerge(other.fVerticalMerge),
      fWidthMode(other.fWidthMode),
      fDeleteMode(other.fDeleteMode),
      fVerticalAlignment(other.fVerticalAlignment),
      fRotation(other.fRotation),
      fWidthText(other.fWidthText),
      fHeightText(other.fHeightText)
{
    // Share reads the slot before filling it, so these four pointers must already be null here.
    Share(fFormattingOptions, other.fFormattingOptions);
    Share(fTabularCell, other.fTabularCell);
    Share(fContentFragment, other.fContentFragment);
    Share(fXMLNode, other.fXMLNode);
}

TBHTMLTableCell& TBHTMLTableCell::operator=(const TBHTMLTableCell& other)
{
    if (this == &other) return *this;
    fText = other.fText;
    fSecondaryText = other.fSecondaryText;
    fFree = other.fFree;
    fColSpan = other.fColSpan;
    fRowSpan = other.fRowSpan;
    fHeader = other.fHeader;
    fFooter = other.fFooter;
    fImage = other.fImage;
    fHidden = other.fHidden;
    fCommand = other.fCommand;
    fStyleName = other.fStyleName;
    fIndex = other.fIndex;
    fHorizontalMerge = other.fHorizontalMerge;
    fVerticalMerge = other.fVerticalMerge;
    fWidthMode = other.fWidthMode;
    fDeleteMode = other.fDeleteMode;
    fVerticalAlignment = other.fVerticalAlignment;
    fRotation = other.fRotation;
    fWidthText = other.fWidthText;
    fHeightText = other.fHeightText;
    Share(fFormattingOptions, other.fFormattingOptions);
    Share(fTabularCell, other.fTabularCell);
    Share(fContentFragment, other.fContentFragment);
    Share(fXMLNode, other.fXMLNode);
    return *this;
}

TBHTMLTableCell::~TBHTMLTableCell()
{
    // The type is spelled out because a bare nullptr gives the template nothing to deduce T from.
    Share<ITBCellFormattingOptions>(fFormattingOptions, nullptr);
    Share<ITBRefCountedObject>(fTabularCell, nullptr);
    Share<ITBRefCountedObject>(fContentFragment, nullptr);
    Share<ITBRefCountedObject>(fXMLNode, nullptr);
}

// Options are made on the first call and kept for later ones. The result is null if there are none
// yet and no factory is available.
ITBCellFormattingOptions* TBHTMLTableCell::GetFormattingOptions()
{
    if (fFormattingOptions) return fFormattingOptions;
    Utils<ITBClassFactory> factory;
    if (factory) SetFormattingOptions(factory->NewCellFormattingOptions());
    return fFormattingOptions;
}

// Null drops the cell's reference, after which GetFormattingOptions makes new options.
void TBHTMLTableCell::SetFormattingOptions(ITBCellFormattingOptions* options)
{
    Share(fFormattingOptions, options);
}

void TBHTMLTableCell::SetTabularCell(ITBRefCountedObject* cell)
{
    Share(fTabularCell, cell);
}

void TBHTMLTableCell::SetContentFragment(ITBRefCountedObject* fragment)
{
    Share(fContentFragment, fragment);
}

void TBHTMLTableCell::SetXMLNode(ITBRefCountedObject* node)
{
    Share(fXMLNode, node);
}
