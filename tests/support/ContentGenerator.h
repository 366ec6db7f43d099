#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

#include "Platform/Content/ContentRules.h"

// The worst pages the allowlist lets through, made from the allowlist's own
// tables (ContentRules.h): every element kept, each with every attribute it
// keeps at its cap, every style property at its cap, crossed with every
// count a page is held to (each page reaches its count, or the budget, which
// a full sheet over its elements would reach long before the count), and
// the products whose cost the engine multiplies (a sheet's selector and
// declaration pairs over the elements they match, in a full sheet of each
// selector form, tables nested with their span areas and the columns
// rowspans push cells into, heights the page does not write, colour emoji),
// and what the engine does that no count names (engineRows, colourGlyphRows,
// and the fonts, separators and member texts). A rule added to the tables enters
// these pages by construction; a count the generator does not know how to
// reach is a row of its own that makes nothing (`make` answers an empty
// page), so a check over the rows sees it.
//
// The pages are large (up to some megabytes): each row makes its page when
// asked. Plain functions; any thread.
namespace content_generator {

struct Row {
    QString name;  // what the page multiplies, e.g. "td × cells"
    std::function<QString()> make;
};

// Every row: each element crossed with each count, the products, then what
// the engine does that no count names, the colour glyphs, the fonts a page
// names and the fonts a layout loads, the separators and the member texts.
QList<Row> worstPages();
// The rows of one kind, for a test or a benchmark that takes a share.
QList<Row> elementRows();  // each element × each crossed count (and text of emoji)
QList<Row> productRows();  // sheets, tables, heights, emoji, text forms
// What the engine does that no count names, each at the caps: line breaks
// (<pre> newlines, U+2029) as lines, frames narrowed by list and
// quote indents, by cell padding, spacing and border and by a wide sibling
// cell, pictures within one paragraph, and pictures turned by their EXIF
// orientation.
QList<Row> engineRows();
// Marks after a letter or a digit that the colour emoji font draws, each a
// picture decoded at every layout: keycaps and skin tones.
QList<Row> colourGlyphRows();
// Fonts a page names: every size in whole pixels and points (and the units
// the engine does not read) over a letter of every script, every weight and
// style, every installed and generic family and the colour emoji family in
// each way a page may name one, and digits in the colour emoji family.
QList<Row> fontRows();
// Each character the engine starts a block or a line at, between letters
// and alone, in a paragraph and in pre, under a 1 px font.
QList<Row> separatorRows();
// The member texts of many items as a page of 20 paragraphs: letters of
// both directions in turn, a letter of every script, skin tones after
// letters.
QList<Row> memberTextRows();

// A letter of every script Qt's Unicode tables name (QChar::script): the
// first letter of each, from U+0041 on.
const QString& lettersOfEveryScript();
// Every character the engine starts a block or a line at
// (TextRuns::separator, which TextRunsTest holds to what the engine does).
QList<char32_t> separators();
// The fonts a layout loads on a thread that has not drawn them before, one
// for each font and script: a letter of each script the engine knows in
// each font size a page may name, a paragraph for each size or all in one
// paragraph (one step of the engine).
QList<Row> fontLoadRows();

// How the generator reaches a count of ContentRules' kCounts: crossed with
// every element, carried by every page (the full sheet, the attributes of
// each element), or by a product row of its own. None: it does not know it.
enum class Reach { None, Crossed, EveryPage, Product };
Reach reachOf(QStringView count);

// The parts, each at its cap (`variant` cycles through the keywords and the
// properties, so that every one of them appears over a page):
// an attribute's value, a property's declaration, a selector of a form
// naming `element` with the classes every element carries, a full sheet
// over `element`, and one element with `inner` inside (in the context it
// needs: a cell in a row of a table, an item in a list).
QString attributeValue(const platform::content::AttributeRule& rule, int variant);
QString declaration(const platform::content::PropertyRule& rule, int variant);
QString selector(platform::content::SelectorForm form, QStringView element, int variant);
QString fullSheet(QStringView element);
QString element(const platform::content::ElementRule& rule, int variant, const QString& inner);

// Shapes the product rows are made of, for a benchmark's own inputs: a table
// of `fanOut` cells, each holding such a table, `depth` levels down; and
// text as a server that escapes every character past ASCII writes it.
QString tableTree(int depth, int fanOut);
QString asReferences(const QString& text);
// A letter of each script the engine tells apart, and those letters in each
// of `sizes` font sizes from `firstSize` pixels on, a paragraph for each
// size or all in one.
QString scriptsInSizes(int sizes, bool oneParagraph, int firstSize = 1);

}  // namespace content_generator
