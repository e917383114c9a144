// Reading JSON documents into value trees (nlohmann-json) with the program's
// error reporting, and the text of a member as the map readers show it.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <string>

class wxInputStream;

class wxJSONFile
{
public:
    // Deepest nesting of arrays and objects a document may have.
    static constexpr int MaxDepth = 64;

    // Most bytes a document may have (the whole stream is held while it is
    // parsed); a longer stream is not read past them.
    static constexpr size_t MaxBytes = 256 * 1024 * 1024;

    // Most memory the value tree of a document may take, as the parser
    // counts it while it builds the tree (elements handed over to an
    // ElementReader count only while they are held). A document whose tree
    // would take more is refused as memory running out is: LoadFromFile
    // throws std::bad_alloc, for the caller's guard (LoadGuard.h) to report.
    static constexpr size_t MaxTreeBytes = 256 * 1024 * 1024;

    // Longest string and longest number a document may hold, in bytes of
    // its text; a longer one is a parse error.
    static constexpr size_t MaxTokenBytes = 1024 * 1024;

    // Parses the whole stream (UTF-8) into value, tolerant as map files are
    // written: comments, true, false and null in any letter case, strings
    // written as adjacent pieces, arrays and objects left open at the end of
    // the file. On a stream error, a stream longer than MaxBytes, text that
    // is not UTF-8, a parse error (named with its line and column; a string
    // or number longer than MaxTokenBytes is one) or nesting deeper than
    // MaxDepth, logs the reason at error level and returns false.
    static bool LoadFromFile(wxInputStream& stream, nlohmann::json& value);

    // What LoadFromFile can hand over while it parses: each element of the
    // root object's array member named member, as soon as the element is
    // read. Those elements are not kept in the tree (the member stays, an
    // empty array). restart is called whenever the root object's member of
    // that name is read, before its value: a later member of the same name
    // replaces an earlier one. A failed load may have handed over elements
    // before it stopped.
    struct ElementReader
    {
        std::string member;
        std::function<void()> restart;
        std::function<void(nlohmann::json& element)> element;
    };
    static bool LoadFromFile(wxInputStream& stream, nlohmann::json& value, const ElementReader& reader);

    // Frees a value tree leaf by leaf, taking no memory for that, and leaves
    // value null. The library's own destruction first moves the children of
    // each container aside into memory of its own: when memory has run out
    // while a large tree was built, that would end the program as the tree
    // goes.
    static void Release(nlohmann::json& value);

    // text := the text of value's member when value has it; otherwise text is
    // left unchanged.
    static void GetString(const nlohmann::json& value, const wxString& member, wxString& text);
    // The same for a member name in ASCII (no conversion of the name).
    static void GetString(const nlohmann::json& value, const char* member, wxString& text);

    // The text of a value: a string unchanged, an integer in decimal, a real
    // number with up to ten significant digits, true, false and null as those
    // words, an array as "[count]" and an object as "{count}".
    static wxString ValueText(const nlohmann::json& value);

private:
    static bool LoadFromFile(wxInputStream& stream, nlohmann::json& value, const ElementReader* reader);
};
