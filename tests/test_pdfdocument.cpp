// The PDF renderer: markup layout (against a recording page with simple
// metrics) and the documents it saves (checked with the poppler tools and
// qpdf).
#include "PdfDocument.h"
#include "PdfMarkupLayout.h"
#include "RecordingLog.h"
#include "ReportTestTools.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <memory>

namespace
{
// One DrawText call as the layout made it: x is the left edge of the run and baseline its vertical
// position, with y growing down the page. The page number is the one current at the time of the
// call, counted from 1.
struct DrawnText
{
    double x;
    double baseline;
    std::string text;
    PdfTextStyle style;
    int page;
};

// One cell frame; x and y are its top left corner, so y + height is the lower edge that must stay
// above AreaBottom().
struct DrawnRect
{
    double x, y, width, height;
    int page;
};

// A page in points, 100 pt wide between the margins; every character is half
// its font size wide and a line is 1.1 times the font size high.
class RecordingPage : public PdfLayoutTarget
{
public:
    double TextWidth(const std::string& text, const PdfTextStyle& style) override
    {
        // A 10 pt character is 5 wide whether bold or not, so exactly 20 of them fill the 100 pt
        // line. size() counts bytes, which equals characters for the ASCII text laid out here.
        return text.size() * style.size * 0.5;
    }
    void DrawText(double x, double baseline, const std::string& text,
                  const PdfTextStyle& style) override
    {
        texts.push_back({x, baseline, text, style, page});
    }
    void DrawRect(double x, double y, double width, double height) override
    {
        rects.push_back({x, y, width, height, page});
    }
    // Only counts up and puts the cursor back at the top. Earlier records stay in texts and rects,
    // so a test sees all pages in one sequence and tells them apart by the page field.
    void NewPage() override
    {
        ++page;
        y = AreaTop();
    }
    double AreaLeft() const override { return 10; }
    double AreaRight() const override { return 110; }
    double AreaTop() const override { return 10; }
    // Returned from a field, unlike the other edges, so that a test can shorten the page before
    // laying out.
    double AreaBottom() const override { return bottom; }
    double CursorY() const override { return y; }
    void SetCursorY(double newY) override { y = newY; }
    double UnitsPerPoint() const override { return 1.0; }
    // With 0 here the tests expect line heights that follow the font: 11 for 10 pt and 22 for 20
    // pt.
    double LineHeight() const override { return 0.0; }
    // The style that text has outside any font or b element: 10 pt, and, as the font test expects,
    // not bold and colour 0.
    PdfTextStyle BaseStyle() const override
    {
        PdfTextStyle style;
        style.size = 10;
        return style;
    }

    // Wraps the markup in a root element, parses it and lays it out from the current cursor, so
    // records of several calls add up. A parse failure is fatal only to this function: the ASSERT
    // returns from Lay, and the calling test goes on with nothing drawn.
    void Lay(const wxString& markup)
    {
        const wxString text = "<xml>" + markup + "</xml>";
        const wxScopedCharBuffer utf8 = text.utf8_str();
        // The stream reads the buffer in place and the buffer may refer to the string's own
        // storage, so text and utf8 must both outlive the parsing.
        wxMemoryInputStream in(utf8.data(), utf8.length());
        wxXmlDocument xml;
        // Without this flag the parser drops text nodes that hold only whitespace, and the layout
        // would never meet such nodes, for example the blank between the two col elements in the
        // table test.
        ASSERT_TRUE(xml.Load(in, "UTF-8", wxXMLDOC_KEEP_WHITESPACE_NODES)) << markup;
        PdfMarkupLayout(*this).LayOut(*xml.GetRoot());
    }

    // Both lists are in drawing order; the tests index into them and rely on it.
    std::vector<DrawnText> texts;
    std::vector<DrawnRect> rects;
    int page = 1;
    // The cursor starts at the value AreaTop() returns; change the two together.
    double y = 10;
    double bottom = 200;
};

// Baseline of a 10 pt line whose top is at top.
double Baseline10(double top)
{
    // Centres a box 9.25 high in the 11 pt line and puts the baseline 7.18 below the top of that
    // box. For top = 10 this gives 10 + 0.875 + 7.18 = 18.055.
    return top + (11.0 - 9.25) / 2.0 + 7.18;
}
} // namespace

