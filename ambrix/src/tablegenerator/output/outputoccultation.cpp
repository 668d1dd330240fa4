/*
 * Finds the occultations of a target by a configured body and lays them out as a table of types
 * and contact dates. vcomputeobs wraps the engine in a Search and hands over to compute, which
 * checks the target, picks the local or the body-wide search by the observer's place and passes
 * the records to layout. The searches are plain function objects, so compute can run with others
 * in place of the engine's. loadConfig must come first, since it sets the occulting body that each
 * search uses.
 */
#include "tablegenerator/output/outputoccultation.h"

#include "engine/ambrix.h"
#include "units/texthelpers.h"

#include <array>
#include <variant>

namespace ambrix::tablegenerator {

namespace {

// Column 0 holds the type, so the seven contact dates take columns 1 to 7.
constexpr int kFirstDateColumn = 1;

} // namespace

const std::map<OccultationType, std::string> OutputOccultation::maptype = kindTexts<OccultationType>(0, 8);

OutputOccultation::OutputOccultation()
    : OutputObserver({"String", "YMDhms", "YMDhms", "YMDhms", "YMDhms", "YMDhms", "YMDhms", "YMDhms"}, {},
                     {"Type", "P1-Date", "U1-Date", "U2-Date", "Greatest-Date", "U3-Date", "U4-Date", "P4-Date"},
                     std::vector<int>(8, 1))
{
    // Default units of the structured form, keyed by quantity rather than by table column. The
    // keys must match the names passed when the values are written, such as "cuspAngle" or
    // "bodiesElongation".
    mapUnit_ = {{"type", "String"},
                {"date", "Iso8601"},
                {"calendarDate", "Iso8601"},
                {"zenith", "Deg360"},
                {"p", "Deg360"},
                {"illuminatedFraction", "Scalar"},
                {"UT1-TT", "Second"},
                {"apparentRadius", "Deg"},
                {"bodiesElongation", "Arcmin"},
                {"solarElongation", "Deg360"},
                {"RA", "HMS"},
                {"DEC", "DMS180"},
                {"parallax", "DMS360"},
                {"deltaRA", "Arcsec"},
                {"deltaDEC", "Arcsec"},
                {"defectIlluminationPositionAngle", "Deg360"},
                {"cuspAngle", "Deg180"},
                {"azimuth", "Deg360"},
                {"elevation", "Deg180"},
                {"magnitude", "Scalar"},
                {"duration", "Minute"},
                {"physicalRadius", "Km"},
                {"inverseFlattening", "Scalar"}};
}

OutputOccultation::~OutputOccultation() = default;

NaifIdBody OutputOccultation::parseOcculting(const std::string& text)
{
    // The check has to come before std::stoi, which stops at the first character it can't use and
    // would read "399abc" as 399. It also keeps out a sign, so negative codes are refused.
    if (!internal::stringnumbers::isDigit(text))
        throw std::runtime_error("'occulting' should be a NAIF identification number");
    return NaifIdBody(std::stoi(text));
}

void OutputOccultation::loadConfig(ConfigReader& reader)
{
    OutputBase::loadConfig(reader);
    stepLine_.load(reader);
    std::string text;
    bool lines = false;
    reader.get("occulting", text, "produceGeoJsonLines", lines);
    // Parsing throws on a bad text before any of the three members below is changed; the base
    // settings and the line step have been loaded by then.
    occulting_ = Place(parseOcculting(text));
    // The text is kept beside the parsed code so that saveConfig writes back what was read: "0301"
    // searches with body 301 but is saved as "0301".
    occultingText_ = text;
    produceGeoJsonLines_ = lines;
}

void OutputOccultation::saveConfig(ConfigWriter& writer) const
{
    OutputBase::saveConfig(writer);
    stepLine_.save(writer);
    writer.set("occulting", occultingText_);
    writer.set("produceGeoJsonLines", produceGeoJsonLines_);
}

OutputOccultation::Search OutputOccultation::engineSearch(Ambrix& engine)
{
    // Each function holds the engine by reference, so the engine must outlive the Search. The two
    // occultation searches call the same engine method; the fifth argument, an ellipsoid or an
    // observer, selects the overload.
    Search search;
    search.earthWide = [&engine](const BoundDates& bounds, const Place& occulted, const Place& occulting,
                                 const CelestiodeticFrameProperty<double>& ellipsoid,
                                 ScalarQuantity<double, Second> tolerance, const Frame& frame,
                                 const AppliedModel& models) {
        return engine.getOccultation(bounds.first, bounds.second, occulted, occulting, ellipsoid, tolerance, frame,
                                     models);
    };
    search.local = [&engine](const BoundDates& bounds, const Place& occulted, const Place& occulting,
                             const Observer& observer, ScalarQuantity<double, Second> tolerance, const Frame& frame,
                             const AppliedModel& models) {
        return engine.getOccultation(bounds.first, bounds.second, occulted, occulting, observer, tolerance, frame,
                                     models);
    };
    search.ellipsoid = [&engine](NaifIdBody body) { return engine.getCelestiodeticFrameProperty<double>(body); };
    search.lines = [&engine](const Place& occulted, const Place& occulting, const EarthWideOccultation& occultation,
                             ScalarQuantity<double, Radian> step, const CelestiodeticFrameProperty<double>& ellipsoid,
                             const Frame& frame, const AppliedModel& models) {
        return engine.getOccultationVisibilityLimit(occulted, occulting, occultation, step, ellipsoid, frame, models);
    };
    return search;
}

void OutputOccultation::checkParams(const Place& target)
{
    // Only a target held as a body code can be refused here; for any other kind of place, such as
    // a star, the pointer is null and the check passes.
    const NaifIdBody* body = std::get_if<NaifIdBody>(&target.getPlace());
    if (body != nullptr && body->getCode() == 301)
        throw std::runtime_error("The target cannot be the moon");
}

void OutputOccultation::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                    Place target, const Observer& observer, const AppliedModel& models,
                                    VectorResultComputation& result) const
{
    compute(engineSearch(engine), dates, bounds, target, observer, models, result);
}

