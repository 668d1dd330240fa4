// The tracing of the lines of EclipseLineSearch<Search> over its samples, the
// central line and the run of the two shadows: members of the search
// (eclipselines.h, which includes this header at its end).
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
#pragma once

#include "astro/solareclipse/eclipselines.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace ambrix {

template <class Search>
template <class F>
void EclipseLineSearch<Search>::computeTwoLines(const std::vector<Data>& data, const EclipseShadow& shadow,
                                                DatedLines& first, DatedLines& second, F fn, int refineCount) const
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

template <class Search>
template <class F>
void EclipseLineSearch<Search>::computeSingleLine(const std::vector<Data>& data, DatedLines& pieces, F fn) const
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

template <class Search>
GroundPoint EclipseLineSearch<Search>::computeUmbraCentralPosition(Date t) const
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

template <class Search>
void EclipseLineSearch<Search>::computeCentralLine(const Data& sample, std::optional<DatedGroundPoint>& point) const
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

template <class Search>
void EclipseLineSearch<Search>::addCentralLine(const std::vector<Data>& data, EclipseDateStampLines& lines) const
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

template <class Search>
void EclipseLineSearch<Search>::computeShadowLines(const std::vector<Data>& data, EclipseShadow shadow,
                                                   EclipseDateStampLines& own) const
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

template <class Search>
auto EclipseLineSearch<Search>::computeDateStampLines() -> EclipseDateStampLines
{
    return computeDateStampLines(
        [this](const std::vector<Data>& data, EclipseShadow shadow, EclipseDateStampLines& own) {
            computeShadowLines(data, shadow, own);
        });
}

template <class Search>
template <class ShadowLines>
auto EclipseLineSearch<Search>::computeDateStampLines(const ShadowLines& shadowLines) -> EclipseDateStampLines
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

template <class Search>
void EclipseLineSearch<Search>::createLinesWithoutDateStamp(EclipseDateStampLines& lines)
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

template <class Search>
auto EclipseLineSearch<Search>::getEndPoints(const EclipseShadow& shadow, EclipseLineType type,
                                             const EclipseDateStampLines& lines) -> DatedLine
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

template <class Search>
template <class Worker>
void EclipseLineSearch<Search>::runShadowWorkers(const Worker& worker, EclipseDateStampLines& result) const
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

} // namespace ambrix
