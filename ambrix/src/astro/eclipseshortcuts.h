// The process-wide switch of the shortcuts of the eclipse searches (on by
// default): the quantities of one date shared between the contact functions
// and the records of one eclipse, a body's apparent position and astrometric
// distance at one date from one light-time solution, the steps of a contact
// search that a bound of its function's rate proves empty passed over (the
// lunar samples far from a contact cleared from geometric quantities), and
// the candidates whose bracket proves them no eclipse dropped before their
// refinement. Each shortcut gives the results of the search without it bit
// for bit; off, every candidate is refined and every date evaluated in full,
// so that tests can compare the two.
#pragma once

namespace ambrix::internal {

void setEclipseSearchShortcuts(bool on);
bool isEclipseSearchShortcuts();

} // namespace ambrix::internal
