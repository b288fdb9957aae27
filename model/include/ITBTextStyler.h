#pragma once
// The text styler: turns the style codes of field content (the project's text tags, HTML
// tags, character references and {field} references) into formatting of a story. A service
// on the utility boss (Utils<ITBTextStyler>); the general utilities make a fresh styler
// boss (kTBTextStylerBoss) for each entity encoding or decoding. The operations keep their
// fixed order: the user-interface plug-in calls through this table.
//
// A styler keeps working state for one insertion, so it serves one insertion at a time.

#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

#include <boost/shared_ptr.hpp>

class AttributeBossList;
class ITBFieldDefinition;
class ITBProject;
class ITBRecord;
class ITBTextTagCollection;
class ITextModel;
class RangeData;
class WideString;

class ITBTextStyler : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTEXTSTYLER;

    // Inserts `content` at `position` with its style codes applied from where each stood to
    // the end of the content. `insertedLength` is 0 first and, at the end, every character
    // the insertion added to the story (codes kept as hidden text included); it stays 0
    // when nothing was inserted. Without a story nothing happens and `insertedLength` is
    // not touched. HTML tags and references are recognised only with `recogniseHTML`;
    // text tags always. The last argument has no effect.
    virtual void InsertText(ITBFieldDefinition* definition, ITBRecord* record, ITextModel* story, ITBProject* project,
                            int32 position, const PMString& content, int32& insertedLength, bool16 recogniseHTML,
                            bool16 unused) = 0;
    // [start, start + length) deleted and `content` then inserted at `start` as InsertText
    // inserts it; `insertedLength` as there.
    virtual void ReplaceText(ITBFieldDefinition* definition, ITBRecord* record, ITextModel* story, ITBProject* project,
                             int32 start, int32 length, const PMString& content, int32& insertedLength,
                             bool16 recogniseHTML) = 0;
    // Whether ReplaceText puts `content` in as one edit over replaced text formatted as
    // the insertion would format it (flat HTML content).
    virtual bool16 ReplacesInOneEdit(const ITBFieldDefinition* definition, const PMString& content,
                                     bool16 recogniseHTML) const = 0;
    // The text the content shows without its codes, tables flattened to their cells' texts;
    // an HTML field (type 1 or 2) through the HTML parser. A project only adds its text tags.
    virtual void RemoveStyleCodes(ITBFieldDefinition* definition, ITBRecord* record, ITBProject* project,
                                  const PMString& content, PMString& plain, bool16 recogniseHTML,
                                  bool16& containsTable) = 0;
    // True when the front document has the style sheet of every text tag; shows nothing.
    virtual bool16 WarnIfSheetsAreMissing(ITBTextTagCollection* tags) = 0;
    // Does nothing.
    virtual void AddTags(ITBFieldDefinition* definition, PMString& text) = 0;
    virtual void ApplyFontToEntity(ITextModel* story, int32 start, int32 length) = 0;
    // Every character reference ("&eacute;", "&#233;", "&#xE9;") replaced by its character.
    virtual void DecodeEntities(PMString& text) = 0;
    // Every character that has a reference name replaced by it.
    virtual void EncodeEntities(PMString& text) = 0;
    // A character style, else a paragraph style, of that name over the range; true when one was applied.
    virtual bool16 ApplyStyleSheetToTextRange(WideString& styleName, ITextModel* story, int32 start, int32 length) = 0;
    virtual void ApplyJustifyParagraphTag(ITextModel* story, int32 start, int32 length, const PMString& value) = 0;
    virtual void ApplyFontColor(ITextModel* story, int32 start, int32 length, const PMString& value) = 0;
    virtual void ApplyFontSize(ITextModel* story, int32 start, int32 length, const PMString& value) = 0;
    virtual void ApplyFontFace(ITextModel* story, int32 start, int32 length, const PMString& value) = 0;
    virtual bool16 HTMLFragment_InsertImage(ITextModel* story, int32 position, const PMString& source,
                                            const PMString& alternative, PMReal width, PMReal height,
                                            const PMString& align, const PMString& style, const PMString& rule,
                                            const PMString& link, const PMString& title, UIDRef& placed) = 0;
    // True when a formatting rule of that name was placed at the range.
    virtual bool16 HTMLFragment_InsertRule(const WideString& ruleName, ITextModel* story, const RangeData& range) = 0;
    virtual ErrorCode ApplyOverrides(ITextModel* story, int32 start, int32 length,
                                     boost::shared_ptr<AttributeBossList> overrides, ClassID styleClass) = 0;
    // RemoveStyleCodes through the HTML fragment's parser, with its HTML flags.
    virtual void RemoveStyleCodes_v2(ITBRecord* record, ITBProject* project, const PMString& content, PMString& plain,
                                     bool16 unused, bool16& containsTable, int32 htmlFlags) = 0;
};
