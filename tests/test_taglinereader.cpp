// The tag-bounded pieces in which GPX and KML files are scanned.
#include "MapListTestUtil.h"
#include "TagLineReader.h"
#include "zwxFileCommon.h"

#include <gtest/gtest.h>
#include <wx/txtstrm.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{
// All pieces, taken alternately through Refill and through the stream.
std::vector<std::string> Pieces(TagLineReader& reader)
{
    // The pieces collect in reading order whichever call delivered them, so an expected list also
    // checks that Refill and Stream() share one position in the file: a call with a position of
    // its own would repeat or skip pieces.
    std::vector<std::string> pieces;
    // The first piece comes from Refill, the second from the stream, and so on. Eof is asked
    // before each read, so an empty file gives an empty list rather than one empty piece.
    for (bool viaStream = false; !reader.Eof(); viaStream = !viaStream)
    {
        wxString piece;
        if (viaStream)
            piece = reader.Stream().ReadLine();
        else
            reader.Refill(piece);
        pieces.push_back(piece.utf8_string());
    }
    return pieces;
}

// Writes the bytes to a file, because the reader takes a path. EXPECT_TRUE is used since gtest's
// ASSERT macros return without a value and cannot stand in a function that returns one.
std::vector<std::string> Pieces(const std::string& bytes)
{
    TagLineReader reader(maptest::WriteMapFile("p.kml", bytes));
    EXPECT_TRUE(reader.IsOpened());
    return Pieces(reader);
}

using V = std::vector<std::string>;
} // namespace

TEST(TagLineReader, CutsBetweenTagsOnly)
{
    // The blank after </b> stays at the end of its piece, while the line feed after <c/> is
    // dropped. There is no cut before </b>, because text and not a tag stands in front of it.
    EXPECT_EQ(Pieces("<a><b>text</b> <c/>\n<d>"), (V{"<a>", "<b>text</b> ", "<c/>", "<d>"}));
    EXPECT_EQ(Pieces("<name>A > B</name><x>"), (V{"<name>A > B</name>", "<x>"}));
    // A line break ends a piece even inside a tag, so a tag written over two lines arrives as two
    // pieces.
    EXPECT_EQ(Pieces("<t a=\"1\"\n b=\"2\"><u>"), (V{"<t a=\"1\"", " b=\"2\">", "<u>"}));
}

TEST(TagLineReader, KeepsCDataAndCommentsWhole)
{
    // The section is a piece of its own, cut off from <name> before it and </name> after it, but
    // the neighbouring tags <b><i> inside it cause no cut.
    EXPECT_EQ(Pieces("<name><![CDATA[<b><i>A</i></b>]]></name><x>"),
              (V{"<name>", "<![CDATA[<b><i>A</i></b>]]>", "</name>", "<x>"}));
    EXPECT_EQ(Pieces("<!-- <a><b> --><c>"), (V{"<!-- <a><b> -->", "<c>"}));
    // The dashes that open the comment do not also close it: <!--> is still open, and the piece
    // runs on to the later -->.
    EXPECT_EQ(Pieces("<!--><a>--><c>"), (V{"<!--><a>-->", "<c>"}));
    EXPECT_EQ(Pieces("<!-- <a>\n<b> --><c>"), (V{"<!-- <a>", "<b> -->", "<c>"}));
}

TEST(TagLineReader, CutsLongTextAfterABlank)
{
    std::string text = "<coordinates>";
    // 200 tuples of 8 characters and the two tags (13 and 14) make 1627 characters, which at no
    // more than 530 each need at least four pieces.
    for (int i = 0; i < 200; ++i)
        text += "1.5,2.5 ";
    const V pieces = Pieces(text + "</coordinates>");
    ASSERT_GE(pieces.size(), 3u);
    std::string joined;
    for (const std::string& p : pieces)
    {
        EXPECT_LE(p.size(), 530u);
        joined += p;
    }
    // Joining the pieces must give back the input exactly, so a cut in long text drops no
    // character, unlike a cut at a line break.
    EXPECT_EQ(joined, text + "</coordinates>");
    // A tuple is "1.5,2.5 ": a cut after the comma would give '2' here, and one before the blank
    // would give ' '.
    EXPECT_EQ(pieces[1].front(), '1'); // cut between tuples, never inside one
}

