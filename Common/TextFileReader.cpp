// Line-by-line text file reading with automatic decoding (TextFileReader.h),
// and the fallback encoding of text that is not valid UTF-8.
#include "TextFileReader.h"

#include "zwxFileCommon.h"

#include <wx/convauto.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/txtstrm.h>
#include <wx/wfstream.h>

void SetTextEncodingFallback()
{
    wxConvAuto::SetFallbackEncoding(wxFONTENCODING_CP1252);
}

TextFileReader::TextFileReader(const wxString& path)
{
    // A folder is not a text file (the C library would open it and fail
    // only on reading).
    if (path.empty() || wxDirExists(path))
        return;
    wxLogNull quiet; // the caller reports a failed open in its own words
    m_file.reset(new wxFFileInputStream(path, "rb"));
    if (!m_file->IsOk())
    {
        m_file.reset();
        return;
    }
    m_text.reset(new wxTextInputStream(*m_file, " \t", wxConvAuto()));
}

TextFileReader::~TextFileReader() = default;

bool TextFileReader::IsOpened() const
{
    return m_text != nullptr;
}

bool TextFileReader::ReadLine(wxString& line)
{
    line.clear();
    if (!m_text || m_ended)
        return false;
    wxLogNull quiet; // read errors are the caller's to report
    line = m_text->ReadLine();
    if (m_file->GetLastError() == wxSTREAM_READ_ERROR)
    {
        m_ended = true;
        m_error = true;
        line.clear();
        return false;
    }
    if (m_file->Eof() || !m_file->IsOk())
    {
        // The last line counts without a line break; an empty rest after
        // the last line break is no line.
        m_ended = true;
        return !line.empty();
    }
    return true;
}

bool TextFileReader::HadReadError() const
{
    return m_error;
}

wxTextInputStream& TextFileReader::Stream()
{
    return *m_text;
}
