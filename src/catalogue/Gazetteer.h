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
    // The places that match, best first: whole names before beginnings of
    // names, then the most populous. A query "NAME, CC" keeps country CC.
    std::vector<const Place*> matches;
    // The place meant, or nullptr when nothing matches or when more than one
    // place matches equally well (see ambiguous).
    const Place* best = nullptr;
    bool ambiguous = false;
};

// The places a query names. A name matches a place when, without regard to
// case and accents, it is the place's name or its beginning, or the name or
// beginning of one of its forms parted by " / " ("Vitoria" finds
// "Gasteiz / Vitoria"). The best match wins when it is alone in its kind
// (whole name or beginning) or has ten times the people of the next.
PlaceSearch searchPlaces(const std::vector<Place>& places, std::string_view query);

}  // namespace nv
