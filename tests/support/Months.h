// The month table as the data entry leaves it for a year: the built-in
// equinox offsets and month lengths, February's set for that year.
#pragma once

#include "catalogue/Catalogue.h"
#include "entry/ObservationEntry.h"

namespace nv::test {

inline MonthTable monthsFor(double year) {
    Tables tables;
    loadBuiltInTables(tables);
    tables.monthTable[14] = isLeapYear(year) ? 29 : 28;
    return tables.monthTable;
}

}  // namespace nv::test
