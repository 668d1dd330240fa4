// The family base of the body-orientation models ("OrientationBody-..."), and
// the class of the Earth orientation models.
#pragma once

#include "engine/modelbase.h"

namespace ambrix {

class OrientationBodyEarth;

class OrientationBody : public ModelBase {
public:
    ~OrientationBody() override = 0;

    // The Earth orientation model this model serves the Earth with, or null.
    virtual const OrientationBodyEarth* getOrientationBodyEarth() const { return nullptr; }
};

inline OrientationBody::~OrientationBody() = default;

class OrientationBodyEarth : public OrientationBody {
public:
    ~OrientationBodyEarth() override = 0;

    // Itself.
    const OrientationBodyEarth* getOrientationBodyEarth() const override { return this; }
};

inline OrientationBodyEarth::~OrientationBodyEarth() = default;

} // namespace ambrix
