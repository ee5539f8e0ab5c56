// The gazetteer: each record checked as the other data files are, and the
// search by name (case and accents aside, beginnings of names, ranked by
// population, a country after a comma).
#include <gtest/gtest.h>

#include <string>

#include "catalogue/Gazetteer.h"
#include "platform/Errors.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

std::string errorOf(const std::string& text) {
    try {
        parseGazetteer(text);
    } catch (const ProgramError& e) {
        return e.message;
    }
    return "accepted";
}

TEST(GazetteerFile, BadRecordsAreNamedWithTheirLine) {
    const std::string good = "Madrid\tES\t40.4165\t-3.7026\t3255944\tEurope/Madrid\n";
    struct Case {
        std::string text;
        std::string report;
    };
    const Case cases[] = {
        {good + "Sevilla\tES\t37.3828\t-5.9732\n",
         ", record 2 (line 2): the record \"Sevilla\\x09ES\\x0937.3828\\x09-5.9732\" has 4 fields "
         "parted by tabs, not 6 (name, country, latitude, longitude, population, zone)"},
        {good + "Sevilla\tES\t37.3828\t-5.9732\t703206\n",
         ", record 2 (line 2): the record \"Sevilla\\x09ES\\x0937.3828\\x09-5.9732\\x09703206\" "
         "has 5 fields parted by tabs, not 6 (name, country, latitude, longitude, population, "
         "zone)"},
        {good + "Sevilla\tES\t37.3828\t-5.9732\t703206\tEurope/Madrid\tEurope/Paris\n",
         ", record 2 (line 2): the record "
         "\"Sevilla\\x09ES\\x0937.3828\\x09-5.9732\\x09703206\\x09Europe...\" has 7 fields "
         "parted by tabs, not 6 (name, country, latitude, longitude, population, zone)"},
        {good + "Sevilla\tEspaña\t37.3828\t-5.9732\t703206\tEurope/Madrid\n",
         ", record 2 (line 2): the country \"España\" is not a code of two capital letters"},
        {good + "Sevilla\tES\t97.3828\t-5.9732\t703206\tEurope/Madrid\n",
         ", record 2 (line 2): the latitude \"97.3828\" is not a number from -90 to 90"},
        {good + "Sevilla\tES\t37.3828\t-5,9732\t703206\tEurope/Madrid\n",
         ", record 2 (line 2): the longitude \"-5,9732\" is not a number from -180 to 180"},
        {good + "Sevilla\tES\t37.3828\t-185\t703206\tEurope/Madrid\n",
         ", record 2 (line 2): the longitude \"-185\" is not a number from -180 to 180"},
        {good + "Sevilla\tES\t37.3828\t-5.9732\tmuchos\tEurope/Madrid\n",
         ", record 2 (line 2): the population \"muchos\" is not a whole number from 0"},
        {good + "Sevilla\tES\t37.3828\t-5.9732\t-1\tEurope/Madrid\n",
         ", record 2 (line 2): the population \"-1\" is not a whole number from 0"},
        {good + "Tokyo\tJP\t35.6895\t139.6917\t8336599\tAsia/Tokyo\n",
         ", record 2 (line 2): the population \"8336599\" is larger than the record before it's"},
        {good + "\tES\t37.3828\t-5.9732\t703206\tEurope/Madrid\n",
         ", record 2 (line 2): the name \"\" is empty or starts or ends with a blank"},
        {good + "Sevilla \tES\t37.3828\t-5.9732\t703206\tEurope/Madrid\n",
         ", record 2 (line 2): the name \"Sevilla \" is empty or starts or ends with a blank"},
        {good + "Sev\xE9lla\tES\t37.3828\t-5.9732\t703206\tEurope/Madrid\n",
         ", record 2 (line 2): the name \"Sev\\xE9lla\" is not UTF-8 text"},
        {good + "Sevilla\tES\t37.3828\t-5.9732\t703206\tEurope/Madrid",
         ", record 2 (line 2): the last line has no line end"},
        {"", ": no places"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(c.text), "Error 13: bad data in \"LUGARES\"" + c.report) << c.report;
    }
    // A zone that is not of the tz database's form: the name as the report
    // shows it.
    const std::pair<std::string, std::string> badZones[] = {
        {"", "\"\""},
        {"Europe Madrid", "\"Europe Madrid\""},
        {"Europe//Madrid", "\"Europe//Madrid\""},
        {"/Europe/Madrid", "\"/Europe/Madrid\""},
        {"Europe/Madrid/", "\"Europe/Madrid/\""},
        {"1Europe/Madrid", "\"1Europe/Madrid\""},
        {"Europe/../Madrid", "\"Europe/../Madrid\""},
        {"Europe/Córdoba", "\"Europe/Córdoba\""},
        {"Europe/Madrid\x01", "\"Europe/Madrid\\x01\""},
        {"America/" + std::string(57, 'A'), "\"America/" + std::string(32, 'A') + "...\""},
    };
    for (const auto& [zone, shown] : badZones) {
        EXPECT_EQ(errorOf(good + "Sevilla\tES\t37.3828\t-5.9732\t703206\t" + zone + "\n"),
                  "Error 13: bad data in \"LUGARES\", record 2 (line 2): the zone " + shown +
                      " is not a zone name of the tz database (a letter, then letters, digits, _ - "
                      "+ in parts parted by /, at most 64 characters)")
            << zone;
    }
    // CR LF line ends read as LF; the values come through.
    const std::vector<Place> places =
        parseGazetteer("Cádiz\tES\t36.5267\t-6.2891\t126766\tEurope/Madrid\r\n");
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].name, "Cádiz");
    EXPECT_EQ(places[0].country, "ES");
    EXPECT_DOUBLE_EQ(places[0].latitude, 36.5267);
    EXPECT_DOUBLE_EQ(places[0].longitude, -6.2891);
    EXPECT_EQ(places[0].population, 126766);
    EXPECT_EQ(places[0].zone, "Europe/Madrid");
    // The longest zone name taken, and the forms of the tz database's names.
    const std::string longest = "America/" + std::string(56, 'A');
    for (const std::string& zone : {longest, std::string("America/Argentina/Buenos_Aires"),
                                    std::string("Etc/GMT+3"), std::string("Etc/GMT-14"),
                                    std::string("America/Port-au-Prince"), std::string("UTC")}) {
        const std::vector<Place> one =
            parseGazetteer("Sevilla\tES\t37.3828\t-5.9732\t703206\t" + zone + "\n");
        ASSERT_EQ(one.size(), 1u) << zone;
        EXPECT_EQ(one[0].zone, zone);
    }
}