void OutputOccultation::compute(const Search& search, const VectorDates& dates, const BoundDates& bounds,
                                const Place& target, const Observer& observer, const AppliedModel& models,
                                VectorResultComputation& result) const
{
    // Checked before the search, so a refused target costs no engine call.
    checkParams(target);
    if (observer.getPlace().isPosCelestiodetic()) {
        layout(dates, search.local(bounds, target, occulting_, observer, accuracy_, observer.getFrame(), models),
               models, result);
    } else {
        // The ellipsoid is looked up only on this branch; the local search takes the observer
        // itself instead.
        const CelestiodeticFrameProperty<double> ellipsoid = search.ellipsoid(observer.getPlace().getNaifIdBody());
        layout(dates,
               search.earthWide(bounds, target, occulting_, ellipsoid, accuracy_, observer.getFrame(), models),
               models, result);
    }
}

template <class EventData>
void OutputOccultation::layout(const VectorDates& dates,
                               const std::vector<Occultation<JulianDay<double, TT>, EventData>>& occultations,
                               const AppliedModel& models, VectorResultComputation& result) const
{
    // Greatest is named as the contact that places an occultation among the table's rows.
    ContactRows<EclipseEvent> rows(*this, dates, kFirstDateColumn, 1,
                                   {kContactDateColumns.begin(), kContactDateColumns.end()}, EclipseEvent::Greatest);
    std::vector<ResultCell> types;
    for (const auto& occultation : occultations) {
        rows.add(occultation.events, models);
        // One type for each record added, so that the texts stay in step with rows.indexes(). A
        // type that has no entry in maptype throws std::out_of_range.
        types.emplace_back(std::in_place_type<std::string>, maptype.at(occultation.type));
    }
    // The type column goes in before the dates, to match the headings given in the constructor.
    result.emplaceBackString(types, rows.indexes());
    rows.appendDateColumns(result);
}

// The template's body is in this source file, so other files can link only to the two record kinds
// instantiated here.
template void OutputOccultation::layout(const VectorDates&, const std::vector<EarthWideOccultation>&,
                                        const AppliedModel&, VectorResultComputation&) const;
template void OutputOccultation::layout(const VectorDates&, const std::vector<LocalOccultation>&,
                                        const AppliedModel&, VectorResultComputation&) const;

} // namespace ambrix::tablegenerator