TEST(PdfMarkupLayout, WrapsAtBlanksAndKeepsRunsOfBlanks)
{
    RecordingPage page;
    // The first two words with their blank are 17 characters, 85 wide; a third word would make it
    // 26 characters, 130 wide, so it wraps. Three lines of 11 then start at 10, 21 and 32 and
    // leave the cursor at 43.
    page.Lay("<p>aaaaaaaa bbbbbbbb cccccccc</p><p>a   b</p>");
    ASSERT_EQ(page.texts.size(), 3u);
    EXPECT_EQ(page.texts[0].text, "aaaaaaaa bbbbbbbb");
    EXPECT_EQ(page.texts[1].text, "cccccccc"); // the blank at the wrap is gone
    EXPECT_EQ(page.texts[2].text, "a   b");
    EXPECT_DOUBLE_EQ(page.texts[0].x, 10);
    EXPECT_DOUBLE_EQ(page.texts[1].x, 10);
    EXPECT_NEAR(page.texts[0].baseline, Baseline10(10), 1e-9);
    EXPECT_NEAR(page.texts[1].baseline, Baseline10(21), 1e-9);
    EXPECT_NEAR(page.texts[2].baseline, Baseline10(32), 1e-9);
    EXPECT_NEAR(page.y, 43, 1e-9);
}

TEST(PdfMarkupLayout, CutsAWordWiderThanTheLine)
{
    RecordingPage page;
    // 25 characters are 125 wide with no blank to wrap at. The cut comes after 20, which shows
    // that a piece exactly as wide as the line still fits.
    page.Lay("<p>" + wxString('a', 25) + "</p>");
    ASSERT_EQ(page.texts.size(), 2u);
    EXPECT_EQ(page.texts[0].text, std::string(20, 'a'));
    EXPECT_EQ(page.texts[1].text, std::string(5, 'a'));
}

TEST(PdfMarkupLayout, LineBreaks)
{
    struct Case
    {
        const char* markup;
        std::vector<std::string> texts;
        double height; // advance of the cursor
    };
    // Heights are multiples of the 11 pt line. A newline in the text breaks the line just as br
    // does, and empty or blank lines advance the cursor without a DrawText call.
    const Case cases[] = {
        {"<p>a\nb<br />c</p>", {"a", "b", "c"}, 33},
        {"<br />", {}, 11},                 // an empty line
        {"<p>a<br /></p>", {"a"}, 11},      // a break that ends the text opens no line
        {"<p>a<br /><br />b</p>", {"a", "b"}, 33},
        {"<p>x\n </p>", {"x"}, 22},         // a line of one blank keeps its height
    };
    for (const Case& c : cases)
    {
        RecordingPage page;
        page.Lay(c.markup);
        std::vector<std::string> texts;
        for (const auto& t : page.texts)
            texts.push_back(t.text);
        EXPECT_EQ(texts, c.texts) << c.markup;
        EXPECT_NEAR(page.y - 10, c.height, 1e-9) << c.markup;
    }
}

TEST(PdfMarkupLayout, AlignsCentredAndJustified)
{
    RecordingPage page;
    page.Lay("<p align=\"center\">ab</p><p align=\"justify\">aaaaaaaa bbbbbbbb cccccccc dd</p>");
    ASSERT_EQ(page.texts.size(), 4u);
    // "ab" is 10 wide, which leaves 90 to share equally on both sides, so it starts at 55.
    EXPECT_DOUBLE_EQ(page.texts[0].x, 10 + (100 - 10) / 2.0);
    // justified: the wrapped line fills the width, the last line does not
    EXPECT_EQ(page.texts[1].text, "aaaaaaaa");
    EXPECT_DOUBLE_EQ(page.texts[1].x, 10);
    EXPECT_EQ(page.texts[2].text, "bbbbbbbb");
    // The wrapped line is 85 wide and its single gap takes the spare 15: 10 + 40 + 5 + 15 = 70.
    // Words of a justified line are drawn one by one for this, while the last line stays a single
    // run.
    EXPECT_DOUBLE_EQ(page.texts[2].x, 110 - 40);
    EXPECT_EQ(page.texts[3].text, "cccccccc dd");
    EXPECT_DOUBLE_EQ(page.texts[3].x, 10);
}