TEST(GazetteerFile, FoundInTheDataFoldersOrReported) {
    TemporaryFolder folder;
    FileService none({folder.path()});
    try {
        loadGazetteer(none);
        ADD_FAILURE() << "no file, yet loaded";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.code, kErrorFileNotFound);
        EXPECT_NE(e.message.find("file not found \"LUGARES\""), std::string::npos) << e.message;
    }
    // The shipped file: every record passes, with the capitals of Spain's
    // provinces and the places the searches below rely on.
    FileService shipped({NV_TEST_DATA_DIR});
    const std::vector<Place> places = loadGazetteer(shipped);
    EXPECT_GT(places.size(), 5000u);
    int spanish = 0;
    for (const Place& p : places) spanish += p.country == "ES" ? 1 : 0;
    EXPECT_GT(spanish, 300);
    // Every provincial capital of Spain, found by the name people write.
    const char* const capitals[] = {
        "A Coruña", "Albacete", "Alicante", "Almería", "Ávila", "Badajoz", "Barcelona",
        "Bilbao", "Burgos", "Cáceres", "Cádiz", "Castelló de la Plana", "Ciudad Real",
        "Córdoba", "Cuenca", "Girona", "Granada", "Guadalajara", "Huelva", "Huesca", "Jaén",
        "León", "Lleida", "Logroño", "Lugo", "Madrid", "Málaga", "Murcia", "Ourense", "Oviedo",
        "Palencia", "Palma", "Las Palmas de Gran Canaria", "Pamplona", "Pontevedra",
        "Salamanca", "San Sebastián", "Santa Cruz de Tenerife", "Santander", "Segovia",
        "Sevilla", "Soria", "Tarragona", "Teruel", "Toledo", "Valencia", "Valladolid",
        "Vitoria", "Zamora", "Zaragoza", "Ceuta", "Melilla"};
    for (const char* name : capitals) {
        const PlaceSearch found = searchPlaces(places, std::string(name) + ", ES");
        EXPECT_NE(found.best, nullptr) << name << (found.ambiguous ? " ambiguous" : " not found");
        if (found.best == nullptr) continue;
        EXPECT_NE(foldName(found.best->name).find(foldName(name)), std::string::npos)
            << name << " found " << found.best->name;
    }
    // The capitals of the Spanish-speaking countries, by their Spanish names.
    const std::pair<const char*, const char*> national[] = {
        {"Buenos Aires", "AR"}, {"Sucre, BO", "BO"}, {"Santiago", "CL"}, {"Bogotá", "CO"},
        {"San José, CR", "CR"}, {"La Habana", "CU"}, {"Havana", "CU"}, {"Santo Domingo", "DO"},
        {"Quito", "EC"}, {"Malabo", "GQ"}, {"Ciudad de Guatemala", "GT"}, {"Tegucigalpa", "HN"},
        {"Ciudad de México", "MX"}, {"Managua", "NI"}, {"Panamá", "PA"}, {"Lima", "PE"},
        {"San Juan, PR", "PR"}, {"Asunción", "PY"}, {"San Salvador", "SV"},
        {"Montevideo", "UY"}, {"Caracas", "VE"}};
    for (const auto& [query, country] : national) {
        const PlaceSearch found = searchPlaces(places, query);
        EXPECT_NE(found.best, nullptr) << query << (found.ambiguous ? " ambiguous" : " not found");
        if (found.best != nullptr) {
            EXPECT_EQ(found.best->country, country) << query;
        }
    }
}

