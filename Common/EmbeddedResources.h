// The table of pictures embedded into the program at build time (generated
// by cmake/Resources.cmake from resources/*.png).
#pragma once

#include <cstddef>

struct EmbeddedResource
{
    const char* name;          // file name without ".png", e.g. "sky1", "programicon_32"
    const unsigned char* data; // the PNG file's bytes
    std::size_t size;
};

// The table ends with an entry whose name is null.
extern const EmbeddedResource kEmbeddedResources[];