TEST(PdfMarkupLayout, FontsNestAndAreRestoredOnClose)
{
    RecordingPage page;
    page.Lay("<p><font size=\"20\"><b>x<font color=\"#00ff00\">y</font>z</b></font>w"
             "<font color=\"Red\">r</font></p>");
    ASSERT_EQ(page.texts.size(), 5u);
    // "z" must lose the colour of "y" but keep the size and weight around it, and "w" must be back
    // at the base style. "Red" also shows that colour names in attributes ignore case.
    const struct
    {
        const char* text;
        bool bold;
        double size;
        unsigned long colour;
    } expected[] = {{"x", true, 20, 0}, {"y", true, 20, 0x00FF00}, {"z", true, 20, 0},
                    {"w", false, 10, 0}, {"r", false, 10, 0xFF0000}};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(page.texts[i].text, expected[i].text);
        EXPECT_EQ(page.texts[i].style.bold, expected[i].bold) << i;
        EXPECT_EQ(page.texts[i].style.size, expected[i].size) << i;
        EXPECT_EQ(page.texts[i].style.colour, expected[i].colour) << i;
        EXPECT_NEAR(page.texts[i].baseline, page.texts[0].baseline, 1e-9); // one line
    }
    EXPECT_NEAR(page.y, 10 + 22, 1e-9); // the line is as high as its largest font
}

TEST(PdfMarkupLayout, TableCellsArePaddedFramedAndAsHighAsTheTallest)
{
    RecordingPage page;
    page.Lay("<table border=\"1\" cellpadding=\"2\"><colgroup><col width=\"30\" /> "
             "<col width=\"50\" /></colgroup><tbody><tr><td><p>a</p></td>"
             "<td><p align=\"center\">b\nc</p></td></tr></tbody></table>");
    ASSERT_EQ(page.rects.size(), 2u);
    EXPECT_DOUBLE_EQ(page.rects[0].x, 10);
    EXPECT_DOUBLE_EQ(page.rects[0].width, 30);
    EXPECT_DOUBLE_EQ(page.rects[1].x, 40);
    EXPECT_DOUBLE_EQ(page.rects[1].width, 50);
    // The second cell holds two lines, 22 high, plus padding of 2 above and below. The first has
    // only one line but gets the same frame height of 26.
    EXPECT_DOUBLE_EQ(page.rects[0].height, 2 * 11 + 4);
    EXPECT_DOUBLE_EQ(page.rects[1].height, 2 * 11 + 4);
    ASSERT_EQ(page.texts.size(), 3u);
    EXPECT_DOUBLE_EQ(page.texts[0].x, 12);
    // The second cell starts at 40; padding leaves 46 of its 50 from x = 42, and the 5 wide "b" is
    // centred in that space.
    EXPECT_DOUBLE_EQ(page.texts[1].x, 42 + (46 - 5) / 2.0);
    EXPECT_NEAR(page.texts[0].baseline, Baseline10(12), 1e-9);
    EXPECT_NEAR(page.texts[2].baseline, Baseline10(23), 1e-9);
    EXPECT_NEAR(page.y, 10 + 26, 1e-9);
}

TEST(PdfMarkupLayout, TableWithoutWidthsSharesTheLineAndBorderZeroDrawsNoFrames)
{
    RecordingPage page;
    // The row sits directly in the table here, without tbody or colgroup. Each of the three cells
    // gets a third of 100, which is not exact in binary, hence the tolerance below.
    page.Lay("<table border=\"1\"><tr><td>a</td><td>b</td><td>c</td></tr></table>");
    ASSERT_EQ(page.rects.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(page.rects[i].x, 10 + i * 100.0 / 3, 1e-9);
        EXPECT_NEAR(page.rects[i].width, 100.0 / 3, 1e-9);
    }
    RecordingPage plain;
    plain.Lay("<table border=\"0\" cellpadding=\"2\"><tbody><tr><td>a</td></tr></tbody></table>");
    EXPECT_TRUE(plain.rects.empty());
    EXPECT_EQ(plain.texts.size(), 1u);
}

