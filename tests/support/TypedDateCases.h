#pragma once
// Dates typed into the program's date fields, each with whether the fields take it: the same table for
// the rule itself and for every window whose fields follow it.
namespace kvtest {

struct TypedDateCase {
  const char* what;
  // year, month, day, hour, minute, second, millisecond
  const char* texts[7];
  bool accepted;
};

inline const TypedDateCase kTypedDateCases[] = {
    {"30 February", {"2026", "2", "30", "12", "00", "00", "0"}, false},
    {"31 April", {"2026", "4", "31", "12", "00", "00", "0"}, false},
    {"month 13", {"2026", "13", "1", "12", "00", "00", "0"}, false},
    {"hour 24", {"2026", "5", "1", "24", "00", "00", "0"}, false},
    {"hour 99", {"2026", "5", "1", "99", "00", "00", "0"}, false},
    {"29 February of a year that is not a leap year", {"2026", "2", "29", "12", "00", "00", "0"}, false},
    {"letters", {"2026", "5a", "1", "12", "00", "00", "0"}, false},
    {"29 February of a leap year", {"2028", "2", "29", "12", "30", "15", "0"}, true},
};

}  // namespace kvtest
