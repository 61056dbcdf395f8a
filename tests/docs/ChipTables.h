#pragma once

#include <string>

// The supported-chips block of the README and of the man page, rendered from
// the catalogue: the number of types, and per maker its types grouped by the
// facts that no datasheet at hand confirms.
std::string ReadmeChipTable();
std::string ManPageChipTable();

// The lines that enclose the block in each file.
inline const std::string kReadmeTableBegin = "<!-- chip table: generated from the catalogue, see tests/docs -->";
inline const std::string kReadmeTableEnd = "<!-- end of the generated chip table -->";
inline const std::string kManTableBegin = ".\\\" chip table: generated from the catalogue, see tests/docs";
inline const std::string kManTableEnd = ".\\\" end of the generated chip table";
