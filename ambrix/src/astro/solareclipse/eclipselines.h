// The ground-line search of one Earth-wide eclipse or occultation
// (EclipseLineSearch<Search>, Search the solar-eclipse or the occultation
// search), its line kinds and its results.
//
// The object is filled once (initializeInterpolationPoints) and only read
// afterwards: its const operations may run on several threads at once.
#pragma once

#include "astro/solareclipse/besselplaneeclipse.h"
#include "astro/solareclipse/eclipselinejoin.h"
#include "astro/solareclipse/eclipselinerecords.h"
#include "astro/solareclipse/grounddirection.h"
#include "astro/solareclipse/occultation.h"
#include "astro/solareclipse/solareclipse.h"
#include "astro/solareclipse/solareclipserecords.h"
#include "base/execution.h"
#include "base/frame.h"
#include "base/lagrangeinterpolation.h"
#include "base/place.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "timescale/interpolationspecialization.h"
#include "timescale/julianday.h"
#include "timescale/makevectordates.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <mutex>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix {

// The shadow geometry at one date: the elements, their auxiliary elements
// (always computed from those elements) and their rates per second for the
// penumbra and for the umbra.
struct BesselianData {
    BesselPlaneEclipse::BesselianElements elements{};
    BesselPlaneEclipse::AuxiliaryElements auxiliary{};
    BesselPlaneEclipse::DerivativeBesselianElements derivativePenumbra{};
    BesselPlaneEclipse::DerivativeBesselianElements derivativeUmbra{};
};

// One sample of the line search: a date (NaN when default-made) and the
// shadow geometry at it.
struct EclipseLinePrecomputedData {
    JulianDay<double, TT> date;
    BesselianData besselianData;
};

// The record a line search reads its type and contacts from.
template <class Search>
struct EclipseLineRecord;

template <>
struct EclipseLineRecord<SolarEclipseSearch> {
    using type = SolarEclipse<JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>;
};

template <>
struct EclipseLineRecord<OccultationSearch> {
    using type = Occultation<JulianDay<double, TT>, OccultationEventData>;
};

template <class Search>
class EclipseLineSearch {
public:
    using Date = JulianDay<double, TT>;
    using Record = typename EclipseLineRecord<Search>::type;
    using Data = EclipseLinePrecomputedData;
    using DatedLine = std::vector<DatedGroundPoint>;
    using DatedLines = std::list<DatedLine>;
    // Entry [k][j]: point j of line k at one date.
    using TwoLinePoints = std::array<std::array<std::optional<DatedGroundPoint>, 2>, 2>;

    // The result of one search: the lines and paths, and the lines with the
    // date of every point under the same keys.
    struct EclipseDateStampLines : EclipseLines {
        std::map<EclipseLineKey, DatedLines> datedLines;
    };

    // The window of the interpolation, and the half-span of the rates.
    static constexpr int kInterpolationPoints = 7;
    static constexpr double kDerivativeStepMinutes = 1.0;
    // The fewest equal steps of the grid from P1 to P4 (plus its margins).
    static constexpr int kMinimumGridDates = 300;
    // The samples of every refinement where a line begins or ends.
    static constexpr int kRefineCount = 50;
    // The largest angle (radians, at the Earth's centre) over which a
    // contact's ground point is joined to an end of the central line.
    static constexpr double kContactJoinAngle = 0.1;

    // Nothing is computed: the grid stays empty until initializeInterpolationPoints.
    EclipseLineSearch(Ambrix& engine, Place source, Place occulting, const Record& eclipse,
                      ScalarQuantity<double, Radian> angularStep, CelestiodeticFrameProperty<double> ellipsoid,
                      const Frame& frame, const AppliedModel& models)
        : EclipseLineSearch(engine,
                            Search(engine, std::move(source), std::move(occulting), std::move(ellipsoid), frame, models),
                            eclipse, angularStep, models)
    {
    }

