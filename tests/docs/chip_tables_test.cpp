// The chip tables of the README and the man page against the catalogue.
// To bring them up to date after a change to the rows:
//   BRENNER_WRITE_DOCS=1 build/tests/docs_tests
// rewrites the block between the marker lines of both files.
#include "chips/catalogue/Catalogue.h"
#include "tests/docs/ChipTables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Document {
    const char* path; // from the source folder
    const std::string& begin;
    const std::string& end;
    std::string (*render)();
};

TEST(ChipTables, DocumentsShowTheCatalogue)
{
    const Document documents[] = {{"README.md", kReadmeTableBegin, kReadmeTableEnd, ReadmeChipTable},
                                  {"doc/brenner.1", kManTableBegin, kManTableEnd, ManPageChipTable}};
    const bool write = std::getenv("BRENNER_WRITE_DOCS") != nullptr;
    for (const Document& document : documents) {
        SCOPED_TRACE(document.path);
        const std::string path = std::string(BRENNER_SOURCE_DIR) + "/" + document.path;
        std::string text = ReadFile(path);
        size_t begin = text.find(document.begin + "\n");
        size_t end = text.find(document.end + "\n");
        ASSERT_NE(begin, std::string::npos) << "no line " << document.begin;
        ASSERT_NE(end, std::string::npos) << "no line " << document.end;
        ASSERT_LT(begin, end);
        begin += document.begin.size() + 1;
        const std::string table = document.render();
        if (write) {
            text.replace(begin, end - begin, table);
            std::ofstream(path, std::ios::binary) << text;
            continue;
        }
        EXPECT_EQ(text.substr(begin, end - begin), table) << "regenerate: BRENNER_WRITE_DOCS=1 build/tests/docs_tests";
    }
}

// Each row's name stands once in the README's table, in the line of its
// maker's group, and that line names what the row leaves unconfirmed.
TEST(ChipTables, EveryRowStandsOnceWithItsStatus)
{
    std::map<std::string, std::string> statusOf; // type name -> last cell of its line
    std::istringstream table(ReadmeChipTable());
    for (std::string line; std::getline(table, line);) {
        if (line.rfind("| ", 0) != 0 || line.rfind("| maker", 0) == 0)
            continue;
        std::vector<std::string> cells;
        std::istringstream split(line.substr(2));
        for (std::string cell; std::getline(split, cell, '|');)
            cells.push_back(cell.substr(0, cell.find_last_not_of(' ') + 1).substr(cell.find_first_not_of(' ')));
        ASSERT_EQ(cells.size(), 3u) << line;
        std::istringstream names(cells[1]);
        for (std::string name; std::getline(names >> std::ws, name, ',');) {
            // "X...T/B" stands for the top and the bottom boot type
            if (name.size() > 2 && name.compare(name.size() - 2, 2, "/B") == 0) {
                name.erase(name.size() - 2);
                EXPECT_TRUE(statusOf.emplace(name.substr(0, name.size() - 1) + "B", cells[2]).second) << name;
            }
            EXPECT_TRUE(statusOf.emplace(name, cells[2]).second) << name;
        }
    }
    EXPECT_EQ(statusOf.size(), kCatalogueSize);
    struct Case {
        const char* name;
        const char* unconfirmed;
    };
    const Case cases[] = {{"AM29F040", "—"},           {"28F001BX-B", "—"},
                          {"AT29C020", "codes"},       {"EN29F010", "codes, erase layout"},
                          {"W29EE512P", "everything"}, {"MX29F040", "codes, timings"}};
    for (const Case& c : cases)
        EXPECT_EQ(statusOf[c.name], c.unconfirmed) << c.name;
    for (const CatalogueRow& row : kCatalogue)
        EXPECT_EQ(statusOf.count(row.name), 1u) << row.name;
}

} // namespace
