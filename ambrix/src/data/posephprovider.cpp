#include "data/posephprovider.h"

namespace ambrix {

void PosEphProvider::guaranteeFetchData(const std::vector<NaifIdBody>&) {}

} // namespace ambrix