    // The same over a search object already made on engine.
    EclipseLineSearch(Ambrix& engine, Search search, const Record& eclipse, ScalarQuantity<double, Radian> angularStep,
                      const AppliedModel& models)
        : search(std::move(search)), eclipse(eclipse), angularStep(angularStep), interpolation(kInterpolationPoints),
          derivativeStep(kDerivativeStepMinutes, Minute()), engine(engine), models(models.selectAirlessModels())
    {
    }

    // ---- The Besselian grid and the samples (eclipselinegrid.h).

    // The number n of equal-step grid dates for Earth rotation angles
    // thetaS, thetaE (radians) at the ends of the span: ceil(|thetaE -
    // thetaS + pi| / |step|), thetaE taken a turn later when below thetaS;
    // at least 300, and 300 when that is not a finite number below 2^31.
    static int gridDateCount(double thetaS, double thetaE, double step);

    // The grid from 2 minutes before P1 to 2 minutes after P4 ("map::at"
    // without one of them), n = gridDateCount of the Earth rotation angles
    // at those dates, and 21 steps beyond each end: n + 42 dates.
    void initializeInterpolationPoints();

    // The exact geometry at t: elements and auxiliary elements at t, rates
    // from the elements one minute before and after (interval 120 s).
    BesselianData computeBesselianData(Date t) const;

    // The geometry of the elements at a date and one minute either side:
    // the auxiliary elements of the first, the rates from the other two.
    BesselianData besselianDataOf(const BesselPlaneEclipse::BesselianElements& elements,
                                  const BesselPlaneEclipse::BesselianElements& before,
                                  const BesselPlaneEclipse::BesselianElements& after) const;

    // The exact samples at begin + i step (i < count), end appended when
    // later than the last of them, each as computeBesselianData gives it; the
    // samples and their dates. The three element evaluations of every sample
    // (its date, one minute before, one minute after) are the inputs of one
    // pass of the engine's parallel map, three times as many inputs as
    // samples to split into blocks.
    std::tuple<std::vector<Data>, std::vector<Date>> computeInitialElements(Date begin, Date end, int count,
                                                                           ScalarQuantity<double, Second> step) const;

    // The elements at t interpolated on the grid (7 grid dates around t,
    // the first or the last 7 at its ends), each element as its own series
    // (mu unwrapped across its turn first). The grid must hold at least 7
    // dates.
    BesselPlaneEclipse::BesselianElements interpolateBesselianElements(Date t) const;

    // The geometry at t from interpolated elements at t and one minute
    // either side.
    BesselianData interpolateBesselianData(Date t) const;

    // Interpolated samples at start + i (end - start) / (n - 1) for i < n
    // (n >= 2), end appended when later than the last of them; on the
    // calling thread.
    std::vector<Data> refinePrecomputeData(Date start, Date end, int n) const;

    // The samples every line is searched on: 2 x (number of grid dates)
    // interpolated samples from P1 to P4 ("map::at" without one of them),
    // merged in date order with 20 samples from U1 to U2 and then 20 from U3
    // to U4 where the record holds both contacts of the pair (on equal dates
    // the earlier list's sample first, both kept). The grid must be made
    // first (std::logic_error otherwise).
    std::vector<Data> precomputeData() const;

    // ---- The tracing of the lines, the central line and the shadows' run
    // (eclipselinetrace.h).

    // The two lines of fn(this, sample, shadow, points) over data, appended
    // as pieces to first (line 0) and second (line 1); each change of
    // presence between two samples is refined with refineCount interpolated
    // samples (see eclipselinetrace.h).
    template <class F>
    void computeTwoLines(const std::vector<Data>& data, const EclipseShadow& shadow, DatedLines& first,
                         DatedLines& second, F fn, int refineCount) const;

