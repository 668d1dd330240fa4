// The engine's constellation lookups: forwards to the first loaded
// constellation-boundary provider.
#include "engine/ambrix.h"

#include "base/place.h"
#include "data/constellationboundaryprovider.h"

namespace ambrix {

namespace {
using Direction = PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>;
} // namespace

// Hands out a reference to data kept by the provider, not a copy, so it must not be used after the
// engine's data manager is gone.
const std::vector<Direction>& RelativePositionQueries::getConstellationBoundaryPos(const std::string& name) const
{
    return engine().getDataManager().getProvider<ConstellationBoundaryProvider>().getBoundary(name);
}

const std::map<std::string, std::vector<Direction>>& RelativePositionQueries::getConstellationBoundaryPos() const
{
    return engine().getDataManager().getProvider<ConstellationBoundaryProvider>().getBoundaries();
}

const Frame& RelativePositionQueries::getConstellationBoundaryFrame() const
{
    return engine().getDataManager().getProvider<ConstellationBoundaryProvider>().getFrame();
}

// No rotation happens here: the direction has to be on the axes of getConstellationBoundaryFrame
// already, as the dated form below arranges.
std::string RelativePositionQueries::getConstellationShortNameFromPosition(Direction direction) const
{
    return engine().getDataManager().getProvider<ConstellationBoundaryProvider>().getShortNameFromPosition(direction);
}

// Places an observer at the Earth's centre (399) with the frame of the boundaries, so the
// longitude and latitude that getPos returns can be compared with the boundaries directly. Taking
// the frame from the provider keeps both in step when another boundary set is loaded. The caller's
// models still shape the direction, so a target close to a boundary can change constellation with
// them.
template <class JD>
std::string RelativePositionQueries::getConstellationShortNameFromPosition(JD date, const Place& target,
                                                                           const AppliedModel& models)
{
    const Frame& frame = getConstellationBoundaryFrame();
    const Observer geocentre(NaifIdBody(399), frame);
    Direction direction;
    engine().getPos(date, target, geocentre, models, direction);
    return getConstellationShortNameFromPosition(direction);
}

template <class JD>
std::vector<std::string> RelativePositionQueries::getConstellationShortNameFromPosition(const std::vector<JD>& dates,
                                                                                        const Place& target,
                                                                                        const AppliedModel& models)
{
    // The captured references stay valid because the results are collected before the function
    // returns.
    return engine().transformVector(dates, [this, &target, &models](const JD& date) {
        return getConstellationShortNameFromPosition(date, target, models);
    });
}

// Dates are accepted in TT and double precision; another date type needs its own pair of
// instantiations.
template std::string RelativePositionQueries::getConstellationShortNameFromPosition(JulianDay<double, TT>, const Place&,
                                                                                    const AppliedModel&);
template std::vector<std::string> RelativePositionQueries::getConstellationShortNameFromPosition(
    const std::vector<JulianDay<double, TT>>&, const Place&, const AppliedModel&);

} // namespace ambrix
