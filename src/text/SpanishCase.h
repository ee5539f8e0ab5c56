// Spanish text in capitals and in sentence case: the letters of Spanish with
// their accents (á é í ó ú ü ñ), which the C library's toupper and tolower
// leave alone in UTF-8, changed with them.
#pragma once

#include <string>
#include <string_view>

namespace nv {

// Every letter in capitals: "Águila" -> "ÁGUILA", "Cáncer" -> "CÁNCER".
std::string spanishCapitals(std::string_view text);

// Every word with only its first letter a capital: "PROCION" -> "Procion",
// "RIGIL KENT" -> "Rigil Kent", "CÁNCER" -> "Cáncer".
std::string spanishTitleCase(std::string_view text);

}  // namespace nv
