// An observation as any bytes, as a page's link or a command line may bring
// it: a gazetteer ("LUGARES") before the first zero byte, then the arguments
// parted by zero bytes. A gazetteer the loader accepts is searched with every
// argument; the arguments are resolved against it, and an observation they
// give is turned into keys and back into a link. A --clock goes through the
// native programs' zone rules, the zone named by --zone or, without it, by
// the name of the place found.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Gazetteer.h"
#include "platform/Errors.h"
#include "startup/ObservationArgs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = bytes.find('\0');
    const std::string_view gazetteerText = bytes.substr(0, cut);
    std::vector<std::string> args;
    if (cut != std::string_view::npos) {
        std::string_view rest = bytes.substr(cut + 1);
        for (;;) {
            const std::size_t end = rest.find('\0');
            args.emplace_back(rest.substr(0, end));
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
    }
    std::vector<nv::Place> places;
    bool loaded = true;
    try {
        places = nv::parseGazetteer(gazetteerText);
    } catch (const nv::ProgramError&) {
        loaded = false;
    }
    for (const std::string& arg : args) {
        if (loaded) (void)nv::searchPlaces(places, arg);
        (void)nv::foldName(arg);
    }

    nv::ObservationOptions options;
    std::string error;
    for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
        if (!nv::takeObservationOption(args, i, options, error)) return 0;
    }
    if (!error.empty()) return 0;
    nv::ObservationSources sources;
    sources.unixSeconds = [] { return std::int64_t{573515100}; };
    sources.place = nv::placesFrom([&] {
        if (!loaded) throw nv::ProgramError{nv::kErrorBadData, "no gazetteer"};
        return places;
    });
    static const nv::ClockConverter clock = nv::programSources("noctivisora").clock;
    sources.clock = clock;
    sources.zoneFor = [](const nv::Place* place, double, double) -> std::optional<std::string> {
        if (place == nullptr) return std::nullopt;
        return place->name;
    };
    const auto typed = nv::resolveObservation(options, sources, error);
    if (typed) {
        (void)nv::entryKeys(*typed);
        (void)nv::observationQuery(typed->observation);
    }
    return 0;
}
