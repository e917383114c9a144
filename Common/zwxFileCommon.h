// Shared file and text helpers used by every file command and every text
// reader of the program:
//  - path parts and the open/save file dialogs (zwxFileCommon.cpp);
//  - the shared file messages, safe file names and the write check
//    (zwxFileMessages.cpp);
//  - trimming, token parsing and the line-based tag scanner
//    (zwxTextTokens.cpp).
// Text files are read through TextFileReader (TextFileReader.h); file dialogs
// go through the current FileChooser (FileChooser.h).
//
// Paths are POSIX paths ("/" separates folders). Normalisation makes a path
// absolute and resolves "." and ".." but never expands environment variables
// or "~" ("$" is an ordinary file-name character).
//
// All functions run on the GUI thread and keep no state.
#pragma once

#include <wx/filename.h>
#include <wx/string.h>

class wxWindow;
class wxTextInputStream;

// ---------------------------------------------------------------------------
// Text decoding
// ---------------------------------------------------------------------------

// Makes Windows-1252 the encoding of text files that have no byte-order mark
// and are not valid UTF-8. Called once at start-up, before any file is read.
void SetTextEncodingFallback();

// ---------------------------------------------------------------------------
// File names and file dialogs
// ---------------------------------------------------------------------------

// End codes of the file dialogs (the toolkit's wxID_OK and wxID_CANCEL).
constexpr int FileDialogOK = 5100;
constexpr int FileDialogCancel = 5101;

// Folder part of the normalised path, without a trailing separator ("/" for a
// file in the root folder); "" when the path cannot be normalised.
wxString GetFilePath(wxString path);
// Name and extension of the normalised path; "" when it cannot be normalised.
wxString GetFileFullName(wxString path);
// Extension of the normalised path without the dot, letter case kept; "" when
// there is none or the path cannot be normalised.
wxString GetFileExt(wxString path);
// The path without its extension: the text before the last "." that follows
// the last "/", with any dots left at its end removed; the path unchanged when
// it has no such dot or the dot is its first character.
wxString RemoveFileExt(wxString path);

// A folder that exists, to start a file dialog in: the folder itself when it
// exists, else its nearest existing parent; the application documents folder
// when nothing is left, for a relative folder and for the root folder "/".
wxString ExistingFolderOrDocuments(wxString folder);

// Modal open-file dialog (the file must exist). An empty title becomes
// "Select Input File...". On OK: path = the chosen file, extension = its
// extension in lower case, folder = the dialog's folder; returns 5100 (5101
// when the chosen path is empty). Otherwise path and extension are emptied,
// the folder is kept and the dialog's end code is returned.
int OpenFileDialog(wxWindow* parent, wxString wildcard, wxString& folder, wxString& path,
                   wxString& extension, wxString title);

// Modal save-file dialog (asks before replacing a file). Proposes the name and
// extension of path in the folder argument. An empty title becomes "Select
// Output File Name...". On OK: path, extension (lower case) and folder take
// the choice; returns 5100, or 5101 when the path is empty or CanWriteFile
// refuses it (after its message). Otherwise nothing changes and the dialog's
// end code is returned.
int SaveFileDialog(wxWindow* parent, wxString wildcard, wxString& folder, wxString& path,
                   wxString& extension, wxString title);

// ---------------------------------------------------------------------------
// Shared file messages (each logs one error record naming the file)
// ---------------------------------------------------------------------------

// A path as every message shows it: a path of more than 1,000 characters is
// cut to its first and last 500 around an ellipsis ("…"), so that a box
// can always lay it out. Each line counts as a path of its own (a message may
// name several, one a line).
wxString PathForMessage(const wxString& path);
// A text of a file (a line, a name, a type word) quoted in a message, cut as
// a path is: a line of a file may be millions of characters long.
wxString QuotedForMessage(const wxString& text);

// "Error - Failed to open file:\n%s"
void OpenFailedMessage(const wxString& fileName);
// "Error - File not found:\n%s"
void FileNotFoundMessage(const wxString& fileName);
// "Error Writing to File:\n%s"
void FileWriteErrorMessage(const wxString& fileName);
// "Error Reading from File:\n%s"
void FileReadErrorMessage(const wxString& fileName);
// "Error Reading from File:\n%s\n%s" with what was wrong on the last line,
// e.g. "Horizon File format error: Line 2", in the one message.
void FileReadErrorMessage(const wxString& fileName, const wxString& detail);
// "Failed to open file in default viewer:\n%s"
void DefaultViewerFailMessage(const wxString& fileName);