// A small gazetteer, most populous first as the file is.
const std::vector<Place>& sample() {
    static const std::vector<Place> places = parseGazetteer(
        "Santiago\tCL\t-33.4569\t-70.6483\t4837295\tAmerica/Santiago\n"
        "Madrid\tES\t40.4165\t-3.7026\t3255944\tEurope/Madrid\n"
        "Córdoba\tAR\t-31.4135\t-64.181\t1428214\tAmerica/Argentina/Cordoba\n"
        "Valencia\tVE\t10.162\t-68.0076\t1385083\tAmerica/Caracas\n"
        "Valencia\tES\t39.4697\t-0.3774\t814208\tEurope/Madrid\n"
        "Santiago de Cuba\tCU\t20.0247\t-75.8219\t555865\tAmerica/Havana\n"
        "Córdoba\tES\t37.8916\t-4.7728\t328428\tEurope/Madrid\n"
        "Gasteiz / Vitoria\tES\t42.85\t-2.6727\t235661\tEurope/Madrid\n"
        "Cádiz\tES\t36.5267\t-6.2891\t126766\tEurope/Madrid\n"
        "Santiago\tPH\t16.6881\t121.5487\t108414\tAsia/Manila\n"
        "Santiago de Compostela\tES\t42.8805\t-8.5457\t95092\tEurope/Madrid\n"
        "Ávila\tES\t40.6565\t-4.6818\t56855\tEurope/Madrid\n"
        "Madrid\tCO\t4.7325\t-74.2642\t50437\tAmerica/Bogota\n");
    return places;
}

std::string describe(const Place* p) { return p == nullptr ? "none" : p->name + ", " + p->country; }

// The shipped file with one digit changed: in a data folder it is damaged and
// named with its folder; the same text in the current folder is the user's.
TEST(GazetteerFile, AChangedCopyInADataFolderIsDamaged) {
    std::string text = fileBytes(std::string(NV_TEST_DATA_DIR) + "/LUGARES");
    const std::size_t digit = text.find_first_of("123456789");
    ASSERT_NE(digit, std::string::npos);
    text[digit] = text[digit] == '9' ? '8' : static_cast<char>(text[digit] + 1);
    std::size_t places = 0;
    expectChangedCopyOnlyTakenAsOwn("LUGARES", text, [&](const FileService& files) {
        places = loadGazetteer(files).size();
    });
    EXPECT_GT(places, 5000u);
}

TEST(GazetteerSearch, NamesFoundAsPeopleWriteThem) {
    struct Case {
        std::string query;
        std::string best;       // "none" when nothing is chosen
        bool ambiguous;
        std::size_t matches;
    };
    const Case cases[] = {
        {"cadiz", "Cádiz, ES", false, 1},             // accents aside
        {"CÁDIZ", "Cádiz, ES", false, 1},             // case aside, accents too
        {"avila", "Ávila, ES", false, 1},             // an accented capital letter
        {"Santiago", "Santiago, CL", false, 4},       // forty times the next whole name
        {"Santiago, ES", "Santiago de Compostela, ES", false, 1},  // a country, a beginning
        {"santiago,ph", "Santiago, PH", false, 1},
        {"Santiago, CU", "Santiago de Cuba, CU", false, 1},
        {"Valencia", "none", true, 2},                // two of a size: ambiguous
        {"Valencia, es", "Valencia, ES", false, 1},
        {"cordoba", "none", true, 2},
        {"Córdoba, ES", "Córdoba, ES", false, 1},
        {"Madrid", "Madrid, ES", false, 2},
        {"vitoria", "Gasteiz / Vitoria, ES", false, 1},  // one of its forms
        {"Gasteiz", "Gasteiz / Vitoria, ES", false, 1},
        {"sant", "none", true, 4},                    // a beginning: Santiago CL, PH, de Cuba, de Compostela
        {"  madrid  ", "Madrid, ES", false, 2},
        {"Atlantis", "none", false, 0},               // nothing
        {"Madrid, FR", "none", false, 0},
        {"", "none", false, 0},
    };
    for (const Case& c : cases) {
        const PlaceSearch found = searchPlaces(sample(), c.query);
        EXPECT_EQ(describe(found.best), c.best) << c.query;
        EXPECT_EQ(found.ambiguous, c.ambiguous) << c.query;
        EXPECT_EQ(found.matches.size(), c.matches) << c.query;
    }
    // Whole names before beginnings, each kind most populous first.
    const PlaceSearch santiago = searchPlaces(sample(), "santiago");
    ASSERT_EQ(santiago.matches.size(), 4u);
    EXPECT_EQ(describe(santiago.matches[0]), "Santiago, CL");
    EXPECT_EQ(describe(santiago.matches[1]), "Santiago, PH");
    EXPECT_EQ(describe(santiago.matches[2]), "Santiago de Cuba, CU");
    EXPECT_EQ(describe(santiago.matches[3]), "Santiago de Compostela, ES");
}

