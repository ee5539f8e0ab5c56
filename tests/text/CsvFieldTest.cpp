// Text fields of the CSV files: quoted exactly when a reader would otherwise
// split or misread them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/CsvField.h"

namespace nv {
namespace {

TEST(CsvField, QuotesOnlyWhatAReaderWouldSplit) {
    struct Case {
        std::string_view text;
        std::string_view field;
    };
    for (const Case& c : {
             Case{"", ""},
             Case{"SIRIO", "SIRIO"},
             Case{"ALFA CENTAURI", "ALFA CENTAURI"},
             Case{"\xC3\x91U", "\xC3\x91U"},
             Case{"a;b'c", "a;b'c"},
             Case{"a,b", "\"a,b\""},
             Case{"say \"hi\"", "\"say \"\"hi\"\"\""},
             Case{"\"", "\"\"\"\""},
             Case{"two\nlines", "\"two\nlines\""},
             Case{"cr\r", "\"cr\r\""},
             Case{",", "\",\""},
         }) {
        EXPECT_EQ(csvField(c.text), c.field) << testing::PrintToString(std::string(c.text));
    }
}

}  // namespace
}  // namespace nv