TEST(PdfMarkupLayout, ARowThatDoesNotFitGoesWholeToTheNextPage)
{
    RecordingPage page;
    wxString markup = "<table border=\"1\" cellpadding=\"2\"><tbody>";
    for (int i = 0; i < 10; ++i)
        markup += wxString::Format("<tr><td>r%d\nx</td><td>y</td></tr>", i);
    page.Lay(markup + "</tbody></table>");
    // rows are 26 high; 7 fit between 10 and 200
    ASSERT_EQ(page.rects.size(), 20u);
    // Seven rows end at 10 + 7 * 26 = 192 and an eighth would reach 218, past 200. With two frames
    // a row, indexes 0 to 13 are on page 1, and 14 is the first cell of row 7.
    for (size_t i = 0; i < page.rects.size(); ++i)
    {
        const DrawnRect& r = page.rects[i];
        EXPECT_LE(r.y + r.height, 200 + 1e-9);
        EXPECT_EQ(r.page, i < 14 ? 1 : 2) << i;
    }
    EXPECT_DOUBLE_EQ(page.rects[14].y, 10);
    // A row draws three texts ("r7", "x", "y"), so row 7 starts at index 21.
    EXPECT_EQ(page.texts[21].text, "r7");
    EXPECT_EQ(page.texts[21].page, 2);
}

TEST(PdfMarkupLayout, TextLinesBreakPages)
{
    RecordingPage page;
    page.bottom = 40; // two 11 pt lines fit between 10 and 40
    // The lines would end at 21, 32 and 43; the third passes 40 and starts again at the top of
    // page 2.
    page.Lay("<p>a\nb\nc</p>");
    ASSERT_EQ(page.texts.size(), 3u);
    EXPECT_EQ(page.texts[1].page, 1);
    EXPECT_EQ(page.texts[2].page, 2);
    EXPECT_NEAR(page.texts[2].baseline, Baseline10(10), 1e-9);
}

TEST(PdfMarkupLayout, UnsupportedMarkupIsReportedAndLeftOut)
{
    RecordingLog::Get().Clear();
    RecordingPage page;
    page.Lay("<p><i>kept</i></p><table><tr><td><table><tr><td>inner</td></tr></table>"
             "outer</td></tr></table><p align=\"right\">r</p>");
    std::vector<std::string> texts;
    for (const auto& t : page.texts)
        texts.push_back(t.text);
    // What is left out differs: the i element and the right alignment lose only their effect and
    // their text is still drawn, whereas the inner table goes together with its content.
    EXPECT_EQ(texts, (std::vector<std::string>{"kept", "outer", "r"}));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Warning, "<i>"));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Warning, "a table inside a table"));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Warning, "align=\"right\""));
}

TEST(PdfMarkupLayout, ElementsNestedTooDeeplyAreReportedAndLeftOut)
{
    // Nesting without bound once overflowed the stack. Built by hand, so
    // that the layout meets the depth itself.
    const auto nested = [](int depth) {
        // Builds depth nested b elements with "deep" in the innermost, then adds "top" to the root
        // after them. That order matters: the first child of the root must be the chain, both for
        // the expected "deeptop" and for the clean-up loop. Parents own the nodes added to them.
        auto root = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "xml");
        wxXmlNode* node = root.get();
        for (int i = 0; i < depth; ++i)
        {
            auto* inner = new wxXmlNode(wxXML_ELEMENT_NODE, "b");
            node->AddChild(inner);
            node = inner;
        }
        node->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), "deep"));
        root->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), "top"));
        return root;
    };
    for (int depth : {PdfMarkupLayout::MaxNesting, PdfMarkupLayout::MaxNesting + 1, 5000})
    {
        RecordingLog::Get().Clear();
        RecordingPage page;
        const std::unique_ptr<wxXmlNode> root = nested(depth);
        PdfMarkupLayout(page).LayOut(*root);
        std::string texts;
        for (const auto& t : page.texts)
            texts += t.text;
        // The limit is inclusive and does not count the root. Past it the deep text is dropped
        // with a warning, but the sibling after the chain is still laid out.
        const bool kept = depth <= PdfMarkupLayout::MaxNesting;
        EXPECT_EQ(texts, kept ? "deeptop" : "top") << depth;
        EXPECT_EQ(RecordingLog::Get().Contains(wxLOG_Warning, "nested deeper than 64 levels"), !kept) << depth;
        // The toolkit's tree frees itself recursively: take it apart from the
        // bottom so that the test's own tree cannot overflow the stack.
        std::vector<wxXmlNode*> chain{root.get()};
        // Follows first children only, from the root down to the text node "deep", using a list
        // instead of recursion.
        while (wxXmlNode* child = chain.back()->GetChildren())
            chain.push_back(child);
        // RemoveChild only unlinks a node, so it has to be deleted here; by then it has no
        // children left and its destructor cannot recurse. The loop stops before index 0 because
        // the unique_ptr owns the root.
        for (size_t i = chain.size() - 1; i > 0; --i)
            if (chain[i - 1]->RemoveChild(chain[i]))
                delete chain[i];
    }
}

