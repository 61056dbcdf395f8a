#pragma once

namespace sim {

// Another name under which the board file accepts a part: the name the
// program's chip list gives it.
struct PartAlias {
    const char* alias;
    const char* name;
};

} // namespace sim
