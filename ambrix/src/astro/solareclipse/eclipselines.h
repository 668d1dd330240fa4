// The ground-line search of one Earth-wide eclipse or occultation
// (EclipseLineSearch<Search>, Search the solar-eclipse or the occultation
// search), its line kinds and its results.
//
// The Besselian data (elements, auxiliary elements, rates per second by
// central differences over one minute each way, penumbra then umbra) are
// computed from the bodies' positions only on a grid of dates laid over the
// event once (initializeInterpolationPoints: n >= 300 equal steps from 2
// minutes before P1 to 2 minutes after P4, one per angular step of the Earth
// rotation over that span plus half a turn, and 21 more steps beyond each
// end); every other date is served by seven-point Lagrange interpolation of
// the elements on that grid (mu freed of its 2 pi jumps along the window
// first, sin d and cos d interpolated independently), the auxiliary elements
// recomputed from the interpolated ones and the rates by central differences
// of interpolated elements.
//
// computeTwoLines traces two lines from a per-date function that fills up to
// two dated points of each line per date. The presence of a line's first
// point marks where it exists; each maximal run of presence becomes one
// piece, in date order: the refined points of the interval where it begins
// (when it begins after the first date), its points at the dates of the
// run, the refined points of the interval where it ends (when it ends before
// the last date). Refinements are interpolated dates strictly between the
// two bracketing dates, so no point is listed twice. Inside a piece the
// second point of a date follows its first wherever it is present; a
// sample date outside every run contributes nothing.
//
// runShadowWorkers runs one worker per shadow, penumbra then umbra, each on
// a record of its own, and merges each record into the result under one
// mutex (a key the result holds already keeps the result's entry). With the
// engine's parallel switch on and a concurrency budget of at least 2 the two
// workers run on two threads (the budget lowered by 2 while they run, by one
// more per running worker); a failure of a worker is rethrown once both are
// joined and the budget restored. Otherwise the penumbra's worker runs, then
// the umbra's, on the calling thread, and a failure stops at once. The
// worker may be called from two threads at once: it fills only the record
// it is given and reads everything else.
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

    // The number n of equal-step grid dates for Earth rotation angles
    // thetaS, thetaE (radians) at the ends of the span: ceil(|thetaE -
    // thetaS + pi| / |step|), thetaE taken a turn later when below thetaS;
    // at least 300, and 300 when that is not a finite number below 2^31.
    static int gridDateCount(double thetaS, double thetaE, double step)
    {
        if (thetaS > thetaE)
            thetaE += 2 * std::numbers::pi;
        const double q = std::fabs(thetaE - thetaS + std::numbers::pi) / std::fabs(step);
        const double c = std::ceil(q);
        if (!std::isfinite(q) || !(c < 2147483648.0))
            return kMinimumGridDates;
        return std::max(static_cast<int>(c), kMinimumGridDates);
    }

    // The grid from 2 minutes before P1 to 2 minutes after P4 ("map::at"
    // without one of them), n = gridDateCount of the Earth rotation angles
    // at those dates, and 21 steps beyond each end: n + 42 dates.
    void initializeInterpolationPoints()
    {
        const Date t1 = eclipse.events.at(EclipseEvent::P1).first;
        const Date t4 = eclipse.events.at(EclipseEvent::P4).first;
        const ScalarQuantity<double, Minute> margin(2 * derivativeStep.data(), Minute());
        const Date s = t1 - margin;
        const Date e = t4 + margin;
        const double thetaS = engine.getEarthRotationAngle(s, models).data();
        const double thetaE = engine.getEarthRotationAngle(e, models).data();
        const int n = gridDateCount(thetaS, thetaE, angularStep.data());
        const double step = (e - s).data() / (n - 1) * 86400.0;
        const Date first = s - ScalarQuantity<double, Second>(3 * kInterpolationPoints * step, Second());
        auto [data, dates] = computeInitialElements(first, e, n + 6 * kInterpolationPoints,
                                                    ScalarQuantity<double, Second>(step, Second()));
        interpolationData = std::move(data);
        interpolationDates = std::move(dates);
    }

    // The exact geometry at t: elements and auxiliary elements at t, rates
    // from the elements one minute before and after (interval 120 s).
    BesselianData computeBesselianData(Date t) const
    {
        return besselianDataOf(search.computeBesselianElements(t), search.computeBesselianElements(t - derivativeStep),
                               search.computeBesselianElements(t + derivativeStep));
    }

    // The geometry of the elements at a date and one minute either side:
    // the auxiliary elements of the first, the rates from the other two.
    BesselianData besselianDataOf(const BesselPlaneEclipse::BesselianElements& elements,
                                  const BesselPlaneEclipse::BesselianElements& before,
                                  const BesselPlaneEclipse::BesselianElements& after) const
    {
        BesselianData result;
        result.elements = elements;
        result.auxiliary = search.computeAuxiliaryElements(elements);
        fillDerivatives(result, before, after);
        return result;
    }

    // The exact samples at begin + i step (i < count), end appended when
    // later than the last of them, each as computeBesselianData gives it; the
    // samples and their dates. The three element evaluations of every sample
    // (its date, one minute before, one minute after) are the inputs of one
    // pass of the engine's parallel map, three times as many inputs as
    // samples to split into blocks.
    std::tuple<std::vector<Data>, std::vector<Date>> computeInitialElements(Date begin, Date end, int count,
                                                                           ScalarQuantity<double, Second> step) const
    {
        std::vector<Date> dates = makeVectorDates(begin, count, step);
        if (dates.empty() || end > dates.back())
            dates.push_back(end);
        std::vector<Date> evaluations;
        evaluations.reserve(3 * dates.size());
        for (const Date& t : dates) {
            evaluations.push_back(t);
            evaluations.push_back(t - derivativeStep);
            evaluations.push_back(t + derivativeStep);
        }
        const auto elements = engine.transformVector(
            evaluations, [this](const Date& t) { return search.computeBesselianElements(t); });
        std::vector<Data> data;
        data.reserve(dates.size());
        for (std::size_t k = 0; k < dates.size(); ++k)
            data.push_back(Data{dates[k], besselianDataOf(elements[3 * k], elements[3 * k + 1], elements[3 * k + 2])});
        return {std::move(data), std::move(dates)};
    }

    // The elements at t interpolated on the grid (7 grid dates around t,
    // the first or the last 7 at its ends), each element as its own series
    // (mu unwrapped across its turn first). The grid must hold at least 7
    // dates.
    BesselPlaneEclipse::BesselianElements interpolateBesselianElements(Date t) const
    {
        const auto [first, last] = interpolation.search_indices(interpolationDates, t);
        assert(last - first <= static_cast<std::size_t>(kInterpolationPoints));
        using E = BesselPlaneEclipse::BesselianElements;
        static constexpr std::array<double E::*, 10> members{&E::x,  &E::y,  &E::z,     &E::sinD,  &E::cosD,
                                                             &E::l1, &E::l2, &E::tanF1, &E::tanF2, &E::mu};
        constexpr std::size_t muColumn = members.size() - 1;
        constexpr double turn = 2 * std::numbers::pi;
        std::array<std::array<double, members.size()>, kInterpolationPoints> rows;
        for (std::size_t i = first; i < last; ++i) {
            const E& grid = interpolationData[i].besselianData.elements;
            auto& row = rows[i - first];
            for (std::size_t j = 0; j < members.size(); ++j)
                row[j] = grid.*members[j];
            if (i > first) {
                const double previous = rows[i - first - 1][muColumn];
                if (row[muColumn] - previous < -1.0)
                    row[muColumn] += turn;
                else if (row[muColumn] - previous > 1.0)
                    row[muColumn] -= turn;
            }
        }
        const auto values = LagrangeInterpolationAlgorithm::interpolateColumns(
            interpolationDates.begin() + static_cast<std::ptrdiff_t>(first),
            interpolationDates.begin() + static_cast<std::ptrdiff_t>(last), rows.data(), t);
        E result{};
        for (std::size_t j = 0; j < members.size(); ++j)
            result.*members[j] = values[j];
        return result;
    }

    // The geometry at t from interpolated elements at t and one minute
    // either side.
    BesselianData interpolateBesselianData(Date t) const
    {
        return besselianDataOf(interpolateBesselianElements(t), interpolateBesselianElements(t - derivativeStep),
                               interpolateBesselianElements(t + derivativeStep));
    }

    // Interpolated samples at start + i (end - start) / (n - 1) for i < n
    // (n >= 2), end appended when later than the last of them; on the
    // calling thread.
    std::vector<Data> refinePrecomputeData(Date start, Date end, int n) const
    {
        const ScalarQuantity<double, Second> step((end - start).data() / (n - 1) * 86400.0, Second());
        std::vector<Date> dates = makeVectorDates(start, n, step);
        if (dates.empty() || end > dates.back())
            dates.push_back(end);
        std::vector<Data> result;
        result.reserve(dates.size());
        for (const Date& t : dates)
            result.push_back(Data{t, interpolateBesselianData(t)});
        return result;
    }

    // The samples every line is searched on: 2 x (number of grid dates)
    // interpolated samples from P1 to P4 ("map::at" without one of them),
    // merged in date order with 20 samples from U1 to U2 and then 20 from U3
    // to U4 where the record holds both contacts of the pair (on equal dates
    // the earlier list's sample first, both kept). The grid must be made
    // first (std::logic_error otherwise).
    std::vector<Data> precomputeData() const
    {
        const Date p1 = eclipse.events.at(EclipseEvent::P1).first;
        const Date p4 = eclipse.events.at(EclipseEvent::P4).first;
        if (interpolationDates.size() < static_cast<std::size_t>(kInterpolationPoints))
            throw std::logic_error("EclipseLineSearch::precomputeData : the interpolation grid is not made");
        std::vector<Data> samples = refinePrecomputeData(p1, p4, 2 * static_cast<int>(interpolationDates.size()));
        const auto byDate = [](const Data& a, const Data& b) { return a.date < b.date; };
        for (const auto& [from, to] : {std::pair(EclipseEvent::U1, EclipseEvent::U2),
                                       std::pair(EclipseEvent::U3, EclipseEvent::U4)}) {
            const auto a = eclipse.events.find(from);
            const auto b = eclipse.events.find(to);
            if (a == eclipse.events.end() || b == eclipse.events.end())
                continue;
            const std::vector<Data> refined = refinePrecomputeData(a->second.first, b->second.first, 20);
            std::vector<Data> merged;
            merged.reserve(samples.size() + refined.size());
            std::merge(samples.begin(), samples.end(), refined.begin(), refined.end(), std::back_inserter(merged),
                       byDate);
            samples = std::move(merged);
        }
        return samples;
    }

    // The two lines of fn(this, sample, shadow, points) over data, appended
    // as pieces to first (line 0) and second (line 1); each change of
    // presence between two samples is refined with refineCount interpolated
    // samples (see the head of this file).
    template <class F>
    void computeTwoLines(const std::vector<Data>& data, const EclipseShadow& shadow, DatedLines& first,
                         DatedLines& second, F fn, int refineCount) const
    {
        const auto evaluate = [&](const std::vector<Data>& samples) {
            return engine.transformVector(samples, [&](const Data& sample) {
                TwoLinePoints points{};
                fn(this, sample, shadow, points);
                return points;
            });
        };
        const std::vector<TwoLinePoints> values = evaluate(data);
        std::array<DatedLines*, 2> lists{&first, &second};
        for (std::size_t k = 0; k < 2; ++k) {
            const auto present = [&](std::size_t i) { return values[i][k][0].has_value(); };
            // The points of line k at the dates strictly inside (data[i - 1], data[i]).
            const auto appendRefined = [&](DatedLine& piece, std::size_t i) {
                if (refineCount < 3)
                    return;
                const std::vector<Data> sub = refinePrecomputeData(data[i - 1].date, data[i].date, refineCount);
                const std::vector<Data> inner(sub.begin() + 1, sub.begin() + (refineCount - 1));
                for (const TwoLinePoints& points : evaluate(inner))
                    appendPoints(piece, points[k]);
            };
            std::size_t i = 0;
            while (i < values.size()) {
                if (!present(i)) {
                    ++i;
                    continue;
                }
                DatedLine piece;
                if (i > 0)
                    appendRefined(piece, i);
                for (; i < values.size() && present(i); ++i)
                    appendPoints(piece, values[i][k]);
                if (i < values.size())
                    appendRefined(piece, i);
                lists[k]->push_back(std::move(piece));
            }
        }
    }

    // The line of fn(this, sample, point) over data into pieces (their
    // previous content replaced): one piece per run of samples at which fn
    // gives a point, in date order, each change of presence between two
    // samples refined with 50 interpolated samples, every point once (as
    // computeTwoLines traces its line 0).
    template <class F>
    void computeSingleLine(const std::vector<Data>& data, DatedLines& pieces, F fn) const
    {
        DatedLines first;
        DatedLines unused;
        computeTwoLines(
            data, EclipseShadow::Umbra, first, unused,
            [&fn](const EclipseLineSearch* self, const Data& sample, const EclipseShadow&, TwoLinePoints& points) {
                std::optional<DatedGroundPoint> point;
                fn(self, sample, point);
                points[0][0] = std::move(point);
            },
            kRefineCount);
        pieces = std::move(first);
    }

    // The ground point of the shadow axis at t: where it meets the Earth
    // (NaN when it misses), on the limb at the exact dates of C1 and C2.
    GroundPoint computeUmbraCentralPosition(Date t) const
    {
        EclipseEvent event = EclipseEvent::Greatest;
        const auto c1 = eclipse.events.find(EclipseEvent::C1);
        const auto c2 = eclipse.events.find(EclipseEvent::C2);
        if (c1 != eclipse.events.end() && t == c1->second.first)
            event = EclipseEvent::C1;
        else if (c2 != eclipse.events.end() && t == c2->second.first)
            event = EclipseEvent::C2;
        return search.getLocationOnSurfaceObserver(t, eclipse.type, event);
    }

    // The point of the central line at the sample's date: set from C1 to C2
    // (both included; "map::at" without one of them) where the axis meets
    // the Earth, else left empty.
    void computeCentralLine(const Data& sample, std::optional<DatedGroundPoint>& point) const
    {
        point.reset();
        const Date c1 = eclipse.events.at(EclipseEvent::C1).first;
        const Date c2 = eclipse.events.at(EclipseEvent::C2).first;
        if (sample.date < c1 || c2 < sample.date)
            return;
        const GroundPoint position = computeUmbraCentralPosition(sample.date);
        if (!std::isnan(position.template cvalue<1>()))
            point = DatedGroundPoint(sample.date, position);
    }

    // The central line over data under (umbra, central) unless that key is
    // there: the ground point of C1 or C2 (the nearer, C1 on a tie) put
    // before its first point and after its last point where it lies within
    // 0.1 rad of it; an empty list when the line has no point.
    void addCentralLine(const std::vector<Data>& data, EclipseDateStampLines& lines) const
    {
        DatedLines pieces;
        computeSingleLine(data, pieces, std::mem_fn(&EclipseLineSearch::computeCentralLine));
        const auto contactPoint = [this](EclipseEvent event) {
            const auto& [date, record] = eclipse.events.at(event);
            return DatedGroundPoint(date, record.location);
        };
        const std::vector<DatedGroundPoint> contacts{contactPoint(EclipseEvent::C1), contactPoint(EclipseEvent::C2)};
        if (!pieces.empty()) {
            DatedLine& head = pieces.front();
            const auto [nearFirst, angleFirst] = computeNearestPoint(contacts, head.front());
            if (angleFirst.data() < kContactJoinAngle)
                head.insert(head.begin(), nearFirst);
            DatedLine& tail = pieces.back();
            const auto [nearLast, angleLast] = computeNearestPoint(contacts, tail.back());
            if (angleLast.data() < kContactJoinAngle)
                tail.push_back(nearLast);
        }
        lines.datedLines.try_emplace(EclipseLineKey(EclipseShadow::Umbra, EclipseLineType::Central), std::move(pieces));
    }

    // The lines of one shadow into own: the rise and set curves (their
    // dated lines under (shadow, kind) where absent), the greatest phase at
    // rise and set, the limits, the undated copies, then the shadow's path.
    void computeShadowLines(const std::vector<Data>& data, EclipseShadow shadow, EclipseDateStampLines& own) const
    {
        std::map<EclipseLineType, DatedLines> riseSet;
        const std::optional<Date> split = this->getLimitRiseSet(data, shadow, riseSet);
        for (auto& [type, pieces] : riseSet)
            own.datedLines.try_emplace(EclipseLineKey(shadow, type), std::move(pieces));
        this->addMaximumRiseSet(data, shadow, split, own);
        this->addLimitNorthSouth(data, shadow, own);
        createLinesWithoutDateStamp(own);
        this->addArea(shadow, own);
    }

    // All lines of the event: the grid, the samples, the central line (with
    // its undated copy) when the record holds C1 and C2, then the lines of
    // each shadow (computeShadowLines).
    EclipseDateStampLines computeDateStampLines()
    {
        return computeDateStampLines(
            [this](const std::vector<Data>& data, EclipseShadow shadow, EclipseDateStampLines& own) {
                computeShadowLines(data, shadow, own);
            });
    }

    // The same with shadowLines(samples, shadow, own) making the lines of
    // one shadow into own, run by runShadowWorkers: on two threads with the
    // parallel switch on and a budget of at least 2 (a failure rethrown once
    // both are joined), else penumbra then umbra.
    template <class ShadowLines>
    EclipseDateStampLines computeDateStampLines(const ShadowLines& shadowLines)
    {
        initializeInterpolationPoints();
        const std::vector<Data> samples = precomputeData();
        EclipseDateStampLines result;
        if (eclipse.events.count(EclipseEvent::C1) != 0 && eclipse.events.count(EclipseEvent::C2) != 0) {
            addCentralLine(samples, result);
            createLinesWithoutDateStamp(result);
        }
        runShadowWorkers(
            [&samples, &shadowLines](EclipseShadow shadow, EclipseDateStampLines& own) {
                shadowLines(samples, shadow, own);
            },
            result);
        return result;
    }

    // lines.lines from lines.datedLines, the dates dropped; a key present in
    // lines.lines keeps its entry.
    static void createLinesWithoutDateStamp(EclipseDateStampLines& lines)
    {
        for (const auto& [key, pieces] : lines.datedLines) {
            if (lines.lines.count(key) != 0)
                continue;
            std::list<std::vector<GroundPoint>> plain;
            for (const DatedLine& piece : pieces) {
                std::vector<GroundPoint> points;
                points.reserve(piece.size());
                for (const DatedGroundPoint& point : piece)
                    points.push_back(std::get<1>(point));
                plain.push_back(std::move(points));
            }
            lines.lines.emplace(key, std::move(plain));
        }
    }

    // The first and the last point of every dated piece of (shadow, type),
    // in list order; empty without that key.
    static DatedLine getEndPoints(const EclipseShadow& shadow, EclipseLineType type,
                                  const EclipseDateStampLines& lines)
    {
        DatedLine ends;
        const auto found = lines.datedLines.find(EclipseLineKey(shadow, type));
        if (found == lines.datedLines.end())
            return ends;
        for (const DatedLine& piece : found->second) {
            if (piece.empty())
                continue;
            ends.push_back(piece.front());
            ends.push_back(piece.back());
        }
        return ends;
    }

    // worker(shadow, own) for the penumbra and the umbra, each own record
    // merged into result under one mutex (see the head of this file).
    template <class Worker>
    void runShadowWorkers(const Worker& worker, EclipseDateStampLines& result) const
    {
        std::mutex mutex;
        const auto run = [&](EclipseShadow shadow) {
            EclipseDateStampLines own;
            worker(shadow, own);
            const std::lock_guard<std::mutex> lock(mutex);
            result.datedLines.merge(own.datedLines);
            result.lines.merge(own.lines);
            result.areas.merge(own.areas);
        };
        const std::vector<EclipseShadow> shadows{EclipseShadow::Penumbra, EclipseShadow::Umbra};
        const auto& policy = engine.getParallelPolicy();
        if (policy && execution::getConcurrency() >= 2) {
            forBockVector(*policy, shadows, run);
            return;
        }
        for (EclipseShadow shadow : shadows)
            run(shadow);
    }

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

// The members of the lines at the horizon, the limits and the shadow paths.
#include "astro/solareclipse/eclipselinehorizon.h"
#include "astro/solareclipse/eclipselinelimits.h"
#include "astro/solareclipse/eclipselineareas.h"
#include "astro/solareclipse/eclipselineoutline.h"
#include "astro/solareclipse/eclipselinelight.h"