TEST(TagLineReader, CutsCoordinatesOnlyBetweenTuples)
{
    // Tuples written with blanks after (and before) their commas.
    std::string text = "<kml:coordinates>";
    // The first number runs from 100 to 399, so a tuple starts with 1, 2 or 3 and has three digits
    // before ".25".
    for (int i = 0; i < 300; ++i)
        text += std::to_string(100 + i) + ".25, -33.5 ,  " + std::to_string(i) + "   ";
    text += "</kml:coordinates>";
    const V pieces = Pieces(text);
    ASSERT_GE(pieces.size(), 4u);
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        joined += pieces[i];
        // The first piece starts with the opening tag and a last one may be just the closing tag,
        // so neither has to start with a tuple. rfind with position 0 tests only the start of the
        // string.
        if (i == 0 || pieces[i].rfind("</", 0) == 0)
            continue;
        // Each piece starts with a longitude and ends after a whole tuple.
        EXPECT_TRUE(pieces[i][0] >= '1' && pieces[i][0] <= '3') << pieces[i];
        // The digit check alone would accept a piece that starts at a third number. Cut before the
        // 250 of its tuple, a piece would read "250   351.25, ..." and the text would be found at
        // 9 instead of 3.
        EXPECT_EQ(pieces[i].find(".25, -33.5 ,  "), 3u) << pieces[i];
    }
    EXPECT_EQ(joined, text);
}

TEST(TagLineReader, KeepsTheTextOfOtherElementsWhole)
{
    // About 3000 characters with a blank after each word: long enough to be cut if this were the
    // text of coordinates.
    std::string name;
    for (int i = 0; i < 400; ++i)
        name += "word" + std::to_string(i) + " ";
    EXPECT_EQ(Pieces("<name>" + name + "</name><x>"), (V{"<name>" + name + "</name>", "<x>"}));
    // Tuples of a closing tag's text, or of another element, are not cut
    // either.
    EXPECT_EQ(Pieces("<description>" + name + "</description>"), (V{"<description>" + name + "</description>"}));
}

TEST(TagLineReader, TextTooLongToHoldIsAReadError)
{
    const std::string word = "abcdefgh ";
    std::string text = "<name>";
    while (text.size() < TagLineReader::MaxTextLength + 100)
        text += word;
    text += "</name>";
    TagLineReader reader(maptest::WriteMapFile("huge.kml", text));
    ASSERT_TRUE(reader.IsOpened());
    // The loop in Pieces stops only at Eof, so this returns only if the reader also reports the
    // end after a failed read.
    const V pieces = Pieces(reader);
    EXPECT_TRUE(reader.HadReadError());
    EXPECT_TRUE(reader.Eof());
    ASSERT_FALSE(pieces.empty());
    // The piece may pass the bound by one character, the one that shows the text to be too long.
    EXPECT_LE(pieces.front().size(), TagLineReader::MaxTextLength + 1);

    // Just below the bound the text is one piece.
    std::string fits = "<name>" + std::string(TagLineReader::MaxTextLength - 20, 'x') + "</name>";
    // 6 characters of <name>, MaxTextLength - 20 of text and 7 of </name> make a piece 7 below the
    // bound.
    TagLineReader small(maptest::WriteMapFile("fits.kml", fits));
    EXPECT_EQ(Pieces(small), (V{fits}));
    EXPECT_FALSE(small.HadReadError());
}