    // The line of fn(this, sample, point) over data into pieces (their
    // previous content replaced): one piece per run of samples at which fn
    // gives a point, in date order, each change of presence between two
    // samples refined with 50 interpolated samples, every point once (as
    // computeTwoLines traces its line 0).
    template <class F>
    void computeSingleLine(const std::vector<Data>& data, DatedLines& pieces, F fn) const;

    // The ground point of the shadow axis at t: where it meets the Earth
    // (NaN when it misses), on the limb at the exact dates of C1 and C2.
    GroundPoint computeUmbraCentralPosition(Date t) const;

    // The point of the central line at the sample's date: set from C1 to C2
    // (both included; "map::at" without one of them) where the axis meets
    // the Earth, else left empty.
    void computeCentralLine(const Data& sample, std::optional<DatedGroundPoint>& point) const;

    // The central line over data under (umbra, central) unless that key is
    // there: the ground point of C1 or C2 (the nearer, C1 on a tie) put
    // before its first point and after its last point where it lies within
    // 0.1 rad of it; an empty list when the line has no point.
    void addCentralLine(const std::vector<Data>& data, EclipseDateStampLines& lines) const;

    // The lines of one shadow into own: the rise and set curves (their
    // dated lines under (shadow, kind) where absent), the greatest phase at
    // rise and set, the limits, the undated copies, then the shadow's path.
    void computeShadowLines(const std::vector<Data>& data, EclipseShadow shadow, EclipseDateStampLines& own) const;

    // All lines of the event: the grid, the samples, the central line (with
    // its undated copy) when the record holds C1 and C2, then the lines of
    // each shadow (computeShadowLines).
    EclipseDateStampLines computeDateStampLines();

    // The same with shadowLines(samples, shadow, own) making the lines of
    // one shadow into own, run by runShadowWorkers: on two threads with the
    // parallel switch on and a budget of at least 2 (a failure rethrown once
    // both are joined), else penumbra then umbra.
    template <class ShadowLines>
    EclipseDateStampLines computeDateStampLines(const ShadowLines& shadowLines);

    // lines.lines from lines.datedLines, the dates dropped; a key present in
    // lines.lines keeps its entry.
    static void createLinesWithoutDateStamp(EclipseDateStampLines& lines);

    // The first and the last point of every dated piece of (shadow, type),
    // in list order; empty without that key.
    static DatedLine getEndPoints(const EclipseShadow& shadow, EclipseLineType type,
                                  const EclipseDateStampLines& lines);

    // worker(shadow, own) for the penumbra and the umbra, each own record
    // merged into result under one mutex (see eclipselinetrace.h).
    template <class Worker>
    void runShadowWorkers(const Worker& worker, EclipseDateStampLines& result) const;

    // ---- The lines at the horizon, the limits and the shadow paths of one
    // shadow (eclipselinehorizon.h, eclipselinelimits.h, eclipselineareas.h).

    // Interpolated dates of a refined interval of the rise and set curves
    // (both ends included), and of the lines traced by computeTwoLines.
    static constexpr int kRiseSetRefinement = 20;
    static constexpr int kTwoLineRefinement = 50;
    // The largest angle (radians) across which a beginning curve is closed to
    // an end curve (penumbra), and a greatest-phase curve to a beginning curve.
    static constexpr double kRiseSetClosing = 0.01;
    static constexpr double kMaximumClosing = 0.03;
    // The limit points: one-degree steps of the coarse scan (one turn), rounds
    // of refinement, tolerances of the root in Q and of the rate.
    static constexpr int kLimitScanSteps = 361;
    static constexpr int kLimitRefinements = 20;
    static constexpr double kLimitQuadraticTolerance = 1e-10;
    static constexpr double kLimitRateTolerance = 2.220446049250313e-15;

