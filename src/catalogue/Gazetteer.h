// The gazetteer: populated places by name, with their country, position and
// time zone, read from the data file "LUGARES" (one place a line: name,
// country code, latitude and longitude in decimal degrees with north and east
// positive, population and the tz database's name of its zone, parted by
// tabs; most populous first).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace nv {

inline constexpr const char* kGazetteerFile = "LUGARES";

struct Place {
    std::string name;     // UTF-8, with its accents
    std::string country;  // ISO 3166 two-letter code
    double latitude = 0;  // degrees, north positive
    double longitude = 0; // degrees, east positive
    long long population = 0;
    std::string zone;     // the tz database's name: "Europe/Madrid"
};

// Every record checked; a bad one throws ProgramError naming the file, the
// record, the line and what is wrong.
// where: the file as the reports name it (with its folder when read from one).
std::vector<Place> parseGazetteer(std::string_view text,
                                  const std::string& where = "\"LUGARES\"");
// "LUGARES" from the data folders, as the other data files are found; a copy
// in a data folder must be the file the build installed.
std::vector<Place> loadGazetteer(const FileService& files);

// A name for comparing: lower case, without accents ("Cádiz" -> "cadiz").
std::string foldName(std::string_view name);

struct PlaceSearch {
    // The places that match, best first: the contenders, then the other
    // whole names, then the other beginnings of names, each most populous
    // first. A query "NAME, CC" keeps country CC.
    std::vector<const Place*> matches;
    // The places the choice is made among (see searchPlaces), most populous
    // first; the first two tell an ambiguous query's hint.
    std::vector<const Place*> contenders;
    // The place meant, or nullptr when nothing matches or when more than one
    // place matches equally well (see ambiguous).
    const Place* best = nullptr;
    bool ambiguous = false;
    // The country code after a comma, and whether no place of the gazetteer
    // lies in that country (a code mistyped: "Madrid, EP").
    std::string country;
    bool unknownCountry = false;
};

// The countries where Spanish is spoken, Spain first, whose places a choice
// between namesakes goes to (the gazetteer keeps their smaller places too).
bool spanishSpeakingCountry(std::string_view country);

// The places a query names. A name matches a place when, without regard to
// case and accents, it is the place's name or its beginning, or the name or
// beginning of one of its forms parted by " / " ("Vitoria" finds
// "Gasteiz / Vitoria"); blanks, tabs and line ends around the query do not
// count. The place meant is chosen among the whole names (or, without one,
// the beginnings): of those, the ones spelt with the accents the query has,
// if it has any and some are ("Cádiz" before "Cadiz"); of those, the ones in
// Spain and the Spanish-speaking countries, if any ("cadiz" is Cádiz, Spain,
// not Cadiz in the Philippines). The most populous of these wins when it is
// alone or has ten times the people of the next (and more than none).
PlaceSearch searchPlaces(const std::vector<Place>& places, std::string_view query);

}  // namespace nv