// Between namesakes of one kind: the spelling with the accents typed, then
// Spain and the Spanish-speaking countries, then ten times the people; a tie
// (none living there counts) is no choice.
TEST(GazetteerSearch, NamesakesGoToTheAccentsTypedThenToSpanishSpeakingCountries) {
    static const std::vector<Place> places = parseGazetteer(
        "Merida\tMX\t20.97\t-89.62\t777615\tAmerica/Merida\n"
        "Merida\tVE\t8.5983\t-71.1449\t300000\tAmerica/Caracas\n"
        "Toledo\tUS\t41.6639\t-83.5552\t270871\tAmerica/New_York\n"
        "Cadiz\tPH\t10.9465\t123.288\t129053\tAsia/Manila\n"
        "Cádiz\tES\t36.5267\t-6.2891\t126766\tEurope/Madrid\n"
        "Toledo\tES\t39.8581\t-4.0226\t85811\tEurope/Madrid\n"
        "Mérida\tES\t38.9161\t-6.3437\t59352\tEurope/Madrid\n"
        "Nowhere\tFR\t45\t2\t0\tEurope/Paris\n"
        "Nowhere\tDE\t50\t10\t0\tEurope/Berlin\n");
    struct Case {
        std::string query;
        std::string best;   // "none" when nothing is chosen
        std::string first;  // the first match
    };
    const Case cases[] = {
        {"cadiz", "Cádiz, ES", "Cádiz, ES"},         // Spain before the Philippines
        {"Cadiz", "Cádiz, ES", "Cádiz, ES"},
        {"Ca\xCC\x81" "diz", "Cádiz, ES", "Cádiz, ES"},  // the accent typed apart
        {"C\xC3\x81" "DIZ\t", "Cádiz, ES", "Cádiz, ES"},  // a tab after it does not count
        {"cadiz, ph", "Cadiz, PH", "Cadiz, PH"},
        {"toledo", "Toledo, ES", "Toledo, ES"},
        {"merida", "none", "Merida, MX"},            // three Spanish-speaking: no ten times
        {"Mérida", "Mérida, ES", "Mérida, ES"},       // the one spelt with the accent typed
        {"Nowhere", "none", "Nowhere, FR"},          // none living in either
    };
    for (const Case& c : cases) {
        const PlaceSearch found = searchPlaces(places, c.query);
        EXPECT_EQ(describe(found.best), c.best) << c.query;
        EXPECT_EQ(found.ambiguous, c.best == "none") << c.query;
        ASSERT_FALSE(found.matches.empty()) << c.query;
        EXPECT_EQ(describe(found.matches[0]), c.first) << c.query;
    }
}

// A byte-order mark before the first record is no part of its name; UTF-16
// surrogates written as UTF-8 bytes are no text.
TEST(GazetteerFile, AByteOrderMarkIsSkippedAndSurrogatesAreRefused) {
    const std::string madrid = "Madrid\tES\t40.4165\t-3.7026\t3255944\tEurope/Madrid\n";
    const std::vector<Place> places = parseGazetteer("\xEF\xBB\xBF" + madrid);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].name, "Madrid");
    EXPECT_EQ(describe(searchPlaces(places, "madrid").best), "Madrid, ES");
    const std::string report = errorOf("Ma\xED\xA0\x80" "drid" + madrid.substr(6));
    EXPECT_NE(report.find("record 1 (line 1)"), std::string::npos) << report;
    EXPECT_NE(report.find("not UTF-8"), std::string::npos) << report;
}

TEST(GazetteerSearch, FoldingKeepsWhatItDoesNotKnow) {
    EXPECT_EQ(foldName("Ñuñoa"), "nunoa");
    EXPECT_EQ(foldName("São Paulo"), "sao paulo");
    EXPECT_EQ(foldName("Łódź"), "lodz");
    EXPECT_EQ(foldName("Xi’an"), "xi’an");
    EXPECT_EQ(foldName("Αθήνα"), "Αθήνα");
    EXPECT_EQ(foldName("\xC3"), "\xC3");  // a sequence cut short is left as it is
}

}  // namespace
}  // namespace nv::test