    // The curves where the eclipse begins (kinds 1, 2, 5) or ends (3, 4, 6)
    // at the horizon, over samples, added to curves; the date that splits them
    // into two groups, if any. An empty samples: std::out_of_range.
    std::optional<Date> getLimitRiseSet(const std::vector<Data>& samples, const EclipseShadow& shadow,
                                        std::map<EclipseLineType, DatedLines>& curves) const;
    // The points of greatest phase at the horizon at one sample: [0] rising, [1] setting.
    void computeMaximumRiseSet(const Data& sample, const EclipseShadow& shadow, TwoLinePoints& points) const;
    // The curves of greatest phase at rising (kind 7) and setting (8), joined
    // to the ends of the beginning curve (kind 5) read from lines.
    void addMaximumRiseSet(const std::vector<Data>& samples, const EclipseShadow& shadow, std::optional<Date> split,
                           EclipseDateStampLines& lines) const;
    // The limit points at one sample: [0] northern, [1] southern.
    void computeLimitNorthSouthPosition(const Data& sample, const EclipseShadow& shadow, TwoLinePoints& points) const;
    // The northern (kind 9) and southern (10) limits, joined to the ends of
    // the curves of kinds 5 and 6 read from lines.
    void addLimitNorthSouth(const std::vector<Data>& samples, const EclipseShadow& shadow,
                            EclipseDateStampLines& lines) const;
    // The first line of set prolonged at its start, the last at its end, to
    // the nearest of candidates.
    void addLinkToNearest(DatedLines& set, const DatedLine& candidates) const;
    // The ring of the shadow's path from its lines in lines.lines, stored in
    // lines.areas (an existing ring stays).
    void addArea(const EclipseShadow& shadow, EclipseLines& lines) const;
    using LineMapIterator = std::map<EclipseLineKey, std::list<std::vector<GroundPoint>>>::const_iterator;
    // With one limit (north when isNorth): that limit and the outer envelope
    // of the curves of kinds 5 and 6 anchored to its ends.
    std::list<std::vector<GroundPoint>> addAreaNorthXorSouth(const EclipseShadow& shadow,
                                                             const PosCartesian<double, Km>& middle,
                                                             LineMapIterator north, bool isNorth,
                                                             LineMapIterator south, const EclipseLines& lines) const;
    // ---- (end of the lines at the horizon, the limits and the shadow paths)

    // ---- Shadow outline and umbra limits at one date (eclipselineoutline.h).

    // A shadow's cone: its radius l on the fundamental plane, tan f and its
    // rates (l1, tan f1, derivativePenumbra or l2, tan f2, derivativeUmbra).
    using ConeTriple = std::tuple<double, double, BesselPlaneEclipse::DerivativeBesselianElements>;
    // A point of a shadow's outline: on the hemisphere facing the source
    // (zeta1 >= 0), its rate value P, its ground point.
    using OutlinePoint = std::tuple<bool, double, GroundPoint>;
    // The arcs of outline angle Q (radians, not reduced to one turn) whose
    // points lie beyond the limb and on the disk; an arc whose begin
    // exceeds its end is empty.
    struct OutlineQrange {
        bool wholeLimb = false; // the disk lies wholly inside the shadow circle
        ScalarQuantity<double, Radian> offEarthBegin, offEarthEnd;
        ScalarQuantity<double, Radian> onEarthBegin, onEarthEnd;
    };
    // The kept outline points in ring order and, index for index, their rate
    // values (0 for limb points).
    using Outline = std::pair<std::vector<GroundPoint>, std::vector<double>>;
    using ShadowOutlineMap = std::map<EclipseShadow, std::vector<GroundPoint>>;
    using SplitShadowOutlineMap = std::map<EclipseLineKey, std::list<std::vector<GroundPoint>>>;
    // The northern and the southern limit point of the umbra's path at one date.
    using LimitPair = std::pair<std::optional<GroundPoint>, std::optional<GroundPoint>>;

