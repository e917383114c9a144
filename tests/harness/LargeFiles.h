// Large input files for the tests and benchmarks that show the readers cope
// with them: the text of large but ordinary files, and sparse files of
// zeros as large as a disk image.
#pragma once

#include <cstddef>
#include <string>

namespace testenv
{
// count element sets of the ISS's lines, named "SAT <n>" in scrambled order
// (so that a load also sorts), each line ending in lineEnd.
std::string ElementSetsText(int count, const std::string& lineEnd = "\n");

// A GeoJSON FeatureCollection of count point features named "Place 00000"
// and on in scrambled order, laid out as ogr2ogr writes them.
std::string PlacesGeoJSONText(int count);

// The item count times over, quickly.
std::string Repeated(const std::string& item, size_t count);

// Makes a sparse file of size bytes (all zeros, hardly any of them on the
// disk); false when it cannot be made.
bool MakeSparseFile(const std::string& path, long long size);
} // namespace testenv