TEST(PdfMarkupLayout, TextIsEncodedInWinAnsi)
{
    const struct
    {
        const wchar_t* text;
        // A hex escape swallows all hex digits that follow it, so each one here is followed by a
        // blank, a "q" or the end of the literal.
        const char* bytes;
    } cases[] = {
        {L"Az 12.5", "Az 12.5"},
        {L"33\u00B0 S", "33\xB0 S"},     // degree sign
        {L"\u20AC \u2013 \u201Cq\u201D", "\x80 \x96 \x93q\x94"},
        {L"\u03A9\u4E2D", "??"},          // not in the encoding
        {L"a\tb", "a?b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToWinAnsi(c.text), c.bytes) << wxString(c.text);
}

TEST(PdfMarkupLayout, ReadsColourValues)
{
    unsigned long colour = 1;
    EXPECT_TRUE(ParseMarkupColour("red", colour));
    EXPECT_EQ(colour, 0xFF0000u);
    EXPECT_TRUE(ParseMarkupColour("NAVY", colour));
    EXPECT_EQ(colour, 0x000080u);
    EXPECT_TRUE(ParseMarkupColour("#1a2B3c", colour));
    EXPECT_EQ(colour, 0x1A2B3Cu);
    // A "#" value needs exactly six hex digits, in either case: five are refused, and so is a "g"
    // among them. Names outside the known ones fail as well.
    EXPECT_FALSE(ParseMarkupColour("#12345", colour));
    EXPECT_FALSE(ParseMarkupColour("#12345g", colour));
    EXPECT_FALSE(ParseMarkupColour("rouge", colour));
}

namespace
{
// Writes one A4 page with the given markup and all four properties set, and returns the path of
// the saved file. It uses EXPECT because the ASSERT macros need a function that returns void.
wxString SampleDocument(const wxString& folder, const wxString& markup)
{
    PdfDocument doc(wxPORTRAIT, "mm", wxPAPER_A4);
    doc.SetMargins(20, 15);
    doc.SetDisplayMode(PdfZoom::FullPage, PdfLayout::Continuous);
    doc.AddPage();
    doc.SetCreator("Creator text");
    doc.SetAuthor("Author text");
    doc.SetTitle("Title text");
    doc.SetSubject("Subject text");
    EXPECT_TRUE(doc.SetFont("Helvetica", "", 10));
    doc.SetLineHeight(4);
    doc.WriteXml(markup);
    const wxString path = folder + "/sample.pdf";
    EXPECT_TRUE(doc.SaveAsFile(path));
    return path;
}
} // namespace

TEST(PdfDocument, SavesAnA4DocumentWithPropertiesAndTheBaseFonts)
{
    using reporttest::Quote;
    using reporttest::Run;
    const wxString path = SampleDocument(
        testenv::MakeTempDir(),
        wxString::FromUTF8("<p><b>Bold heading</b></p><p>Plain 33° S \u03A9 &amp; &lt;x&gt;</p>"));
    const std::string info = Run("pdfinfo " + Quote(path));
    // A4 is 210 x 297 mm; at 72 points per 25.4 mm that is 595.276 x 841.89 points.
    EXPECT_NE(info.find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           Title text"), std::string::npos) << info;
    EXPECT_NE(info.find("Subject:         Subject text"), std::string::npos) << info;
    EXPECT_NE(info.find("Author:          Author text"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         Creator text"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    const std::string fonts = Run("pdffonts " + Quote(path));
    EXPECT_NE(fonts.find("Helvetica-Bold "), std::string::npos) << fonts;
    // The blank after the name matters: without it "Helvetica-Bold" alone would satisfy this
    // check.
    EXPECT_NE(fonts.find("Helvetica "), std::string::npos) << fonts;
    const std::string text = Run("pdftotext -layout " + Quote(path) + " -");
    EXPECT_NE(text.find("Bold heading"), std::string::npos) << text;
    // The degree sign comes back from pdftotext as UTF-8, the omega was replaced by "?" when
    // encoded, and the entities appear as plain characters.
    EXPECT_NE(text.find("Plain 33\xC2\xB0 S ? & <x>"), std::string::npos) << text;
    int status = 0;
    const std::string check = Run("qpdf --check " + Quote(path), status);
    EXPECT_EQ(status, 0) << check;
}

TEST(PdfDocument, MarkupThatIsNotWellFormedIsReportedAndLeftOut)
{
    RecordingLog::Get().Clear();
    const wxString folder = testenv::MakeTempDir();
    PdfDocument doc;
    doc.AddPage();
    doc.WriteXml("<p>before</p>");
    // A bare ampersand is not well-formed XML. Only the markup of this one call is lost; the calls
    // before and after it still reach the page.
    doc.WriteXml("<p>Tom & Jerry</p>");
    doc.WriteXml("<p>after</p>");
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "not well-formed")) << RecordingLog::Get().Dump();
    const wxString path = folder + "/bad.pdf";
    ASSERT_TRUE(doc.SaveAsFile(path));
    const std::string text = reporttest::Run("pdftotext " + reporttest::Quote(path) + " -");
    EXPECT_NE(text.find("before"), std::string::npos);
    EXPECT_NE(text.find("after"), std::string::npos);
    EXPECT_EQ(text.find("Jerry"), std::string::npos);
}

TEST(PdfDocument, MarkupNestedTooDeeplyIsReportedAndLeftOut)
{
    // Makes the markup as a string, so that WriteXml itself has to deal with the depth, not just
    // the layout.
    const auto nested = [](int depth, const wxString& inner) {
        wxString markup;
        for (int i = 0; i < depth; ++i)
            markup += "<font size=\"10\">";
        markup += inner;
        for (int i = 0; i < depth; ++i)
            markup += "</font>";
        return markup;
    };
    const wxString folder = testenv::MakeTempDir();
    PdfDocument doc;
    doc.AddPage();
    RecordingLog::Get().Clear();
    // Self-closed elements, comments, CDATA and quoted ">" open nothing.
    doc.WriteXml(nested(63, "<br/><br /><!-- <b> --><![CDATA[<b>]]><font color=\"#000000\" size=\"9\">kept</font>"));
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
    // Deep nesting once overflowed the stack.
    doc.WriteXml(nested(65, "lost"));
    // 65 is one level past the limit. The error check below is met by either call, but the absence
    // of "lost" in the saved text covers both.
    doc.WriteXml(nested(100000, "lost"));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "not well-formed was left out (elements nested deeper "
                                                          "than 64 levels)"))
        << RecordingLog::Get().Dump();
    doc.WriteXml("<p>after</p>");
    const wxString path = folder + "/deep.pdf";
    ASSERT_TRUE(doc.SaveAsFile(path));
    const std::string text = reporttest::Run("pdftotext " + reporttest::Quote(path) + " -");
    EXPECT_NE(text.find("kept"), std::string::npos) << text;
    EXPECT_NE(text.find("after"), std::string::npos) << text;
    EXPECT_EQ(text.find("lost"), std::string::npos) << text;
}

TEST(PdfDocument, AFailedWriteIsAFailedSave)
{
    PdfDocument doc;
    doc.AddPage();
    doc.WriteXml("<p>text</p>");
    // On Linux /dev/full can be opened but writing to it fails for lack of space, so this tests
    // write errors; the next path fails earlier, as its folder does not exist.
    EXPECT_FALSE(doc.SaveAsFile("/dev/full"));
    EXPECT_FALSE(doc.SaveAsFile(testenv::MakeTempDir() + "/missing/folder/x.pdf"));
}

TEST(PdfDocument, RefusesFontsItDoesNotHave)
{
    PdfDocument doc;
    // The style letter is accepted in lower case. Below, an unavailable family and an unavailable
    // style of a known family are both refused through the return value.
    EXPECT_TRUE(doc.SetFont("Arial", "b", 9));
    EXPECT_FALSE(doc.SetFont("Times", "", 10));
    EXPECT_FALSE(doc.SetFont("Helvetica", "I", 10));
}