    static ConeTriple getConeTriple(EclipseShadow shadow, const BesselianData& data);
    OutlinePoint computeOutlinePosition(const BesselianData& data, const ConeTriple& cone,
                                        ScalarQuantity<double, Radian> angleQ) const;
    OutlineQrange getOutlineQrange(EclipseShadow shadow, const BesselianData& data) const;
    static std::vector<double> sampleArc(double begin, double end, double step);
    Outline getShadowOutline(EclipseShadow shadow, const BesselianData& data, bool withLimb) const;
    ShadowOutlineMap computeShadowOutline(const Date& t) const;
    // The runs of an outline whose rate values are not positive (first) and
    // positive or NaN (second), each list in the reverse order of closing.
    using OutlineRuns = std::pair<std::list<std::vector<GroundPoint>>, std::list<std::vector<GroundPoint>>>;
    static OutlineRuns splitOutlineRuns(const Outline& outline);
    SplitShadowOutlineMap computeSplitShadowOutline(const Date& t) const;
    // The measure (degrees) by which the limit stand-ins are chosen: the
    // angle reduced into [-180, 180), made absolute and reduced again (180
    // degrees measures -180); the absolute value when not finite.
    static double limitAngleMeasure(double angle);
    // The end of the on-disk arc [a, b] nearer to Q = 0 (nearZero) or to
    // Q = 180 degrees by that measure; b on ties.
    static ScalarQuantity<double, Radian> chooseLimitEnd(bool nearZero, ScalarQuantity<double, Radian> a,
                                                         ScalarQuantity<double, Radian> b);
    // The umbra's limit pair from its limit points at one date, a missing
    // limit stood in for by the end of the on-disk outline arc on its side
    // when that end lies on the disk.
    LimitPair completeUmbraLimits(const TwoLinePoints& limits, const BesselianData& data) const;
    // The umbra's limit pair at t from computeLimitNorthSouthPosition of the
    // exact data (completeUmbraLimits).
    LimitPair computeUmbraNorthSouthPosition(const Date& t) const;
    ScalarQuantity<double, Km> computeUmbraWidth(const Date& t, const GroundPoint& place) const;

    // ---- End of the outline block.

    const Search& getSearch() const { return search; }
    const Record& getEclipse() const { return eclipse; }
    ScalarQuantity<double, Radian> getAngularStep() const { return angularStep; }
    const std::vector<Data>& getInterpolationData() const { return interpolationData; }
    const std::vector<Date>& getInterpolationDates() const { return interpolationDates; }
    Ambrix& getEngine() const { return engine; }
    // The caller's models less refraction.
    const AppliedModel& getModels() const { return models; }

private:
    static void appendPoints(DatedLine& piece, const std::array<std::optional<DatedGroundPoint>, 2>& points)
    {
        for (const auto& point : points)
            if (point)
                piece.push_back(*point);
    }

    void fillDerivatives(BesselianData& data, const BesselPlaneEclipse::BesselianElements& before,
                         const BesselPlaneEclipse::BesselianElements& after) const
    {
        const double interval = 2 * derivativeStep.data() * 60.0;
        data.derivativePenumbra = BesselPlaneEclipse::computeDerivativesBessel(data.elements, before, after,
                                                                               interval, EclipseShadow::Penumbra);
        data.derivativeUmbra = BesselPlaneEclipse::computeDerivativesBessel(data.elements, before, after, interval,
                                                                            EclipseShadow::Umbra);
    }

    Search search;
    std::vector<Data> interpolationData;
    std::vector<Date> interpolationDates;
    Record eclipse;
    ScalarQuantity<double, Radian> angularStep;
    InterpolationSpecialization<LagrangeInterpolationAlgorithm> interpolation;
    ScalarQuantity<double, Minute> derivativeStep;
    // The engine and the models (without refraction) the search was built with.
    Ambrix& engine;
    AppliedModel models;
};

// The ground-line search of an occultation; translateType names each line
// kind of the search as the occultation kind of the same number.
class OccultationLineSearch : public EclipseLineSearch<OccultationSearch> {
public:
    using EclipseLineSearch<OccultationSearch>::EclipseLineSearch;

