// Lays out the small XML-like markup of the PDF reports on pages:
//  - <p align="left|center|justify">, <font size="pt" color="name|#RRGGBB">,
//    <b> (nested, each restored on close), <br />;
//  - "\n" in text is a line break, runs of blanks are kept, text wraps at
//    blanks (a word wider than the line is cut);
//  - <table border="0|1" cellpadding="u"> with <colgroup><col width="u" />,
//    <tbody>, <tr> and <td> (u in the document's unit); a table without widths
//    shares the width between the margins equally; cells are padded, framed
//    when the border is 1, a row is as tall as its tallest cell and a row that
//    does not fit on the page goes whole to the next page.
// Anything else is reported in the log and left out (the text inside an
// unknown inline tag is still laid out), and so are elements nested deeper
// than MaxNesting.
//
// The layout draws through PdfLayoutTarget, so it does not depend on how the
// page is produced. Only the Helvetica family is laid out.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

class wxXmlNode;

// The font and colour of a piece of text.
struct PdfTextStyle
{
    bool bold = false;
    double size = 12.0;        // points
    unsigned long colour = 0;  // 0xRRGGBB

    bool operator==(const PdfTextStyle& o) const
    {
        return bold == o.bold && size == o.size && colour == o.colour;
    }
    bool operator!=(const PdfTextStyle& o) const { return !(*this == o); }
};

// The text in the WinAnsi encoding of the base-14 fonts; every character the
// encoding cannot hold becomes "?".
std::string ToWinAnsi(const wxString& text);

// Colour of a markup colour value: one of the sixteen HTML colour names (any
// letter case) or "#RRGGBB". False when the value is neither.
bool ParseMarkupColour(const wxString& value, unsigned long& colour);

// What the layout needs of the document it lays out on. Lengths are in the
// document's unit, measured from the top-left corner of the page.
class PdfLayoutTarget
{
public:
    virtual ~PdfLayoutTarget() = default;

    // Width of WinAnsi text in the style.
    virtual double TextWidth(const std::string& text, const PdfTextStyle& style) = 0;
    // Draws WinAnsi text with its left end at x on the baseline.
    virtual void DrawText(double x, double baseline, const std::string& text,
                          const PdfTextStyle& style) = 0;
    // Draws the frame of a rectangle.
    virtual void DrawRect(double x, double y, double width, double height) = 0;
    // Starts a new page; the cursor goes to the top margin.
    virtual void NewPage() = 0;

    // The writing area of the current page.
    virtual double AreaLeft() const = 0;
    virtual double AreaRight() const = 0;
    virtual double AreaTop() const = 0;
    virtual double AreaBottom() const = 0;
    // The vertical position where the next line starts.
    virtual double CursorY() const = 0;
    virtual void SetCursorY(double y) = 0;

    // Document units per point.
    virtual double UnitsPerPoint() const = 0;
    // The least height of a line of text.
    virtual double LineHeight() const = 0;
    // The style text starts with.
    virtual PdfTextStyle BaseStyle() const = 0;
};

class PdfMarkupLayout
{
public:
    // Elements nested deeper than this are reported and left out.
    static constexpr int MaxNesting = 64;

    explicit PdfMarkupLayout(PdfLayoutTarget& target);

    // Lays out the children of root from the cursor on, starting on a new
    // line at the left margin; leaves the cursor below what was laid out.
    void LayOut(const wxXmlNode& root);

    enum class Align { Left, Center, Justify };

    // A word, a run of blanks or a line break, with its style.
    struct Piece
    {
        enum class Kind { Word, Blank, Break } kind = Kind::Word;
        std::string text; // WinAnsi
        PdfTextStyle style;
        double width = 0.0;
    };

    // One line of a paragraph, ready to be drawn.
    struct Line
    {
        std::vector<Piece> pieces;
        double width = 0.0;    // of the pieces
        double height = 0.0;
        double fontSize = 0.0; // largest on the line, points
        Align align = Align::Left;
        bool stretch = false;  // justified: blanks widen to fill the line
        bool hasWord = false;  // holds a word, not only blanks
    };

private:
    struct Paragraph
    {
        std::vector<Piece> pieces;
        Align align = Align::Left;
    };

    struct Cell
    {
        std::vector<Line> lines;
        double height = 0.0;
    };

    // Collects the inline content of node's children into para; flushes
    // finished paragraphs as lines into out. Tables are laid out at once when
    // topLevel, else reported and left out.
    void Collect(const wxXmlNode& node, const PdfTextStyle& style, Paragraph& para,
                 std::vector<Line>& out, double width, bool topLevel);
    void CollectElement(const wxXmlNode& node, const PdfTextStyle& style, Paragraph& para,
                        std::vector<Line>& out, double width, bool topLevel);
    void AddText(const wxString& text, const PdfTextStyle& style, Paragraph& para);
    void AddPiece(Piece::Kind kind, const wxString& text, const PdfTextStyle& style,
                  Paragraph& para);
    // Breaks the paragraph into lines of at most width and empties it.
    void Flush(Paragraph& para, std::vector<Line>& out, double width);
    void FinishLine(Line& line, std::vector<Line>& out, bool wrapped);
    void AddWord(const Piece& word, Line& line, std::vector<Line>& out, double width);

    // Draws lines at the cursor, breaking pages; empties the list.
    void EmitLines(std::vector<Line>& lines);
    void DrawLine(const Line& line, double x, double y, double width);

    void LayOutTable(const wxXmlNode& table, const PdfTextStyle& style);
    Cell LayOutCell(const wxXmlNode& td, const PdfTextStyle& style, double width);

    void Unsupported(const wxString& what);

    PdfLayoutTarget& m_target;
    int m_depth = 0; // elements open around the one being laid out
};