// ---------------------------------------------------------------------------
// Safe names and write checks
// ---------------------------------------------------------------------------

// Every "&" becomes "&amp;", except that an existing "&amp;" stays single.
wxString EscapeAmpersands(wxString text);

// Turns any text into a file name (without folder or extension) that is safe
// on every common file system: 7-bit printable characters only, path and
// wildcard characters as "-", blanks as "_", no leading or trailing "_" or
// "-", at most 200 characters. May be empty.
wxString MakeSafeFileName(wxString text);

// True when the file may be written: the name is usable, and what a save to
// it reaches through its symbolic links is an existing file (a device too)
// that is writable, or a new file whose folder exists and is writable.
// Otherwise logs why (naming the file's full path as given) and returns
// false. Changes nothing on disk.
bool CanWriteFile(wxFileName file);

// The file that a write to path reaches: path itself, or the file at the end
// of its chain of symbolic links (which need not exist yet), so that a file
// replaced through a temporary file keeps the links to it. Empty for a chain
// that loops, and for one that holds a link in a sticky folder that everyone
// may write (such as /tmp) owned by neither the user nor the folder's owner:
// the system follows no such link, so that another user cannot send a save
// where it points.
wxString WriteTargetOf(const wxString& path);

// ---------------------------------------------------------------------------
// Text tokens (numbers are read with "." as the decimal point, whatever the
// locale)
// ---------------------------------------------------------------------------

// Removes leading (trailing) characters that occur in set.
void TrimLeftChars(wxString& text, const wxString& set);
void TrimRightChars(wxString& text, const wxString& set);

// Takes a decimal integer off the front of text (leading blanks and tabs
// skipped, optional sign, saturating at the 32-bit limits; 0 without digits),
// then removes one following character as the separator. Text becomes empty
// when fewer than two characters follow the number.
int ParseIntToken(wxString& text);

// Takes a real number off the front of text (0 when none can be read). When
// two or more characters follow it, the first of them is removed too if
// dropSeparator is true; otherwise text becomes empty.
double ParseDoubleToken(wxString& text, bool dropSeparator);
// The same, saying whether a number could be read at all (value is then 0).
bool ParseDoubleToken(wxString& text, bool dropSeparator, double& value);

// Takes two hexadecimal digits off the front of text (after blanks and tabs)
// and returns their value 0-255; 0 and text kept when fewer than two remain.
// Upper- and lower-case letters are read alike; any other character counts 0.
int ParseHexByte(wxString& text);

// Takes one field off the front of text up to the separator (consumed): double
// quotes are removed, separators inside quotes kept, a doubled quote inside a
// quoted part gives one quote. Blanks are kept.
wxString NextToken(wxString& text, wxUniChar separator);

// ---------------------------------------------------------------------------
// Tag scanning (GPX and KML are read one line at a time; a tag lies within a
// line)
// ---------------------------------------------------------------------------

// Removes every "<...>" tag from text; an unclosed "<" drops the rest.
void StripTags(wxString& text);

// Trims leading white space from buffer; when it then starts with a complete
// tag, moves the tag (up to and including ">") into tag and returns true.
// Otherwise tag is empty and false is returned.
bool ExtractTag(wxString& buffer, wxString& tag);

// Lower-case name of a tag ("placemark" for <Placemark id="x">); closing is
// set for an end tag, selfContained for "<.../>", "<?...?>" and "<!...".
// A text that is not a tag gives "" with selfContained set.
wxString GetTagName(wxString tag, bool& closing, bool& selfContained);

// True when the stream has reached its end or is in error.
bool TextStreamAtEnd(const wxTextInputStream& stream);

// Takes the next tag off buffer, reading further lines from the stream while
// the buffer is empty. Returns false with the text in buffer when text stands
// before the next tag, and false with an empty buffer at the end of the
// stream; atEnd tells whether the stream has ended.
bool ReadNextTag(wxString& buffer, wxString& tag, wxTextInputStream& stream, bool& atEnd);

// Reads lines until buffer holds text (leading white space removed). Returns
// whether the stream has ended (the buffer may still hold the last line).
bool ReadNonEmptyLine(wxString& buffer, wxTextInputStream& stream);

// Reads lines until text occurs in buffer, which then starts at it; buffer is
// empty when the text is never found. Returns whether the stream has ended.
bool SkipToText(wxString& buffer, wxTextInputStream& stream, wxString text);