    static inline const std::map<EclipseLineType, OccultationLineType> translateType{
        {EclipseLineType::Central, OccultationLineType::Central},
        {EclipseLineType::BeginSunRise, OccultationLineType::BeginOccultedRise},
        {EclipseLineType::BeginSunSet, OccultationLineType::BeginOccultedSet},
        {EclipseLineType::EndSunRise, OccultationLineType::EndOccultedRise},
        {EclipseLineType::EndSunSet, OccultationLineType::EndOccultedSet},
        {EclipseLineType::BeginSunRiseSet, OccultationLineType::BeginOccultedRiseSet},
        {EclipseLineType::EndSunRiseSet, OccultationLineType::EndOccultedRiseSet},
        {EclipseLineType::MaximumSunRise, OccultationLineType::MaximumOccultedRise},
        {EclipseLineType::MaximumSunSet, OccultationLineType::MaximumOccultedSet},
        {EclipseLineType::LimitNorth, OccultationLineType::LimitNorth},
        {EclipseLineType::LimitSouth, OccultationLineType::LimitSouth},
    };

    // ---- Shadow outline at one date (eclipselineoutline.h).

    // The split outline of the base under the occultation kinds of translateType.
    using OccultationSplitShadowOutlineMap =
        std::map<std::pair<EclipseShadow, OccultationLineType>, std::list<std::vector<GroundPoint>>>;
    OccultationSplitShadowOutlineMap computeSplitShadowOutline(const Date& t) const;

    // ---- End of the outline block.

    // ---- Lines cut by sky brightness (eclipselinelight.h).

    using LightLineMap = decltype(OccultationLines::lightLines);
    // The sky brightness of a point at a given Sun elevation (degrees).
    static OccultationLineLight findSkyBrightness(double sunElevationDegrees);
    // The shadow whose lines of a kind are cut: the umbra for the central
    // line, the penumbra for every other kind.
    static EclipseShadow getShadowType(OccultationLineType type);
    // Closes a non-empty piece (point appended when given) into lightLines
    // under (getShadowType(type), type, light); piece is empty afterwards.
    static void flushLineIfNotEmpty(OccultationLineType type, LightLineMap& lightLines, OccultationLineLight light,
                                    std::vector<GroundPoint>& piece, std::optional<GroundPoint> point);
    // Cuts each dated line of a kind into maximal runs of one light, classify
    // giving the light of each point in order; a piece ends on the first
    // point of the next light, which begins the next piece.
    static void cutLines(OccultationLineType type, const DatedLines& lines,
                         const std::function<OccultationLineLight(const DatedGroundPoint&)>& classify,
                         LightLineMap& lightLines);
    // The light at a dated point from the Sun's airless elevation there.
    OccultationLineLight computeSkyBrightness(const DatedGroundPoint& point) const;
    void computeVisibilityLimits(const OccultationLineType& type, const DatedLines& lines,
                                 LightLineMap& lightLines) const;
    // Cuts every dated line under (getShadowType(kind), kind) of every kind.
    void computeVisibilityLimits(const EclipseDateStampLines& lines, LightLineMap& lightLines) const;
    // The whole search, its lines under the occultation kinds and cut by sky brightness.
    OccultationLines computeLines();

    // ---- End of the sky-brightness block.
};

} // namespace ambrix

// The members of the grid, the tracing of the lines, the lines at the horizon,
// the limits and the shadow paths.
#include "astro/solareclipse/eclipselinegrid.h"
#include "astro/solareclipse/eclipselinetrace.h"
#include "astro/solareclipse/eclipselinehorizon.h"
#include "astro/solareclipse/eclipselinelimits.h"
#include "astro/solareclipse/eclipselineareas.h"
#include "astro/solareclipse/eclipselineoutline.h"
#include "astro/solareclipse/eclipselinelight.h"
