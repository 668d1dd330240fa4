/*
 * Chooses the text that names a listed place by testing which alternative the place holds: star
 * first, then body, then the stream output as the fallback for the rest.
 */
#include "tablegenerator/output/listingorder.h"

#include "tablegenerator/outputbase.h"

#include <sstream>
#include <variant>

namespace ambrix::tablegenerator {

std::string listedPlaceText(Ambrix& engine, const Place& place)
{
    if (const StarId* star = std::get_if<StarId>(&place.getPlace()))
        return OutputBase::generateStarNameSingleWord(engine, *star);
    if (const NaifIdBody* body = std::get_if<NaifIdBody>(&place.getPlace()))
        return std::to_string(static_cast<int>(body->getCode()));
    std::ostringstream text;
    text << place;
    return text.str();
}

} // namespace ambrix::tablegenerator
