// Speed peer of bench_magnitude: Astronomy Engine's Illumination (npm
// astronomy-engine, bench/package.json) of one body (Venus, Saturn or Moon)
// at the daily dates JD 2436934.5 + k TT, k from FIRST to LAST; prints
// "<count> <seconds>", the seconds of the loop alone, then for each date in
// order the lines "mag <magnitude>" and "phase <phase angle, degrees>".
//   NODE_PATH=bench/node_modules node bench/peers/magnitude_astronomy_engine.js Venus FIRST LAST
'use strict';
const A = require('astronomy-engine');
const body = A.Body[process.argv[2]];
const [first, last] = [Number(process.argv[3]), Number(process.argv[4])];
const times = [];
for (let d = first; d <= last; ++d)
    times.push(A.AstroTime.FromTerrestrialTime(2436934.5 + d - 2451545.0));
const magnitudes = new Float64Array(times.length);
const phases = new Float64Array(times.length);
const start = process.hrtime.bigint();
for (let k = 0; k < times.length; ++k) {
    const illumination = A.Illumination(body, times[k]);
    magnitudes[k] = illumination.mag;
    phases[k] = illumination.phase_angle;
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
const lines = [times.length + ' ' + seconds];
for (let k = 0; k < times.length; ++k)
    lines.push('mag ' + magnitudes[k].toPrecision(10), 'phase ' + phases[k].toPrecision(10));
process.stdout.write(lines.join('\n') + '\n');