namespace
{
// A piece that never closes, by how it opens; each opening is a test of its
// own, so that they can run at once.
struct UnclosedCase
{
    const char* opening;
    // Becomes the end of the test's name, where gtest takes only letters, digits and underscores;
    // the opening itself could not be used.
    const char* name;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UnclosedCase.
void PrintTo(const UnclosedCase& c, std::ostream* out)
{
    *out << c.opening;
}

class UnclosedPiece : public testing::TestWithParam<UnclosedCase>
{
};
} // namespace

TEST_P(UnclosedPiece, ATagCDataSectionOrCommentThatNeverClosesIsAReadErrorAtTheLineBound)
{
    // Any piece, whatever it holds, is at most as long as a line may be.
    const std::string rest(TextFileReader::MaxLineLength + 100, 'x');
    const char* const opening = GetParam().opening;
    SCOPED_TRACE(opening);
    TagLineReader reader(maptest::WriteMapFile("open.kml", "<kml>" + std::string(opening) + rest));
    ASSERT_TRUE(reader.IsOpened());
    // Only the lengths are kept, so a failed check does not print megabytes of text.
    std::vector<size_t> sizes;
    for (const std::string& piece : Pieces(reader))
        sizes.push_back(piece.size());
    EXPECT_TRUE(reader.HadReadError());
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0], 5u); // "<kml>"
    // Reading stops one character past the bound and the rest of the file is not delivered: for
    // "<!--" that leaves 103 characters unread.
    EXPECT_EQ(sizes[1], TextFileReader::MaxLineLength + 1);
}

INSTANTIATE_TEST_SUITE_P(Openings, UnclosedPiece,
                         testing::Values(UnclosedCase{"<name ", "Tag"}, UnclosedCase{"<![CDATA[", "CDataSection"},
                                         UnclosedCase{"<!--", "Comment"}),
                         [](const testing::TestParamInfo<UnclosedCase>& info) { return info.param.name; });

TEST(TagLineReader, LineEndsAndTheLastLine)
{
    // "\r\n", a lone "\r" and a lone "\n" each count as one break, and the empty line between two
    // breaks is an empty piece.
    EXPECT_EQ(Pieces("a\r\nb\rc\n\nd"), (V{"a", "b", "c", "", "d"}));
    EXPECT_EQ(Pieces("a\n"), (V{"a"}));
    EXPECT_TRUE(Pieces("").empty());
}

TEST(TagLineReader, RewindGivesThePiecesAgain)
{
    for (bool kept : {true, false})
    {
        TagLineReader reader(maptest::WriteMapFile("r.kml", "<a><b>x</b>\ny"), kept);
        const V first = Pieces(reader);
        ASSERT_TRUE(reader.Rewind());
        // Rewind is called after the end was reached, so it has to clear Eof as well; otherwise
        // this list would be empty.
        EXPECT_EQ(Pieces(reader), first);
        // Checked against the literal too, since two empty readings would also be equal.
        EXPECT_EQ(first, (V{"<a>", "<b>x</b>", "y"}));
    }
}

TEST(TagLineReader, ScannerSeesTheEndOfTheFile)
{
    TagLineReader reader(maptest::WriteMapFile("e.kml", "<a>"));
    wxString buffer, tag;
    bool atEnd = false;
    reader.Refill(buffer);
    EXPECT_TRUE(ReadNextTag(buffer, tag, reader.Stream(), atEnd));
    EXPECT_EQ(tag, "<a>");
    // The only tag is used up, so the scanner asks the stream for more, finds none and reports it
    // through atEnd.
    EXPECT_FALSE(ReadNextTag(buffer, tag, reader.Stream(), atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_TRUE(TextStreamAtEnd(reader.Stream()));
}

TEST(TagLineReader, MissingFile)
{
    TagLineReader reader(testenv::MakeTempDir("maps") + "/none.kml");
    EXPECT_FALSE(reader.IsOpened());
    // A reader that did not open counts as being at its end, so a loop on Eof does not run at all.
    EXPECT_TRUE(reader.Eof());
}
