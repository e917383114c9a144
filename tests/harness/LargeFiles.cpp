/*
 * Builds big inputs cheaply: texts are assembled in memory from a fixed pattern and a running
 * index, and the huge file is a hole that takes hardly any disk space. The same arguments give the
 * same content, so results can be compared between runs.
 */
#include "LargeFiles.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace testenv
{
std::string ElementSetsText(int count, const std::string& lineEnd)
{
    const std::string line1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
    const std::string line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
    std::string text;
    text.reserve(static_cast<size_t>(count) * (line1.size() + line2.size() + 16 + 3 * lineEnd.size()));
    for (int i = 0; i < count; ++i)
    {
        // Multiplying by a prime and wrapping scrambles the order without random numbers: for
        // count 10 the names run 0, 9, 8, 7 and on. They are all different unless count is a
        // multiple of 7919. The product passes the range of a 32-bit int from i = 271182, hence
        // long long.
        const long long name = (static_cast<long long>(i) * 7919) % count;
        text += "SAT " + std::to_string(name) + lineEnd + line1 + lineEnd + line2 + lineEnd;
    }
    return text;
}

std::string PlacesGeoJSONText(int count)
{
    std::string json = "{\n\"type\": \"FeatureCollection\",\n\"features\": [\n";
    for (int i = 0; i < count; ++i)
    {
        char feature[200];
        // The points form rows of 100: feature 250 lies at 150.5000, -33.0020. The separator comes
        // before every feature but the first, so no comma trails.
        std::snprintf(feature, sizeof feature,
                      "%s{ \"type\": \"Feature\", \"properties\": { \"name\": \"Place %05lld\" }, "
                      "\"geometry\": { \"type\": \"Point\", \"coordinates\": [ %.4f, %.4f ] } }",
                      i ? ",\n" : "", (static_cast<long long>(i) * 7919) % count, 150.0 + (i % 100) * 0.01,
                      -33.0 - (i / 100) * 0.001);
        json += feature;
    }
    return json + "\n]\n}\n";
}

std::string Repeated(const std::string& item, size_t count)
{
    std::string text;
    text.reserve(item.size() * count);
    for (size_t i = 0; i < count; ++i)
        text += item;
    return text;
}

bool MakeSparseFile(const std::string& path, long long size)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Growing a file with ftruncate writes no data. The close below stands first in its condition
    // so that it runs even when this failed.
    const bool made = ftruncate(fd, static_cast<off_t>(size)) == 0;
    return close(fd) == 0 && made;
}
} // namespace testenv
